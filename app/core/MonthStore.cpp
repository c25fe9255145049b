/*
 * Reads and writes the month files, each a 16-byte header followed by TZData records exactly as
 * they lie in memory. LoadMonth() derives the file name from sensor and date and fills the state
 * with that month, followed by the readings of the next one; MLen marks where the month itself
 * ends. SaveDataFile() relies on that mark, so that the next month's readings are not written into
 * this month's file.
 */
#include "MonthStore.h"

#include "platform/DateFormat.h"
#include "util/FileUtils.h"
#include "util/NumberUtils.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <bit>
#include <cstring>

static_assert(std::endian::native == std::endian::little,
              "month files hold little-endian records that are copied as they are");

namespace {

// The text must stay exactly kHeaderSize bytes long, since that many bytes are read and compared
// with it.
const QByteArray kHeader = QByteArrayLiteral("EM1000 DATA FILE");
constexpr int kHeaderSize = 16;
// The layout of TZData is the file format: changing its fields or padding makes existing files
// unreadable.
constexpr int kRecordSize = sizeof(TZData);
// Records per read: about a megabyte, and the steps in which the progress advances.
constexpr int kChunkRecords = 52428;

} // namespace

// Sensor 3 in March 2026 gives "EM03-202603.dat".
QString GetDataFileName(int sensor, TDateTime date) {
    return QStringLiteral("EM") + IntToStrZero(2, sensor) + QLatin1Char('-') +
           FormatDateTime(QStringLiteral("yyyy"), date) +
           FormatDateTime(QStringLiteral("mm"), date) + QStringLiteral(".dat");
}

QString MonthCaption(const QString& dataName) {
    return QStringLiteral("Strovia [") + dataName + QLatin1Char(']');
}

// Appends to data without clearing it, which lets LoadMonth() put two files into one array.
// Returns false, with data unchanged, if the file is missing, cannot be read or has another
// header.
bool LoadDataFile(const QString& fileName, TDataArray& data, TMonthLoadObserver* progress,
                  int* ignoredTailBytes) {
    if (ignoredTailBytes) *ignoredTailBytes = 0;
    const QFileInfo fi(fileName);
    if (!fi.exists() || fi.isDir()) return false;
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly)) return false;
    if (f.read(kHeaderSize) != kHeader) return false;

    // Read everything before touching Data, so that a failed read leaves it unchanged.
    TDataArray records;
    // Only an estimate for reserving memory; the loop below reads until nothing more comes.
    const int64_t expected = std::max<int64_t>(fi.size() - kHeaderSize, 0) / kRecordSize;
    records.reserve(static_cast<size_t>(expected));
    const size_t base = data.size();
    QByteArray buf;
    QByteArray carry; // bytes of a record split between two reads
    for (;;) {
        buf = f.read(int64_t(kChunkRecords) * kRecordSize);
        if (buf.isEmpty()) break;
        // If a read ends 7 bytes into a record, those 7 bytes wait in carry and are put in front
        // of the next block, so that the record is copied whole.
        if (!carry.isEmpty()) {
            buf.prepend(carry);
            carry.clear();
        }
        const int64_t whole = buf.size() / kRecordSize;
        const size_t at = records.size();
        records.resize(at + static_cast<size_t>(whole));
        const char* p = buf.constData();
        for (int64_t i = 0; i < whole; ++i)
            std::memcpy(&records[at + static_cast<size_t>(i)].Data, p + i * kRecordSize,
                        kRecordSize);
        carry = buf.mid(whole * kRecordSize);
        // Counting the records already in data lets the progress of a second file go on where the
        // first one stopped.
        if (progress) progress->ProgressPosition(int64_t(base + records.size()) * kRecordSize);
    }
    // An empty read means either the end of the file or an error; only the error state tells them
    // apart.
    if (f.error() != QFileDevice::NoError) return false;
    // An incomplete record at the end does not fail the load: it is left out, and its size is
    // reported to a caller that asks.
    if (ignoredTailBytes) *ignoredTailBytes = static_cast<int>(carry.size());
    if (progress) progress->ProgressEnd();
    data.insert(data.end(), records.begin(), records.end());
    return true;
}

