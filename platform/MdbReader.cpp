#include "MdbReader.h"

#include "platform/MdbProtocol.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <cmath>
#include <cstring>
#include <sys/resource.h>

using namespace mdbproto;

namespace {

QString& ProgramOverride() {
    static QString path;
    return path;
}

// Bounds-checked reader over the child's output; any short read marks the output bad.
struct TCursor {
    const QByteArray& B;
    qsizetype Pos = 0;
    bool Bad = false;

    bool Need(qsizetype n) {
        if (Bad || B.size() - Pos < n) Bad = true;
        return !Bad;
    }
    uint64_t Le(int n) {
        if (!Need(n)) return 0;
        uint64_t v = 0;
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
    default:
        return DamagedText(fileName);
    }
}

// Parses a complete answer of the child into Result; false when the output is not one.
bool ParseOutput(const QByteArray& out, const QString& fileName, const QString& table,
                 TMdbResult& result) {
    TCursor c{out};
    if (!c.Need(MagicLen) || std::memcmp(out.constData(), Magic, MagicLen) != 0) return false;
    c.Pos = MagicLen;
    TMdbTable& t = result.Table;
    while (!c.Bad) {
        const char tag = char(c.U8());
        if (c.Bad) return false;
        if (tag == tagError) {
            const uint8_t code = c.U8();
            const QString detail = c.Utf8(c.U16());
            if (c.Bad) return false;
            result.Error = ChildErrorText(code, detail, fileName, table);
            return true;
        }
        if (tag == tagColumns) {
            const int n = c.U16();
            for (int i = 0; i < n && !c.Bad; ++i) {
                TMdbColumn col;
                const uint8_t kind = c.U8();
                if (kind > kDateTime) return false;
                col.Kind = TMdbKind(kind);
                col.Name = c.Utf8(c.U16());
                t.Columns.push_back(col);
            }
        } else if (tag == tagRow) {
            if (t.Columns.empty()) return false;
            for (size_t i = 0; i < t.Columns.size(); ++i) {
                TMdbValue v;
                if (!ReadValue(c, v)) return false;
                t.Values.push_back(std::move(v));
            }
        } else if (tag == tagEnd) {
            result.Ok = c.Pos == out.size();
            return result.Ok;
        } else {
            return false;
        }
    }
    return false;
}

} // namespace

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
    const QString installed =
        QDir::cleanPath(dir + QStringLiteral("/" STROVIA_LIBEXEC_FROM_BIN "/strovia-mdbread"));
    if (QFileInfo(installed).isExecutable()) return installed;
#endif
    return dir + QStringLiteral("/strovia-mdbread");
}

void SetMdbReaderProgram(const QString& path) {
    ProgramOverride() = path;
}

TMdbResult MdbReadTable(const QString& fileName, const QString& table, const QStringList& columns,
                        const TMdbLimits& limits) {
    TMdbResult result;
    if (!QFileInfo(fileName).isFile()) {
        result.Error = QStringLiteral("Die Datei %1 wurde nicht gefunden.").arg(Shown(fileName));
        return result;
    }
    const QString program = MdbReaderProgram();
    const QString cannotRead =
        QStringLiteral("Das Programm zum Lesen von MS-Access-Dateien (%1) kann nicht gestartet "
                       "werden; die Datei %2 wurde nicht gelesen.")
            .arg(Shown(program), Shown(fileName));
    if (!QFileInfo(program).isExecutable()) {
        result.Error = cannotRead;
        return result;
    }

    QProcess child;
    child.setProgram(program);
    child.setArguments(QStringList{fileName, table} + columns);
    child.setStandardInputFile(QProcess::nullDevice());
    const rlim_t memory = rlim_t(limits.MemoryBytes);
    const rlim_t cpuSeconds = rlim_t(limits.TimeoutMs / 1000 + 1);
    child.setChildProcessModifier([memory, cpuSeconds] {
        // Only async-signal-safe calls here: this runs between fork and exec.
        const rlimit mem{memory, memory};
        setrlimit(RLIMIT_AS, &mem);
        const rlimit cpu{cpuSeconds, cpuSeconds};
        setrlimit(RLIMIT_CPU, &cpu);
        const rlimit core{0, 0};
        setrlimit(RLIMIT_CORE, &core);
    });
    child.start(QIODevice::ReadOnly);
    if (!child.waitForStarted(5000)) {
        result.Error = cannotRead;
        return result;
    }

    QByteArray out;
    QByteArray err;
    constexpr qsizetype MaxDiagnostics = 4096;
    bool timedOut = false;
    bool tooMuch = false;
    QElapsedTimer clock;
    clock.start();
    while (child.state() != QProcess::NotRunning) {
        const qint64 left = limits.TimeoutMs - clock.elapsed();
        if (left <= 0) {
            timedOut = true;
            break;
        }
        child.waitForReadyRead(int(std::min<qint64>(left, 100)));
        out += child.readAllStandardOutput();
        const QByteArray e = child.readAllStandardError();
        if (err.size() < MaxDiagnostics) err += e.left(MaxDiagnostics - err.size());
        if (out.size() > limits.MaxOutputBytes) {
            tooMuch = true;
            break;
        }
    }
    if (child.state() != QProcess::NotRunning) {
        child.kill();
        child.waitForFinished(5000);
    }
    if (!timedOut && !tooMuch) out += child.readAllStandardOutput();
    const QByteArray e = child.readAllStandardError();
    if (err.size() < MaxDiagnostics) err += e.left(MaxDiagnostics - err.size());
    result.Diagnostics = QString::fromUtf8(err);

    if (timedOut) {
        result.Error = QStringLiteral("Das Lesen der Datenbank %1 wurde nach %2 Sekunden "
                                      "abgebrochen; die Datei ist vermutlich beschädigt.")
                           .arg(Shown(fileName))
                           .arg(std::max(1, (limits.TimeoutMs + 999) / 1000));
        return result;
    }
    if (tooMuch) {
        result.Error = QStringLiteral("Die Tabelle \"%2\" der Datenbank %1 ist zu groß zum Lesen.")
                           .arg(Shown(fileName), table);
        return result;
    }
    if (child.exitStatus() != QProcess::NormalExit || !ParseOutput(out, fileName, table, result)) {
        result.Ok = false;
        result.Table = {};
        result.Error = DamagedText(fileName);
        return result;
    }
    if (!result.Ok) result.Table = {};
    return result;
}
