// Reading tables of MS-Access (Jet) files through libmdb in a limited child process.
#include "MdbReader.h"

#include "platform/ChildLimits.h"
#include "platform/MdbProtocol.h"
#include "platform/ProgramFolder.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>

using namespace mdbproto;

namespace {

// Reads one table by running a separate reader program and parsing the binary answer it writes on
// its standard output. Start checks the file and the program and launches the child, Collect
// gathers its output, and a reading ends once, in Finish or Fail, which store the result before
// emitting Finished. After Start, either the event loop or Wait drives the reading; MdbReadTable
// does the whole sequence in one blocking call. ParseOutput walks the bytes with TCursor and
// accepts only a complete answer, so output cut short becomes an error and not a short table.
QString& ProgramOverride() {
    static QString path;
    return path;
}

// Bounds-checked reader over the child's output; any short read marks the output bad.
struct TCursor {
    // A reference, not a copy: the array must outlive the cursor.
    const QByteArray& B;
    qsizetype Pos = 0;
    bool Bad = false;

    bool Need(qsizetype n) {
        // Compared with what is left instead of adding n to Pos, so a huge length cannot overflow.
        // Once Bad is set, all later reads fail too, which lets callers read several fields and
        // check once.
        if (Bad || B.size() - Pos < n) Bad = true;
        return !Bad;
    }
    // Puts the value together byte by byte, independent of the machine's byte order: 34 12 gives
    // 0x1234. A short read gives 0, which only Bad tells apart from a real 0.
    uint64_t Le(int n) {
        if (!Need(n)) return 0;
        uint64_t v = 0;
        // Without the inner cast a signed char such as 0xFF would be extended and set all higher
        // bits.
        for (int i = 0; i < n; ++i) v |= uint64_t(uint8_t(B[Pos + i])) << (8 * i);
        Pos += n;
        return v;
    }
    uint8_t U8() { return uint8_t(Le(1)); }
    uint16_t U16() { return uint16_t(Le(2)); }
    uint32_t U32() { return uint32_t(Le(4)); }
    double F64() {
        const uint64_t u = Le(8);
        double d;
        // Copies the bit pattern; a plain conversion would turn the integer's value into a float.
        std::memcpy(&d, &u, 8);
        return d;
    }
    QString Utf8(qsizetype n) {
        if (!Need(n)) return {};
        QString s = QString::fromUtf8(B.constData() + Pos, n);
        Pos += n;
        return s;
    }
};

bool ReadValue(TCursor& c, TMdbValue& v) {
    const uint8_t kind = c.U8();
    switch (kind) {
    case kNull:
        v.Kind = mkNull;
        break;
    case kText:
        v.Kind = mkText;
        // The length is read first as the argument; if that read fails, Utf8 returns an empty text
        // because Bad is already set.
        v.Text = c.Utf8(c.U32());
        break;
    case kInteger:
        v.Kind = mkInteger;
        v.Int = int64_t(c.Le(8));
        break;
    case kFloat:
    case kDateTime:
        v.Kind = kind == kFloat ? mkFloat : mkDateTime;
        v.Float = c.F64();
        break;
    default:
        // The length of an unknown kind is not known either, so nothing after it could be read.
        return false;
    }
    return !c.Bad;
}

QString Shown(const QString& fileName) {
    return QDir::toNativeSeparators(fileName);
}

QString DamagedText(const QString& fileName) {
    return QStringLiteral("Die Datenbank %1 ist beschädigt und kann nicht gelesen werden.")
        .arg(Shown(fileName));
}

QString ChildErrorText(uint8_t code, const QString& detail, const QString& fileName,
                       const QString& table) {
    const QString f = Shown(fileName);
    switch (code) {
    case errOpen:
        return QStringLiteral("Die Datei %1 kann nicht geöffnet werden.").arg(f);
    case errNoDatabase:
        return QStringLiteral("Die Datei %1 ist keine lesbare MS-Access-Datenbank.").arg(f);
    case errNoTable:
        return QStringLiteral("Die Datenbank %1 enthält keine Tabelle \"%2\".").arg(f, table);
    case errBadTable:
        return QStringLiteral("Die Tabelle \"%2\" der Datenbank %1 ist beschädigt.").arg(f, table);
    case errNoColumn:
        return QStringLiteral("Die Tabelle \"%2\" der Datenbank %1 enthält kein Feld \"%3\".")
            .arg(f, table, detail);
    // Codes without a text of their own, errUsage among them, are reported as a damaged database.
    default:
        return DamagedText(fileName);
    }
}

// Parses a complete answer of the child: the table, the child's error message, or (when the
// output is not a complete answer) nothing.
std::optional<TResult<TMdbTable>> ParseOutput(const QByteArray& out, const QString& fileName,
                                              const QString& table) {
    TCursor c{out};
    if (!c.Need(MagicLen) || std::memcmp(out.constData(), Magic, MagicLen) != 0) return {};
    c.Pos = MagicLen;
    TMdbTable t;
    uint32_t stored = 0;
    int64_t rows = 0;
    while (!c.Bad) {
        const char tag = char(c.U8());
        // Output that stops cleanly between two rows ends up here: without an end or error record
        // it is not an answer.
        if (c.Bad) return {};
        if (tag == tagError) {
            const uint8_t code = c.U8();
            const QString detail = c.Utf8(c.U16());
            if (c.Bad) return {};
            // Rows already read are dropped; an error record never gives a partial table.
            return TError{ChildErrorText(code, detail, fileName, table)};
        }
        if (tag == tagColumns) {
            stored = c.U32();
            const int n = c.U16();
            for (int i = 0; i < n && !c.Bad; ++i) {
                TMdbColumn col;
                const uint8_t kind = c.U8();
                // Checked before the cast, which carries the number over as it is: TMdbKind must
                // number its kinds as the protocol does.
                if (kind > kDateTime) return {};
                col.Kind = TMdbKind(kind);
                col.Name = c.Utf8(c.U16());
                t.Columns.push_back(col);
            }
            // Every row takes at least a tag and a kind per value: the output bounds the count
            // a damaged definition may claim.
            if (n > 0) {
                // With 100 bytes left and 4 columns, at most 100 / 5 = 20 rows can follow, so 80
                // values are reserved even if the definition claims millions.
                const qsizetype room = (out.size() - c.Pos) / (1 + n);
                t.Values.reserve(size_t(std::min<qsizetype>(stored, room)) * size_t(n));
            }
        } else if (tag == tagRow) {
            // A row needs the column record before it, as the number of columns tells where the
            // row ends.
            if (t.Columns.empty()) return {};
            for (size_t i = 0; i < t.Columns.size(); ++i) {
                TMdbValue v;
                if (!ReadValue(c, v)) return {};
                // Values lie row after row in one list: row r, column k is at r * Columns.size() +
                // k.
                t.Values.push_back(std::move(v));
            }
            ++rows;
        } else if (tag == tagEnd) {
            const int64_t bad = c.U32();
            const int64_t unread = c.U32();
            const int64_t foreign = c.U32();
            // The end record must also be the last thing in the output.
            if (c.Bad || c.Pos != out.size()) return {};
            // Not below 0 when more rows arrived than the definition counts.
            const int64_t missing = std::max<int64_t>(0, int64_t(stored) - rows);
            // The largest figure is taken, not the sum, since one loss can show up in several.
            // With 100 rows stored, 97 read, 2 damaged and 1 unreadable page, the result is 3.
            // Pages count as one each here.
            t.LostRows = int(std::min<int64_t>(std::max({bad, missing, unread + foreign}),
                                               std::numeric_limits<int>::max()));
            return TResult<TMdbTable>(std::move(t));
        } else {
            return {};
        }
    }
    return {};
}

QString CannotStartText(const QString& program, const QString& fileName) {
    return QStringLiteral("Das Programm zum Lesen von MS-Access-Dateien (%1) kann nicht gestartet "
                          "werden; die Datei %2 wurde nicht gelesen.")
        .arg(Shown(program), Shown(fileName));
}

constexpr qsizetype MaxDiagnostics = 4096;

} // namespace

