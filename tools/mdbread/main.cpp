// strovia-mdbread FILE TABLE [COLUMN...]
// Writes the rows of one table of an MS-Access file in stored order (all columns, or the
// named ones in that order) in the form described in platform/MdbProtocol.h.
#include "platform/ChildStdio.h"
#include "platform/MdbProtocol.h"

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
    // A date is read raw: its bound text is empty where the C library cannot format it (on
    // Windows before 1970), so only the row says whether it is null.
    const bool empty = col->col_type == MDB_DATETIME ? col->cur_value_len <= 0
                                                     : b.Len <= 0 && col->col_type != MDB_BOOL;
    if (b.K == kNull || empty) {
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

// The table's pages are walked here rather than by mdb_fetch_row, which ends the table at the
// first page it cannot read and drops damaged rows without a word: both are counted instead.
struct TWalk {
    uint32_t BadRows = 0;      // rows of the table's pages that could not be cracked
    uint32_t UnreadPages = 0;  // pages of the usage map that could not be read
    uint32_t ForeignPages = 0; // pages of the usage map that are not this table's data
};

enum TPageStep { psPage, psEnd, psUnreadable, psForeign };

// A page only partly in the file reads as zeros after the cut: it counts as unreadable.
long long FileSize = 0;

// The next page of the table's usage map, read into pg_buf when it is one of its data pages.
TPageStep NextDataPage(MdbHandle* mdb, MdbTableDef* table) {
    const gint32 next = mdb_map_find_next(mdb, table->usage_map, table->map_sz, table->cur_phys_pg);
    if (next == 0) return psEnd;
    if (next < 0) return mdb_read_next_dpg(table) ? psPage : psEnd; // unknown map: libmdb's scan
    table->cur_phys_pg = guint32(next);
    if ((next + 1LL) * mdb->fmt->pg_size > FileSize || !mdb_read_pg(mdb, guint32(next))) {
        fprintf(stderr, "error: reading page %d failed.\n", next);
        return psUnreadable;
    }
    if (mdb->pg_buf[0] != MDB_PAGE_DATA ||
        guint32(mdb_get_int32(mdb->pg_buf, 4)) != table->entry->table_pg) {
        fprintf(stderr, "warning: page %d of the usage map is no data page of the table.\n", next);
        return psForeign;
    }
    return psPage;
}

void ReadPageRows(MdbHandle* mdb, MdbTableDef* table, std::vector<TBound>& cols, TWalk& walk) {
    const int at = mdb->fmt->row_count_offset;
    int rows = mdb_get_int16(mdb->pg_buf, at);
    const int room = int((sizeof mdb->pg_buf - size_t(at) - 2) / 2);
    if (rows > room) { // a damaged count: the offsets would run off the page
        walk.BadRows += uint32_t(rows - room);
        rows = room;
    }
    for (int r = 0; r < rows; ++r) {
        if (mdb_get_int16(mdb->pg_buf, at + 2 + 2 * r) & 0x4000) continue; // deleted
        if (!mdb_read_row(table, unsigned(r))) {
            // libmdb drops some of these without a word
            fprintf(stderr, "warning: row %d of page %u cannot be read.\n", r, table->cur_phys_pg);
            ++walk.BadRows;
            continue;
        }
        Put8(tagRow);
        for (TBound& b : cols) PutValue(mdb, b);
    }
}

} // namespace

int main(int argc, char** argv) {
    childstdio::SetBinaryStdout();
    const std::vector<std::string> args = childstdio::Utf8Arguments(argc, argv);
    static char outBuf[1 << 20];
    setvbuf(stdout, outBuf, _IOFBF, sizeof outBuf);
    Put(Magic, MagicLen);
    if (args.size() < 3) return Fail(errUsage);
    const std::string file = childstdio::OpenableFileName(args[1]);
    const char* tableName = args[2].c_str();

    // A file we may not read is told apart from one libmdb does not take for a database.
    FILE* probe = fopen(file.c_str(), "rb");
    if (!probe) return Fail(errOpen);
    if (fseek(probe, 0, SEEK_END) == 0) FileSize = ftell(probe);
    fclose(probe);
    MdbHandle* mdb = mdb_open(file.c_str(), MDB_NOFLAGS);
    if (!mdb) return Fail(errNoDatabase);
    if (!mdb_read_catalog(mdb, MDB_TABLE)) return Fail(errNoDatabase);
    MdbCatalogEntry* entry = nullptr;
    for (unsigned i = 0; i < mdb->num_catalog; ++i) {
        auto* e = static_cast<MdbCatalogEntry*>(g_ptr_array_index(mdb->catalog, i));
        if (e->object_type == MDB_TABLE && g_ascii_strcasecmp(e->object_name, tableName) == 0) {
            entry = e;
            break;
        }
    }
    if (!entry) return Fail(errNoTable, tableName);
    MdbTableDef* table = mdb_read_table(entry);
    if (!table || !mdb_read_columns(table)) return Fail(errBadTable, tableName);

    std::vector<TBound> cols;
    auto bindCol = [&](unsigned index) {
        auto* c = static_cast<MdbColumn*>(g_ptr_array_index(table->columns, index));
        cols.push_back({c, KindOf(c->col_type), std::vector<char>(MDB_BIND_SIZE + 1, 0), 0});
    };
    if (args.size() == 3) {
        for (unsigned i = 0; i < table->num_cols; ++i) bindCol(i);
    } else {
        for (size_t a = 3; a < args.size(); ++a) {
            unsigned found = table->num_cols;
            for (unsigned i = 0; i < table->num_cols; ++i) {
                auto* c = static_cast<MdbColumn*>(g_ptr_array_index(table->columns, i));
                if (g_ascii_strcasecmp(c->name, args[a].c_str()) == 0) found = i;
            }
            if (found == table->num_cols) return Fail(errNoColumn, args[a].c_str());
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
    Put32(table->num_rows);
    Put16(uint16_t(cols.size()));
    for (const TBound& b : cols) {
        Put8(b.K);
        PutText(b.Col->name, strlen(b.Col->name));
    }
    mdb_rewind_table(table);
    TWalk walk;
    for (TPageStep step; (step = NextDataPage(mdb, table)) != psEnd;) {
        if (step == psUnreadable) {
            ++walk.UnreadPages;
            continue;
        }
        if (step == psForeign) {
            ++walk.ForeignPages;
            continue;
        }
        ReadPageRows(mdb, table, cols, walk);
    }
    Put8(tagEnd);
    Put32(walk.BadRows);
    Put32(walk.UnreadPages);
    Put32(walk.ForeignPages);
    fflush(stdout);
    mdb_free_tabledef(table);
    mdb_close(mdb);
    return 0;
}
