#pragma once
// Reads tables of MS-Access (Jet) database files. libmdb runs in a child process
// (strovia-mdbread, in libexec/strovia or next to the program) under a time and a memory limit, so
// a damaged file that makes it loop or run wild ends in an error message, never in a hung program.
// Files are opened read-only and never locked. Tables and columns are looked up by name only.
#include "platform/DateTime.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

enum TMdbKind : uint8_t { mkNull, mkText, mkInteger, mkFloat, mkDateTime };

struct TMdbValue {
    TMdbKind Kind = mkNull;
    int64_t Int = 0;
    double Float = 0; // floats and date-times (OLE Automation value)
    QString Text;

    bool IsNull() const { return Kind == mkNull; }
    // Numbers and date-times; false for null and text.
    bool ToDouble(double& out) const;
    // Integers, and floats without a fraction; false otherwise.
    bool ToInteger(int64_t& out) const;
};

struct TMdbColumn {
    QString Name;
    TMdbKind Kind = mkNull; // mkNull: a type that is not read (binary, OLE); values are null
};

struct TMdbTable {
    std::vector<TMdbColumn> Columns;
    std::vector<TMdbValue> Values; // row after row
    int RowCount() const { return Columns.empty() ? 0 : int(Values.size() / Columns.size()); }
    const TMdbValue& At(int row, int col) const { return Values[row * Columns.size() + col]; }
    // Column index by name, compared without case as Access does; -1 when missing.
    int ColumnIndex(const QString& name) const;
};

struct TMdbLimits {
    int TimeoutMs = 20000;
    int64_t MemoryBytes = int64_t(512) << 20;    // address space of the child
    int64_t MaxOutputBytes = int64_t(256) << 20; // what the program takes in at most
};

// Value or error: on failure Ok is false and Error a German message naming the file.
struct TMdbResult {
    bool Ok = false;
    QString Error;
    QString Diagnostics; // the start of what libmdb wrote on its error output
    TMdbTable Table;
};

// The rows of Table in stored order: all columns, or the named ones in that order (a named
// column that is missing is an error).
TMdbResult MdbReadTable(const QString& fileName, const QString& table,
                        const QStringList& columns = {}, const TMdbLimits& limits = {});

// Where the child program is looked for: libexec/strovia of the installed tree, else next to
// the program, unless set.
QString MdbReaderProgram();
void SetMdbReaderProgram(const QString& path);
