#pragma once
// Reads tables of MS-Access (Jet) database files. libmdb runs in a child process
// (strovia-mdbread, in libexec/strovia or next to the program) under a time and a memory limit, so
// a damaged file that makes it loop or run wild ends in an error message, never in a hung program.
// Files are opened read-only and never locked. Tables and columns are looked up by name only.
#include "platform/ChildLimits.h"
#include "platform/DateTime.h"
#include "platform/Result.h"

#include <QElapsedTimer>
#include <QObject>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <cstdint>
#include <memory>
#include <optional>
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
    // Rows of the file that could not be read (damaged rows, pages that cannot be read): the
    // rows above are all that could. A page that cannot be read counts as at least one row.
    int LostRows = 0;
    // The start of what libmdb wrote on its error output while reading.
    QString Diagnostics;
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

// The rows of Table in stored order: all columns, or the named ones in that order (a named
// column that is missing is an error). Errors are German messages naming the file. Blocks
// until the child ends; needs no event loop.
TResult<TMdbTable> MdbReadTable(const QString& fileName, const QString& table,
                                const QStringList& columns = {}, const TMdbLimits& limits = {});

// The same read without blocking: Start, then Finished once the result is there (within the
// time limit, or at once on Cancel). Needs a running event loop for Finished and the clock.
class TMdbReading : public QObject {
    Q_OBJECT
public:
    TMdbReading(const QString& fileName, const QString& table, const QStringList& columns = {},
                const TMdbLimits& limits = {}, QObject* parent = nullptr);
    ~TMdbReading() override;

    void Start();
    // Ends the child at once; the result is an error and WasCancelled() true.
    void Cancel();
    // Blocks until the read is done, without an event loop.
    void Wait();
    bool IsDone() const { return FResult.has_value(); }
    bool WasCancelled() const { return FCancelled; }
    // Valid once IsDone(); takes the rows out.
    TResult<TMdbTable> TakeResult();

Q_SIGNALS:
    void Finished();

private:
    void Collect();
    void CheckClock();
    void Finish();
    void Fail(const QString& message);

    QString FFile, FTable;
    QStringList FColumns;
    TMdbLimits FLimits;
    QProcess FChild;
    std::unique_ptr<TChildLimits> FChildLimits;
    QTimer FTimer;
    QElapsedTimer FClock;
    QByteArray FOut, FErr;
    bool FCancelled = false;
    std::optional<TResult<TMdbTable>> FResult;
};

// Where the child program is looked for: libexec/strovia of the installed tree, else next to
// the program, unless set.
QString MdbReaderProgram();
void SetMdbReaderProgram(const QString& path);
