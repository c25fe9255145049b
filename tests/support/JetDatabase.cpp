// Writes small MS-Access (Jet 4) database files for tests.
#include "JetDatabase.h"

#include <QFile>
#include <array>
#include <cstring>

namespace jetdb {
namespace {

// Builds a complete database image in memory, page by page, and can write it to a file. A table's
// columns are first turned into a layout, which both the row encoder and the table definition use,
// so the offsets declared in the definition match those in the rows. Encoded rows are packed onto
// data pages. Usage maps name the pages of each table, and a catalog row names its definition
// page. Page numbers are handed out before the pages are joined, so the order of joining has to
// repeat the order of numbering.
constexpr int PageSize = JetPageSize;
constexpr int CatalogPage = 2;
constexpr int UsageMapPage = 1;
constexpr int DataHeaderSize = 14; // type, 1, free space, table page, stamp, row count

void Put8(QByteArray& b, int at, uint8_t v) {
    b[at] = char(v);
}
// Low byte first, as are the other integer helpers here. The Put functions overwrite bytes that
// must already exist, while the Append functions grow the array.
void Put16(QByteArray& b, int at, uint16_t v) {
    b[at] = char(v & 0xFF);
    b[at + 1] = char(v >> 8);
}
void Put32(QByteArray& b, int at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = char((v >> (8 * i)) & 0xFF);
}
void Append16(QByteArray& b, uint16_t v) {
    b.append(char(v & 0xFF));
    b.append(char(v >> 8));
}
void Append32(QByteArray& b, uint32_t v) {
    for (int i = 0; i < 4; ++i) b.append(char((v >> (8 * i)) & 0xFF));
}
void AppendBytes(QByteArray& b, const void* p, int n) {
    b.append(static_cast<const char*>(p), n);
}

// Two bytes per UTF-16 unit, low byte first, with no length and no terminator. Callers that need
// the length store it themselves.
QByteArray Ucs2(const QString& s) {
    QByteArray out;
    for (QChar c : s) Append16(out, c.unicode());
    return out;
}

// 0 stands for a variable-length type, whose bytes go into the variable part of a row.
int FixedSize(TColType t) {
    switch (t) {
    case TColType::Byte:
        return 1;
    case TColType::Integer:
        return 2;
    case TColType::Long:
    case TColType::Single:
        return 4;
    case TColType::Double:
    case TColType::DateTime:
        return 8;
    case TColType::Text:
    case TColType::Ole:
        return 0;
    }
    return 0;
}
bool IsFixed(TColType t) {
    return t != TColType::Text && t != TColType::Ole;
}

// The database header is kept under a fixed RC4 key from offset 0x18 on.
void Rc4(QByteArray& data, int from, int len, const std::array<uint8_t, 4>& key) {
    std::array<uint8_t, 256> s{};
    for (int i = 0; i < 256; ++i) s[i] = uint8_t(i);
    for (int i = 0, j = 0; i < 256; ++i) {
        j = (j + s[i] + key[i % 4]) & 0xFF;
        std::swap(s[i], s[j]);
    }
    // The key stream starts afresh on each call and is XORed in place, so a second call with the
    // same range and key restores the data.
    for (int n = 0, i = 0, j = 0; n < len; ++n) {
        i = (i + 1) & 0xFF;
        j = (j + s[i]) & 0xFF;
        std::swap(s[i], s[j]);
        data[from + n] = char(uint8_t(data[from + n]) ^ s[(s[i] + s[j]) & 0xFF]);
    }
}

QByteArray HeaderPage() {
    QByteArray p(PageSize, '\0');
    Put32(p, 0, 0x00000100);
    const char engine[] = "Standard Jet DB";
    // sizeof counts the terminating zero, so 16 bytes fill offsets 4 to 0x13 and end just before
    // the field at 0x14.
    std::memcpy(p.data() + 4, engine, sizeof engine);
    Put32(p, 0x14, 1);        // Jet 4
    Put16(p, 0x3C, 0x04E4);   // code page 1252
    Put32(p, 0x3E, 0);        // database key 0: pages are not encrypted
    Put16(p, 0x6E, 0x0409);   // general sort order
    double created = 45000.5; // creation date, part of the kept region
    std::memcpy(p.data() + 0x72, &created, 8);
    // Has to come last: it covers 0x18 to 0x97, where the code page, database key, sort order and
    // creation date were just written in plain form. The field at 0x14 lies before it and stays
    // readable.
    Rc4(p, 0x18, 128, {0xC7, 0xDA, 0x39, 0x6B});
    return p;
}

// Gives the bytes of one value. Numbers convert between integer and double as the column asks, and
// a double loses its fraction in an integer column. A value of an unsuitable kind becomes 0 in a
// numeric column and empty in a Text or Ole one. Fixed types give exactly FixedSize bytes, on
// which the copy in EncodeRow relies.
QByteArray EncodeValue(TColType t, const TValue& v) {
    QByteArray out;
    auto asInt = [&]() -> int64_t {
        if (auto i = std::get_if<int64_t>(&v)) return *i;
        if (auto d = std::get_if<double>(&v)) return int64_t(*d);
        return 0;
    };
    auto asDouble = [&]() -> double {
        if (auto d = std::get_if<double>(&v)) return *d;
        if (auto i = std::get_if<int64_t>(&v)) return double(*i);
        return 0;
    };
    switch (t) {
    case TColType::Byte:
        out.append(char(uint8_t(asInt())));
        break;
    case TColType::Integer:
        Append16(out, uint16_t(int16_t(asInt())));
        break;
    case TColType::Long:
        // Keeps the low 32 bits, so the catalog flag 0x80000002 is stored with its bit pattern
        // unchanged although it exceeds a signed 32-bit value.
        Append32(out, uint32_t(int32_t(asInt())));
        break;
    case TColType::Single: {
        float f = float(asDouble());
        AppendBytes(out, &f, 4);
        break;
    }
    case TColType::Double:
    case TColType::DateTime: {
        double d = asDouble();
        AppendBytes(out, &d, 8);
        break;
    }
    case TColType::Ole:
        if (auto raw = std::get_if<QByteArray>(&v)) out = *raw;
        break;
    case TColType::Text:
        if (auto s = std::get_if<QString>(&v)) out = Ucs2(*s);
        break;
    }
    return out;
}

// Where each column's value lies in a row. For each column exactly one of the two vectors holds a
// real position and the other holds -1.
struct TLayout {
    std::vector<int> FixedOffset; // per column, -1 for variable ones
    std::vector<int> VarIndex;    // per column, -1 for fixed ones
    int FixedLen = 0;
    int VarCount = 0;
};

// Fixed columns get byte offsets one after another, variable ones get running numbers, both in
// column order. For the catalog, Id is at 0, ParentId at 4, Type at 8 and Flags at 10, while Name
// and LvProp are variable columns 0 and 1. FixedLen is then 14 and VarCount 2.
TLayout LayoutOf(const TTable& t) {
    TLayout l;
    for (const TColumn& c : t.Columns) {
        if (IsFixed(c.Type)) {
            l.FixedOffset.push_back(l.FixedLen);
            l.VarIndex.push_back(-1);
            l.FixedLen += FixedSize(c.Type);
        } else {
            l.FixedOffset.push_back(-1);
            l.VarIndex.push_back(l.VarCount++);
        }
    }
    return l;
}

// One row: column count, fixed part, variable part, end offset, variable offsets (last
// first), variable count, null mask (bit set = value present).
QByteArray EncodeRow(const TTable& t, const TLayout& l, const TRow& row) {
    const int n = int(t.Columns.size());
    QByteArray r;
    Append16(r, uint16_t(n));
    QByteArray fixed(l.FixedLen, '\0');
    QByteArray mask((n + 7) / 8, '\0');
    std::vector<QByteArray> vars(l.VarCount);
    for (int c = 0; c < n; ++c) {
        // A row may hold fewer values than the table has columns; the rest count as absent.
        const TValue v = c < int(row.size()) ? row[c] : TValue{};
        // An absent value keeps its mask bit clear. Its fixed bytes stay zero, or its variable
        // part stays empty, so the positions of the other columns do not move.
        if (std::holds_alternative<std::monostate>(v)) continue;
        mask[c / 8] = char(uint8_t(mask[c / 8]) | (1 << (c % 8)));
        QByteArray bytes = EncodeValue(t.Columns[c].Type, v);
        if (l.FixedOffset[c] >= 0)
            std::memcpy(fixed.data() + l.FixedOffset[c], bytes.constData(), bytes.size());
        else
            vars[l.VarIndex[c]] = bytes;
    }
    r += fixed;
    std::vector<uint16_t> offsets;
    for (const QByteArray& v : vars) {
        // Offsets count from the start of the row, including the column count and the fixed part.
        // An absent value gets the same offset as whatever follows it.
        offsets.push_back(uint16_t(r.size()));
        r += v;
    }
    // For a sensor name row with the name "Gas", the count takes 2 bytes and the number 4, so the
    // text starts at 6 and ends at 12. The end 12, the offset 6 and the count 1 follow, then one
    // mask byte: 19 bytes in all. A table without variable columns has none of these fields.
    if (l.VarCount > 0) {
        Append16(r, uint16_t(r.size())); // end of the variable data
        for (int i = l.VarCount - 1; i >= 0; --i) Append16(r, offsets[i]);
        Append16(r, uint16_t(l.VarCount));
    }
    r += mask;
    return r;
}

// Row data grows down from the end of the page while the 2-byte row offsets grow up from the
// header. Rows of 19 and 21 bytes start at PageSize - 19 and PageSize - 40, and used becomes 14 +
// 21 + 23 = 58. The rows must fit, since nothing is checked here.
QByteArray DataPage(int tablePage, const std::vector<QByteArray>& rows) {
    QByteArray p(PageSize, '\0');
    Put8(p, 0, 0x01);
    Put8(p, 1, 0x01);
    Put32(p, 4, uint32_t(tablePage));
    Put16(p, 12, uint16_t(rows.size()));
    int end = PageSize;
    int used = DataHeaderSize;
    for (size_t i = 0; i < rows.size(); ++i) {
        end -= int(rows[i].size());
        std::memcpy(p.data() + end, rows[i].constData(), rows[i].size());
        Put16(p, DataHeaderSize + 2 * int(i), uint16_t(end));
        used += 2 + int(rows[i].size());
    }
    Put16(p, 2, uint16_t(PageSize - used));
    return p;
}

// Packs rows onto data pages in stored order.
std::vector<QByteArray> DataPages(int tablePage, const std::vector<QByteArray>& rows) {
    std::vector<QByteArray> pages;
    std::vector<QByteArray> current;
    int used = DataHeaderSize;
    for (const QByteArray& r : rows) {
        // Each row costs its own bytes plus 2 for its offset. The test for an empty page keeps a
        // page without rows from being written. A single row may have at most PageSize - 16 bytes,
        // as rows are not split.
        if (!current.empty() && used + 2 + r.size() > PageSize) {
            pages.push_back(DataPage(tablePage, current));
            current.clear();
            used = DataHeaderSize;
        }
        current.push_back(r);
        used += 2 + int(r.size());
    }
    // Writes the last, partly filled page. A table without rows gets no data page at all.
    if (!current.empty()) pages.push_back(DataPage(tablePage, current));
    return pages;
}

// Row pointer as stored: row number in the low byte, page above it.
uint32_t RowPointer(int page, int row) {
    // Row 3 of page 1 gives 0x103. The row number must stay below 256, or it would run into the
    // page number.
    return uint32_t(page) << 8 | uint32_t(row);
}

// Builds the definition in order: a 63-byte head, 25 bytes per column, the column names, then an
// end mark. All of it has to fit on one page. The two map arguments are row pointers as made by
// RowPointer.
QByteArray TableDefPage(const TTable& t, const TLayout& l, bool system, uint32_t usedMap,
                        uint32_t freeMap) {
    QByteArray d;
    d.resize(63, '\0');
    Put8(d, 0, 0x02);
    Put8(d, 1, 0x01);
    Put32(d, 16, uint32_t(t.Rows.size()));
    Put8(d, 40, system ? 0x53 : 0x4E);
    const int n = int(t.Columns.size());
    Put16(d, 41, uint16_t(n));
    Put16(d, 43, uint16_t(l.VarCount));
    Put16(d, 45, uint16_t(n));
    Put32(d, 47, 0); // logical indexes
    Put32(d, 51, 0); // index entries
    Put32(d, 55, usedMap);
    Put32(d, 59, freeMap);
    for (int c = 0; c < n; ++c) {
        const TColumn& col = t.Columns[c];
        QByteArray e(25, '\0');
        Put8(e, 0, uint8_t(col.Type));
        Put16(e, 5, uint16_t(c));
        // The -1 of the layout must not reach the file, so a fixed column stores 0 here and a
        // variable one stores 0 as its fixed offset. The flag byte at 15 tells which of the two
        // fields counts.
        Put16(e, 7, uint16_t(l.VarIndex[c] < 0 ? 0 : l.VarIndex[c]));
        Put16(e, 9, uint16_t(c));
        if (col.Type == TColType::Text) Put16(e, 11, 0x0409);
        Put8(e, 15, IsFixed(col.Type) ? 0x03 : 0x02);
        Put16(e, 21, uint16_t(l.FixedOffset[c] < 0 ? 0 : l.FixedOffset[c]));
        Put16(e, 23,
              uint16_t(IsFixed(col.Type)            ? FixedSize(col.Type)
                       : col.Type == TColType::Text ? 510
                                                    : 0));
        d += e;
    }
    // The names follow as a block after all column entries, in the same order. The length before
    // each is in bytes, twice the number of UTF-16 units.
    for (const TColumn& col : t.Columns) {
        QByteArray name = Ucs2(col.Name);
        Append16(d, uint16_t(name.size()));
        d += name;
    }
    Append16(d, 0xFFFF);
    // Both sizes must be taken before the page is padded. For the sensor names table the
    // definition has 63 + 50 + 20 + 24 + 2 = 159 bytes, so 151 is stored here and PageSize - 167
    // as free space.
    Put32(d, 8, uint32_t(d.size() - 8));
    Put16(d, 2, uint16_t(PageSize - d.size() - 8));
    d.resize(PageSize, '\0');
    return d;
}

// Usage map kept inline: type 0, first page, then one bit per page from there on; at least
// the 64 bytes Access gives a map.
QByteArray UsageMap(const std::vector<int>& pages) {
    QByteArray m;
    m.append('\0');
    // The pages must be in ascending order, because the first and the last one set the range of
    // the bitmap. No pages give start page 0 and a bitmap of zeros.
    const int first = pages.empty() ? 0 : pages.front();
    Append32(m, uint32_t(first));
    const int bits = pages.empty() ? 0 : pages.back() - first + 1;
    // Type and first page take 5 bytes, so 59 more make 64. Pages 4, 5 and 6 give first page 4 and
    // a first bitmap byte of 0x07.
    QByteArray bitmap(std::max(59, (bits + 7) / 8), '\0');
    for (int p : pages) {
        const int i = p - first;
        bitmap[i / 8] = char(uint8_t(bitmap[i / 8]) | (1 << (i % 8)));
    }
    return m + bitmap;
}

const TTable& CatalogShape() {
    // The column order here must match the order in which BuildDatabase fills its catalog rows.
    // The shared table itself stays without rows, as rows are added to a copy.
    static const TTable t{QStringLiteral("MSysObjects"),
                          {{QStringLiteral("Id"), TColType::Long},
                           {QStringLiteral("ParentId"), TColType::Long},
                           {QStringLiteral("Name"), TColType::Text},
                           {QStringLiteral("Type"), TColType::Integer},
                           {QStringLiteral("Flags"), TColType::Long},
                           {QStringLiteral("LvProp"), TColType::Ole}},
                          {}};
    return t;
}

} // namespace

// Works in two passes. The first encodes the rows and numbers the pages, the second makes usage
// maps and definitions and joins everything in that numbering. With one table of one data page and
// one empty table, the definitions are on pages 4 and 6, the data on page 5, and the file has 7
// pages.
QByteArray BuildDatabase(const std::vector<TTable>& tables, const QByteArray& catalogProps) {
    // Pages: 0 header, 1 usage maps, 2 catalog definition, then the catalog's data, then per
    // table its definition and its data pages.
    struct TPlaced {
        // Points into the caller's vector, which must stay unchanged during the call.
        const TTable* Table;
        TLayout Layout;
        int DefPage;
        std::vector<QByteArray> Data;
    };
    std::vector<TPlaced> user;
    user.reserve(tables.size());
    for (const TTable& t : tables) user.push_back({&t, LayoutOf(t), 0, {}});

    // Catalog rows need the definition pages, which need the catalog's own page count; the
    // catalog of a handful of tables fits on one page.
    TTable catalog = CatalogShape();
    const TLayout catLayout = LayoutOf(catalog);
    int next = CatalogPage + 1;
    std::vector<int> catPages;
    {
        // The catalog lists itself first. This row stops before LvProp, which EncodeRow then
        // treats as absent.
        catalog.Rows.push_back({int64_t(CatalogPage), int64_t(0x0F000001),
                                QStringLiteral("MSysObjects"), int64_t(1), int64_t(0x80000002)});
        // Skips page 3, kept for the catalog's one data page, so the first user table is defined
        // on page 4.
        next = CatalogPage + 1 + 1;
        for (TPlaced& u : user) {
            u.DefPage = next;
            std::vector<QByteArray> rows;
            rows.reserve(u.Table->Rows.size());
            for (const TRow& r : u.Table->Rows) rows.push_back(EncodeRow(*u.Table, u.Layout, r));
            u.Data = DataPages(u.DefPage, rows);
            next += 1 + int(u.Data.size());
            // Without catalogProps the value stays a default TValue, the same one EncodeRow uses
            // for columns a row leaves out.
            TValue props;
            if (!catalogProps.isEmpty()) props = catalogProps;
            catalog.Rows.push_back({int64_t(u.DefPage), int64_t(0x0F000001), u.Table->Name,
                                    int64_t(1), int64_t(0), props});
        }
    }
    std::vector<QByteArray> catRows;
    for (const TRow& r : catalog.Rows) catRows.push_back(EncodeRow(catalog, catLayout, r));
    std::vector<QByteArray> catData = DataPages(CatalogPage, catRows);
    // The user tables are already numbered on the assumption of one catalog page. A second one
    // would shift them all and make their catalog rows point at wrong pages.
    Q_ASSERT(catData.size() == 1);
    catPages.push_back(CatalogPage + 1);

    // Usage maps on page 1: two rows (pages used, pages with free space) per table.
    std::vector<QByteArray> mapRows;
    // Adds a table's two maps and returns their row pointers: 0x100 and 0x101 for the catalog,
    // 0x102 and 0x103 for the first user table. The second map is left empty, so no page is
    // offered as having free space. All maps share one page, where a pair takes at least 132 bytes
    // with its offsets.
    auto addMaps = [&](const std::vector<int>& pages) {
        const int row = int(mapRows.size());
        mapRows.push_back(UsageMap(pages));
        mapRows.push_back(UsageMap({}));
        return std::pair{RowPointer(UsageMapPage, row), RowPointer(UsageMapPage, row + 1)};
    };

    QByteArray file = HeaderPage();
    // The pages from 2 on are collected apart, because page 1 comes before them in the file but is
    // complete only after the last addMaps call.
    std::vector<QByteArray> body;
    auto [catUsed, catFree] = addMaps(catPages);
    body.push_back(TableDefPage(catalog, catLayout, true, catUsed, catFree));
    body.insert(body.end(), catData.begin(), catData.end());
    for (TPlaced& u : user) {
        std::vector<int> pages;
        for (int i = 0; i < int(u.Data.size()); ++i) pages.push_back(u.DefPage + 1 + i);
        auto [used, free] = addMaps(pages);
        body.push_back(TableDefPage(*u.Table, u.Layout, false, used, free));
        body.insert(body.end(), u.Data.begin(), u.Data.end());
    }
    file += DataPage(0, mapRows);
    for (const QByteArray& p : body) file += p;
    return file;
}

// Makes a database whose user tables have a property value that never ends: its continuation
// pointer leads back to its own row. A reader that follows the parts without a limit would not
// come to an end.
QByteArray BuildDatabaseWithPropertyLoop(const std::vector<TTable>& tables) {
    const int page = int(BuildDatabase(tables).size() / PageSize); // the page appended below
    const uint32_t self = RowPointer(page, 0);
    QByteArray field(12, '\0');
    Put32(field, 0, 100); // length 100, kept on long-value pages
    Put32(field, 4, self);
    // The second build adds 12 bytes to each user table's catalog row. The catalog must still fit
    // on its one page, so the page count, and with it the pointer computed above, stays right.
    QByteArray file = BuildDatabase(tables, field);
    QByteArray lval(PageSize, '\0');
    Put8(lval, 0, 0x01);
    Put8(lval, 1, 0x01);
    std::memcpy(lval.data() + 4, "LVAL", 4);
    Put16(lval, 12, 1);
    // The only row takes the last 64 bytes of the page. Its first 4 bytes are the pointer to the
    // next part, the rest stays zero.
    const int start = PageSize - 64;
    Put16(lval, DataHeaderSize, uint16_t(start));
    Put32(lval, start, self); // the next part of the value: this very row
    return file + lval;
}

// Page numbers of the data pages of the table at index, for tests that need to find them in the
// image. Gives an empty list for an index out of range and for a table without rows. If the first
// table has two data pages they are 5 and 6, and the second table's data starts at 8.
std::vector<int> DataPageNumbers(const std::vector<TTable>& tables, int index) {
    // As BuildDatabase places them: after the catalog, each table's definition page and then
    // its data pages.
    int next = CatalogPage + 2;
    for (int i = 0; i < int(tables.size()); ++i) {
        const TLayout l = LayoutOf(tables[i]);
        std::vector<QByteArray> rows;
        for (const TRow& r : tables[i].Rows) rows.push_back(EncodeRow(tables[i], l, r));
        // Packs the rows just as the build does, since the number of pages depends on where the
        // rows break.
        const int count = int(DataPages(next, rows).size());
        if (i == index) {
            std::vector<int> pages;
            for (int k = 0; k < count; ++k) pages.push_back(next + 1 + k);
            return pages;
        }
        next += 1 + count;
    }
    return {};
}

// Replaces an existing file. Returns false if it can't be opened or takes fewer bytes than were
// built.
bool WriteDatabase(const QString& path, const std::vector<TTable>& tables) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    const QByteArray bytes = BuildDatabase(tables);
    return f.write(bytes) == bytes.size();
}

TTable SensorNamesTable(const std::vector<std::pair<int, QString>>& sensors) {
    TTable t{QStringLiteral("Sensornames"),
             {{QStringLiteral("Sensor_No"), TColType::Long},
              {QStringLiteral("Sensor_Name"), TColType::Text}},
             {}};
    for (const auto& [no, name] : sensors) t.Rows.push_back({int64_t(no), name});
    return t;
}

TTable SensorTable(int number, const std::vector<TSensorRow>& rows) {
    TTable t{QStringLiteral("Sensor%1").arg(number),
             {{QStringLiteral("ID"), TColType::Long},
              {QStringLiteral("Time_rounded"), TColType::DateTime},
              {QStringLiteral("Data_edit"), TColType::Double},
              {QStringLiteral("Data_max"), TColType::Double}},
             {}};
    // IDs count from 1 in the order of the given rows, which are neither sorted nor checked for
    // equal times.
    int64_t id = 1;
    for (const TSensorRow& r : rows) t.Rows.push_back({id++, r.Time, r.Edit, r.Max});
    return t;
}

} // namespace jetdb