// Null and text give false and leave out untouched.
bool TMdbValue::ToDouble(double& out) const {
    switch (Kind) {
    case mkInteger:
        out = double(Int);
        return true;
    case mkFloat:
    case mkDateTime:
        out = Float;
        return true;
    default:
        return false;
    }
}

bool TMdbValue::ToInteger(int64_t& out) const {
    if (Kind == mkInteger) {
        out = Int;
        return true;
    }
    if (Kind == mkFloat && std::isfinite(Float) && Float == std::trunc(Float) &&
        std::fabs(Float) < 9.0e15) {
        out = int64_t(Float);
        return true;
    }
    return false;
}

// The first of equally named columns wins; -1 when there is none.
int TMdbTable::ColumnIndex(const QString& name) const {
    for (size_t i = 0; i < Columns.size(); ++i)
        if (Columns[i].Name.compare(name, Qt::CaseInsensitive) == 0) return int(i);
    return -1;
}

QString MdbReaderProgram() {
    if (!ProgramOverride().isEmpty()) return ProgramOverride();
    const QString dir = QCoreApplication::applicationDirPath();
    // Installed, the child lives in libexec; in the build folder it sits beside the program.
#ifdef STROVIA_LIBEXEC_FROM_BIN
    const QString installed = ExecutableFileName(
        QDir::cleanPath(dir + QStringLiteral("/" STROVIA_LIBEXEC_FROM_BIN "/strovia-mdbread")));
    // Otherwise the search goes on beside the program. That last path is returned unchecked; Start
    // tests it.
    if (QFileInfo(installed).isExecutable()) return installed;
#endif
    return ExecutableFileName(dir + QStringLiteral("/strovia-mdbread"));
}