// Returns false both when the month is already loaded and force is not set, with the state
// untouched, and when its file cannot be loaded, with the state already switched to the new month.
// A failure to load the next month does not affect the result.
bool LoadMonth(TMonthState& state, bool force, TDateTime date, int sensor,
               TMonthLoadObserver* observer) {
    // Stands in for a null observer, so that the calls below need no check.
    TMonthLoadObserver none;
    TMonthLoadObserver& obs = observer ? *observer : none;
    const QString name = AddPathDelim(state.DataPath) + GetDataFileName(sensor, date);
    if (!force && name == state.DataName) return false;
    state.DataName = name;
    state.MonStart = StartOfTheMonth(date);
    const QString next = AddPathDelim(state.DataPath) + GetDataFileName(sensor, IncMonth(date, 1));
    obs.MonthChanging(state.DataName);
    state.MData.clear();

    const int64_t total = FileSizeOf(state.DataName) + FileSizeOf(next);
    if (total > 0)
        obs.ProgressShow(
            QStringLiteral("Daten laden"),
            QStringLiteral("Monat: ") + FormatDateTime(QStringLiteral("mm.yyyy"), date), total);
    obs.ProcessMessages();
    const bool result = LoadDataFile(state.DataName, state.MData, &obs);
    // Must be taken between the two loads: what is appended afterwards belongs to the next month.
    // If the first load fails, MLen is 0.
    state.MLen = static_cast<int>(state.MData.size());
    LoadDataFile(next, state.MData, &obs);
    if (total > 0) obs.ProgressClose();

    if (state.dm != dmStrom) {
        // Running meter reading: each P is the one before plus its consumption.
        for (int i = 0; i + 1 < state.MLen; ++i) {
            TZData& cur = state.MData[static_cast<size_t>(i)].Data;
            state.MData[static_cast<size_t>(i) + 1].Data.P =
                static_cast<float>(double(cur.E) + double(cur.P));
        }
    }
    state.New = true;
    return result;
}

bool SaveDataFile(const TMonthState& state, const QString& fileName, int selectedMonth,
                  QString* error) {
    // A negative MLen is raised to 0 before the cast, which would otherwise turn it into a huge
    // count.
    const size_t n = std::min(static_cast<size_t>(std::max(state.MLen, 0)), state.MData.size());
    QByteArray bytes = kHeader;
    bytes.reserve(kHeaderSize + static_cast<int64_t>(n) * kRecordSize);
    for (size_t i = 0; i < n; ++i) {
        const TZData& r = state.MData[i].Data;
        // Readings of another month within the first MLen are dropped; only the month number is
        // compared, not the year.
        if (MonthOf(r.Zeit) == selectedMonth)
            bytes.append(reinterpret_cast<const char*>(&r), kRecordSize);
    }
    // QSaveFile writes to a temporary file and replaces the target only in commit(), so a failure
    // at any of the three steps leaves the old file in place, as the message says.
    QSaveFile f(fileName);
    if (f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size() && f.commit()) return true;
    if (error)
        *error = QStringLiteral("Die Datei %1 konnte nicht geschrieben werden: %2\n"
                                "Die bisherige Datei ist unverändert.")
                     .arg(fileName, f.errorString());
    return false;
}

// A missing file counts as 0, so LoadMonth() can add up both sizes and shows no progress when
// neither file has content.
int64_t FileSizeOf(const QString& fileName) {
    TFindData fd;
    return GetFindData(fileName, fd) ? FindDataSize(fd) : 0;
}

bool IsSameMonth(TDateTime a, TDateTime b) {
    int ya, ma, da, yb, mb, db;
    DecodeDate(a, ya, ma, da);
    DecodeDate(b, yb, mb, db);
    return ya == yb && ma == mb;
}

// LoadMonth() reads dm to decide about the running meter reading but does not set it, so the mode
// has to match the sensor before its month is loaded.
void SetDisplayMode(TMonthState& state, int sensor) {
    state.dm = DisplayModeOf(sensor);
}
