// strovia-mdbread FILE TABLE [COLUMN...]
// Writes the rows of one table of an MS-Access file in stored order (all columns, or the
// named ones in that order) in the form described in platform/MdbProtocol.h.
#include "platform/MdbProtocol.h"

#include <glib.h>
#include <mdbtools.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

using namespace mdbproto;

namespace {

void Put(const void* p, size_t n) {
    fwrite(p, 1, n, stdout);
}
void Put8(uint8_t v) {
    Put(&v, 1);
}
void Put16(uint16_t v) {
    const uint8_t b[2] = {uint8_t(v), uint8_t(v >> 8)};
    Put(b, 2);
}
void Put32(uint32_t v) {
    const uint8_t b[4] = {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
    Put(b, 4);
}
void PutI64(int64_t v) {
    uint8_t b[8];
    for (int i = 0; i < 8; ++i) b[i] = uint8_t(uint64_t(v) >> (8 * i));
    Put(b, 8);
}
void PutF64(double d) {
    uint64_t u;
    std::memcpy(&u, &d, 8);
    PutI64(int64_t(u));
}
void PutText(const char* s, size_t n) {
    n = std::min<size_t>(n, 0xFFFF);
    Put16(uint16_t(n));
    Put(s, n);
}

int Fail(Error code, const char* detail = "") {
    Put8(tagError);
    Put8(code);
    PutText(detail, strlen(detail));
    fflush(stdout);
    return 0;
}

Kind KindOf(int colType) {
    switch (colType) {
    case MDB_TEXT:
    case MDB_MEMO:
        return kText;
    case MDB_BOOL:
    case MDB_BYTE:
    case MDB_INT:
    case MDB_LONGINT:
        return kInteger;
    case MDB_MONEY:
    case MDB_FLOAT:
    case MDB_DOUBLE:
    case MDB_NUMERIC:
        return kFloat;
    case MDB_DATETIME:
        return kDateTime;
    default:
        return kNull; // binary, OLE, GUID: not read
    }
}

struct TBound {
    MdbColumn* Col;
    Kind K;
    std::vector<char> Buf;
    int Len = 0;
};

// Fixed-size values are taken from the row's bytes, not from libmdb's text forms.
bool RawValue(MdbHandle* mdb, const MdbColumn* col, int size, unsigned char* out) {
    if (col->cur_value_len < size || col->cur_value_start < 0 ||
        col->cur_value_start + size > int(sizeof mdb->pg_buf))
        return false;
    std::memcpy(out, mdb->pg_buf + col->cur_value_start, size);
    return true;
}

void PutValue(MdbHandle* mdb, TBound& b) {
    const MdbColumn* col = b.Col;
    unsigned char raw[8];
    if (b.K == kNull || (b.Len <= 0 && col->col_type != MDB_BOOL)) {
        Put8(kNull);
        return;
    }
    switch (col->col_type) {
    case MDB_TEXT:
    case MDB_MEMO: {
        const size_t n = strnlen(b.Buf.data(), b.Buf.size());
        Put8(kText);
        Put32(uint32_t(n));
        Put(b.Buf.data(), n);
        return;
    }
    case MDB_BOOL:
        Put8(kInteger);
        PutI64(atoi(b.Buf.data()) != 0 ? 1 : 0);
        return;
    case MDB_BYTE:
        if (!RawValue(mdb, col, 1, raw)) break;
        Put8(kInteger);
        PutI64(raw[0]);
        return;
    case MDB_INT:
        if (!RawValue(mdb, col, 2, raw)) break;
        Put8(kInteger);
        PutI64(int16_t(raw[0] | raw[1] << 8));
        return;
    case MDB_LONGINT:
        if (!RawValue(mdb, col, 4, raw)) break;
        Put8(kInteger);
        PutI64(int32_t(uint32_t(raw[0]) | uint32_t(raw[1]) << 8 | uint32_t(raw[2]) << 16 |
                       uint32_t(raw[3]) << 24));
        return;
    case MDB_FLOAT: {
        if (!RawValue(mdb, col, 4, raw)) break;
        float f;
        std::memcpy(&f, raw, 4);
        Put8(kFloat);
        PutF64(f);
        return;
    }
    case MDB_MONEY: {
        if (!RawValue(mdb, col, 8, raw)) break;
        int64_t v;
        std::memcpy(&v, raw, 8);
        Put8(kFloat);
        PutF64(double(v) / 10000.0);
        return;
    }
    case MDB_DOUBLE:
    case MDB_DATETIME: {
        if (!RawValue(mdb, col, 8, raw)) break;
        double d;
        std::memcpy(&d, raw, 8);
        Put8(col->col_type == MDB_DATETIME ? kDateTime : kFloat);
        PutF64(d);
        return;
    }
    case MDB_NUMERIC:
        Put8(kFloat);
        PutF64(strtod(b.Buf.data(), nullptr));
        return;
    }
    Put8(kNull);
}

} // namespace

int main(int argc, char** argv) {
    static char outBuf[1 << 20];
    setvbuf(stdout, outBuf, _IOFBF, sizeof outBuf);
    Put(Magic, MagicLen);
    if (argc < 3) return Fail(errUsage);

    // A file we may not read is told apart from one libmdb does not take for a database.
    FILE* probe = fopen(argv[1], "rb");
    if (!probe) return Fail(errOpen);
    fclose(probe);
    MdbHandle* mdb = mdb_open(argv[1], MDB_NOFLAGS);
    if (!mdb) return Fail(errNoDatabase);
    if (!mdb_read_catalog(mdb, MDB_TABLE)) return Fail(errNoDatabase);
    MdbCatalogEntry* entry = nullptr;
    for (unsigned i = 0; i < mdb->num_catalog; ++i) {
        auto* e = static_cast<MdbCatalogEntry*>(g_ptr_array_index(mdb->catalog, i));
        if (e->object_type == MDB_TABLE && g_ascii_strcasecmp(e->object_name, argv[2]) == 0) {
            entry = e;
            break;
        }
    }
    if (!entry) return Fail(errNoTable, argv[2]);
    MdbTableDef* table = mdb_read_table(entry);
    if (!table || !mdb_read_columns(table)) return Fail(errBadTable, argv[2]);

    std::vector<TBound> cols;
    auto bindCol = [&](unsigned index) {
        auto* c = static_cast<MdbColumn*>(g_ptr_array_index(table->columns, index));
        cols.push_back({c, KindOf(c->col_type), std::vector<char>(MDB_BIND_SIZE + 1, 0), 0});
    };
    if (argc == 3) {
        for (unsigned i = 0; i < table->num_cols; ++i) bindCol(i);
    } else {
        for (int a = 3; a < argc; ++a) {
            unsigned found = table->num_cols;
            for (unsigned i = 0; i < table->num_cols; ++i) {
                auto* c = static_cast<MdbColumn*>(g_ptr_array_index(table->columns, i));
                if (g_ascii_strcasecmp(c->name, argv[a]) == 0) found = i;
            }
            if (found == table->num_cols) return Fail(errNoColumn, argv[a]);
            bindCol(found);
        }
    }
    // Bound after the list is complete: the buffers must not move any more.
    for (TBound& b : cols) {
        for (unsigned i = 0; i < table->num_cols; ++i)
            if (g_ptr_array_index(table->columns, i) == b.Col)
                mdb_bind_column(table, int(i) + 1, b.Buf.data(), &b.Len);
    }

    Put8(tagColumns);
    Put16(uint16_t(cols.size()));
    for (const TBound& b : cols) {
        Put8(b.K);
        PutText(b.Col->name, strlen(b.Col->name));
    }
    mdb_rewind_table(table);
    while (mdb_fetch_row(table)) {
        Put8(tagRow);
        for (TBound& b : cols) PutValue(mdb, b);
    }
    Put8(tagEnd);
    fflush(stdout);
    mdb_free_tabledef(table);
    mdb_close(mdb);
    return 0;
}