void SetMdbReaderProgram(const QString& path) {
    ProgramOverride() = path;
}

TResult<TMdbTable> MdbReadTable(const QString& fileName, const QString& table,
                                const QStringList& columns, const TMdbLimits& limits) {
    TMdbReading reading(fileName, table, columns, limits);
    reading.Start();
    reading.Wait();
    return reading.TakeResult();
}

TMdbReading::TMdbReading(const QString& fileName, const QString& table, const QStringList& columns,
                         const TMdbLimits& limits, QObject* parent)
    : QObject(parent), FFile(fileName), FTable(table), FColumns(columns), FLimits(limits) {
    FTimer.setSingleShot(true);
    connect(&FTimer, &QTimer::timeout, this, &TMdbReading::CheckClock);
}

TMdbReading::~TMdbReading() {
    if (FChild.state() != QProcess::NotRunning) {
        // Disconnected first, so that the child's end does not call back into an object being
        // destroyed.
        FChild.disconnect(this);
        FChild.kill();
        FChild.waitForFinished(5000);
    }
}

void TMdbReading::Start() {
    // Started before the checks, as Wait and CheckClock measure from here. A failing check emits
    // Finished before Start returns, so listeners must be connected earlier.
    FClock.start();
    if (!QFileInfo(FFile).isFile())
        return Fail(QStringLiteral("Die Datei %1 wurde nicht gefunden.").arg(Shown(FFile)));
    const QString program = MdbReaderProgram();
    if (!QFileInfo(program).isExecutable()) return Fail(CannotStartText(program, FFile));

    FChild.setProgram(program);
    FChild.setArguments(QStringList{FFile, FTable} + FColumns);
    FChild.setStandardInputFile(QProcess::nullDevice());
    // Whole seconds, always more than the timeout: 1500 ms gives 2, 30000 ms gives 31.
    FChildLimits =
        std::make_unique<TChildLimits>(FLimits.MemoryBytes, FLimits.TimeoutMs / 1000 + 1);
    FChildLimits->Prepare(FChild);
    connect(&FChild, &QProcess::readyReadStandardOutput, this, &TMdbReading::Collect);
    connect(&FChild, &QProcess::readyReadStandardError, this, &TMdbReading::Collect);
    connect(&FChild, &QProcess::finished, this, &TMdbReading::Finish);
    // Only a failed start is handled here; a crash also arrives through finished, where the exit
    // status shows it.
    connect(&FChild, &QProcess::errorOccurred, this, [this](QProcess::ProcessError e) {
        if (e == QProcess::FailedToStart) Fail(CannotStartText(FChild.program(), FFile));
    });
    // Without an event loop (a blocking read outside an application) Wait keeps the clock.
    if (QAbstractEventDispatcher::instance()) FTimer.start(std::max(0, FLimits.TimeoutMs));
    FChild.start(QIODevice::ReadOnly);
    // When errorOccurred has already reported the failure, this second Fail does nothing.
    if (!FChildLimits->Started(FChild)) Fail(CannotStartText(program, FFile));
}

