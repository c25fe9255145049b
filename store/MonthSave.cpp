// Writing month files: one writer at a time per month file, across processes, from the
// check that the file is the one loaded through the write and the rename.
#include "MonthStore.h"

#include "platform/FileLock.h"
#include "platform/FileWrite.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

const QByteArray kHeader = QByteArrayLiteral("EM1000 DATA FILE");
constexpr int kRecordSize = sizeof(TZData);

// The writers' lock lives in one hidden file per folder, one byte of it per month file. A
// lock on the month file itself would not do: the save replaces the file by a new one (the
// rename), and a writer that opened the new file would not see a lock taken on the old one. A
// file per month would double the folder's entries and could never be removed safely.
QString LockFileOf(const QString& fileName) {
    return QFileInfo(fileName).dir().filePath(QLatin1String(WritersLockName));
}

// The month file's byte in the lock file: from its name, so that every path to it agrees.
// Two names that meet on one byte only wait for each other.
uint64_t RegionOf(const QString& fileName) {
    uint32_t h = 2166136261u; // FNV-1a
    for (const QChar c : QFileInfo(fileName).fileName()) {
        h ^= c.unicode();
        h *= 16777619u;
    }
    return h;
}

// The file's bytes: the header and those of the first count records whose month is
// selectedMonth (of any year).
QByteArray MonthFileBytes(const TDataArray& data, int count, int selectedMonth) {
    const size_t n = std::min(static_cast<size_t>(std::max(count, 0)), data.size());
    QByteArray bytes(kHeader.size() + static_cast<qsizetype>(n) * kRecordSize, Qt::Uninitialized);
    std::memcpy(bytes.data(), kHeader.constData(), size_t(kHeader.size()));
    char* out = bytes.data() + kHeader.size();
    // The month is decoded once per day: a bulk import saves millions of records.
    double lastDay = std::numeric_limits<double>::quiet_NaN();
    bool lastTaken = false;
    for (size_t i = 0; i < n; ++i) {
        const TZData& r = data[i].Data;
        const double day = std::trunc(r.Zeit);
        if (day != lastDay) {
            lastDay = day;
            lastTaken = MonthOf(r.Zeit) == selectedMonth;
        }
        if (!lastTaken) continue;
        std::memcpy(out, &r, kRecordSize);
        out += kRecordSize;
    }
    bytes.truncate(out - bytes.constData());
    return bytes;
}

// A month file that is a symbolic link is read but never written: the write would end
// outside the data folder, or replace the link by a file of its own.
TStatus RefuseLink(const QString& fileName) {
    if (QFileInfo(fileName).isSymLink()) return TError{LinkText(fileName)};
    return {};
}

TStatus WriteMonthFile(const QString& fileName, const QByteArray& bytes) {
    if (TStatus plain = RefuseLink(fileName); !plain) return plain;
    return WriteWholeFile(fileName, bytes, lrReplace);
}

} // namespace

// A folder whose file system has no locks (or where the lock file cannot be made) is written
// as before, by the stamp check alone: refusing every save there would lose more than it guards.
TResult<TFileLock> LockMonthFile(const QString& fileName, int waitMs,
                                 const std::function<void(const QString&)>& waiting) {
    if (fileName.isEmpty()) return TFileLock(); // no month loaded: no folder to lock in
    TFileLock lock = LockRegion(LockFileOf(fileName), RegionOf(fileName), std::max(waitMs, 0),
                                waiting ? [&] { waiting(fileName); } : std::function<void()>());
    if (lock.State() == lsBusy) return TError{BusyText(fileName, waitMs)};
    return lock;
}

QString BusyText(const QString& fileName, int waitMs) {
    return QStringLiteral("Die Datei %1 wird von einem anderen Programm geschrieben und blieb "
                          "%2 Sekunden lang gesperrt; sie wurde nicht geschrieben.")
        .arg(fileName)
        .arg((std::max(waitMs, 0) + 500) / 1000);
}

QString LinkText(const QString& fileName) {
    return QStringLiteral("Die Datei %1 ist eine Verknüpfung und wird nicht überschrieben.")
        .arg(fileName);
}

TStatus SaveDataFile(const TDataArray& data, int count, const QString& fileName,
                     int selectedMonth) {
    TResult<TFileLock> lock = LockMonthFile(fileName, kSaveWaitMs);
    if (!lock) return TError{lock.error()};
    return WriteMonthFile(fileName, MonthFileBytes(data, count, selectedMonth));
}

TSaveCheck CheckMonthFile(const TMonthState& state) {
    if (!IsUnchanged(state.DataName, state.Stamp)) return scChanged;
    if (state.Stamp.Exists && !state.Loaded) return scNotMonthFile;
    return scUnchanged;
}

QString ChangedOutsideText(const QString& fileName) {
    return QStringLiteral("Die Datei %1 wurde außerhalb des Programms geändert und neu geladen.")
        .arg(fileName);
}

QString NotMonthFileText(const QString& fileName) {
    return QStringLiteral(
               "Die Datei %1 hat kein gültiges Monatsformat und wird nicht überschrieben.")
        .arg(fileName);
}

TStatus SaveMonth(TMonthState& state, int selectedMonth, const TSaveOptions& options) {
    TResult<TFileLock> lock = LockMonthFile(state.DataName, options.WaitMs, options.Waiting);
    if (!lock) return TError{lock.error()};
    TSaveCheck seen = CheckMonthFile(state);
    if (options.Seen) *options.Seen = seen;
    if (TStatus plain = RefuseLink(state.DataName); !plain) return plain;
    if (seen == scChanged && options.Reapply) {
        // Another writer came first: its readings stay, ours go in as the import merges them.
        ReloadMonthFile(state);
        seen = CheckMonthFile(state) == scNotMonthFile ? scNotMonthFile : scUnchanged;
        if (seen == scUnchanged) {
            const TResult<bool> changed = options.Reapply(state);
            if (!changed) return TError{changed.error()};
            if (!changed.value()) return {}; // what is there already holds our readings
        }
    }
    switch (seen) {
    case scChanged:
        return TError{QStringLiteral("Die Datei %1 wurde außerhalb des Programms geändert und "
                                     "wird nicht überschrieben.")
                          .arg(state.DataName)};
    case scNotMonthFile:
        return TError{NotMonthFileText(state.DataName)};
    case scUnchanged:
        break;
    }
    const QByteArray bytes = MonthFileBytes(state.MData, state.MLen, selectedMonth);
    // Not a link: refused above, under the lock.
    if (TStatus saved = WriteWholeFile(state.DataName, bytes, lrReplace, options.Leftovers); !saved)
        return saved;
    // The file is now the program's own: the next save compares with what was written, so
    // that a change right after this one is seen as well. Taken under the lock, the stamp is
    // that of our file, not of a writer that followed.
    state.Loaded = true;
    state.Stamp = StatFileStamp(state.DataName);
    if (options.Checksum) state.Stamp.Checksum = QCryptographicHash::hash(bytes, kStampHash);
    return {};
}
