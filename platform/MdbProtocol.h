#pragma once
// What the Access reader child (tools/mdbread) writes on its standard output, all numbers
// little-endian:
//   magic "SMDB2"
//   'C' u32 rows the table definition counts, u16 count, per column: u8 kind, u16 length,
//       UTF-8 name
//   'R' per row, per column: u8 kind, then nothing (null), u32 length + UTF-8 (text),
//       i64 (integer), f64 (float, date-time as OLE Automation value)
//   'E' u32 damaged rows, u32 unreadable pages, u32 foreign pages of the usage map, at the end
//       of the table, or 'X' u8 error code, u16 length, UTF-8 detail
// Anything else (a crash, a kill, output cut short) means the file could not be read.
#include <cstdint>

namespace mdbproto {

inline constexpr char Magic[] = "SMDB2";
inline constexpr int MagicLen = 5;

enum Tag : char { tagColumns = 'C', tagRow = 'R', tagEnd = 'E', tagError = 'X' };

enum Kind : uint8_t { kNull = 0, kText = 1, kInteger = 2, kFloat = 3, kDateTime = 4 };

enum Error : uint8_t {
    errUsage = 1,
    errOpen = 2,       // the file cannot be opened
    errNoDatabase = 3, // no readable catalog: not an Access file, or damaged
    errNoTable = 4,    // detail: the table name
    errBadTable = 5,   // the table definition cannot be read
    errNoColumn = 6,   // detail: the column name
};

} // namespace mdbproto