void TMdbReading::Wait() {
    while (!IsDone()) {
        // Computed anew in each pass, so that many short waits together still keep to the one time
        // limit.
        const qint64 left = FLimits.TimeoutMs - FClock.elapsed();
        if (left <= 0) {
            CheckClock();
            break;
        }
        // A running child is waited for in slices of at most 100 ms, so that its end and the clock
        // are noticed even when no output comes.
        if (FChild.state() == QProcess::Starting)
            FChild.waitForStarted(int(left));
        else
            FChild.waitForReadyRead(int(std::min<qint64>(left, 100)));
        Collect();
        // Covers a child that has ended without the finished signal having closed the reading;
        // otherwise the loop would run on until the timeout.
        if (!IsDone() && FChild.state() == QProcess::NotRunning) Finish();
    }
}

void TMdbReading::Cancel() {
    if (IsDone()) return;
    // Set before Fail, which emits Finished: a listener can then already see that the reading was
    // cancelled.
    FCancelled = true;
    Fail(QStringLiteral("Das Lesen der Datenbank %1 wurde abgebrochen.").arg(Shown(FFile)));
}

TResult<TMdbTable> TMdbReading::TakeResult() {
    // To be called only once the reading is done.
    Q_ASSERT(FResult.has_value());
    TResult<TMdbTable> r = std::move(*FResult);
    // The optional stays filled, so a second call gets an error with an empty text instead of a
    // moved-from table.
    FResult = TResult<TMdbTable>(TError{QString()});
    return r;
}

void TMdbReading::Collect() {
    if (IsDone()) return;
    FOut += FChild.readAllStandardOutput();
    // Read even when no more is kept, so that the process object does not pile it up. With 4000
    // bytes held and 500 new ones, 96 are added.
    const QByteArray e = FChild.readAllStandardError();
    if (FErr.size() < MaxDiagnostics) FErr += e.left(MaxDiagnostics - FErr.size());
    // Tested after appending; output of exactly the limit is still accepted.
    if (FOut.size() > FLimits.MaxOutputBytes)
        Fail(QStringLiteral("Die Tabelle \"%2\" der Datenbank %1 ist zu groß zum Lesen.")
                 .arg(Shown(FFile), FTable));
}

void TMdbReading::CheckClock() {
    if (IsDone() || FClock.elapsed() < FLimits.TimeoutMs) return;
    // The seconds are rounded up and at least 1: 1500 ms is shown as 2.
    Fail(QStringLiteral("Das Lesen der Datenbank %1 wurde nach %2 Sekunden abgebrochen; die "
                        "Datei ist vermutlich beschädigt.")
             .arg(Shown(FFile))
             .arg(std::max(1, (FLimits.TimeoutMs + 999) / 1000)));
}

void TMdbReading::Finish() {
    if (IsDone()) return;
    // Takes what arrived together with the child's end. This may exceed the size limit and fail
    // the reading, hence the second IsDone test.
    Collect();
    if (IsDone()) return;
    FTimer.stop();
    std::optional<TResult<TMdbTable>> r;
    // After a crash or a kill the output is not parsed at all; r stays empty and the file is
    // reported as damaged. The exit code is not looked at, as errors come in the output.
    if (FChild.exitStatus() == QProcess::NormalExit) r = ParseOutput(FOut, FFile, FTable);
    FOut = QByteArray(); // the rows are in the table now: give the buffer back
    if (!r) return Fail(DamagedText(FFile));
    if (r->ok()) r->value().Diagnostics = QString::fromUtf8(FErr);
    // Stored before the signal, so that a listener can call TakeResult at once.
    FResult = std::move(r);
    Q_EMIT Finished();
}

void TMdbReading::Fail(const QString& message) {
    // The first outcome counts; later failures are ignored.
    if (IsDone()) return;
    FTimer.stop();
    if (FChild.state() != QProcess::NotRunning) {
        // Without this the kill would trigger Finish while no result is stored yet, and its text
        // about a damaged file would replace the message given here.
        FChild.disconnect(this);
        FChild.kill();
        FChild.waitForFinished(5000);
    }
    FOut = QByteArray();
    FResult = TResult<TMdbTable>(TError{message});
    Q_EMIT Finished();
}
