#pragma once
// Writes small MS-Access (Jet 4, Access 2000) database files for tests: the header page, one
// table definition page per table, data pages in stored order, and the catalog MSysObjects
// so that readers find the tables by name. No indexes, no long values.
#include "platform/DateTime.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <utility>
#include <variant>
#include <vector>

namespace jetdb {

enum class TColType : uint8_t {
    Byte = 0x02,
    Integer = 0x03,  // 16 bits
    Long = 0x04,     // 32 bits
    Single = 0x06,   // 32-bit float
    Double = 0x07,   // 64-bit float
    DateTime = 0x08, // OLE Automation date as a double
    Text = 0x0A,     // up to 255 characters, stored as UCS-2
    Ole = 0x0B,      // long binary: null or given as raw stored bytes
};

struct TColumn {
    QString Name;
    TColType Type;
};

// Null, a whole number, a floating-point value (also date-times), a text, or the raw stored
// bytes of a long-value column.
using TValue = std::variant<std::monostate, int64_t, double, QString, QByteArray>;
using TRow = std::vector<TValue>;

struct TTable {
    QString Name;
    std::vector<TColumn> Columns;
    std::vector<TRow> Rows;
};

inline constexpr int JetPageSize = 4096;

// CatalogProps, when given, is stored raw as the property field of each table's catalog row
// (for files that point into damaged long-value pages).
QByteArray BuildDatabase(const std::vector<TTable>& tables, const QByteArray& catalogProps = {});
// A database whose catalog points into a chain of long-value pages that leads back to
// itself: readers that follow the chain never end.
QByteArray BuildDatabaseWithPropertyLoop(const std::vector<TTable>& tables);
// The numbers of the pages that hold the rows of Tables[Index] in BuildDatabase(Tables), in
// stored order; a page starts at number * JetPageSize.
std::vector<int> DataPageNumbers(const std::vector<TTable>& tables, int index);
bool WriteDatabase(const QString& path, const std::vector<TTable>& tables);

// The two kinds of table of the energy-monitor database.
struct TSensorRow {
    TDateTime Time;
    double Edit;
    double Max;
};
TTable SensorNamesTable(const std::vector<std::pair<int, QString>>& sensors);
// "Sensor" + number with an id column before the three fields that are read.
TTable SensorTable(int number, const std::vector<TSensorRow>& rows);

} // namespace jetdb
