#include "MonthStore.h"

#include "platform/DateFormat.h"
#include "platform/SystemError.h"
#include "util/FileUtils.h"
#include "util/NumberUtils.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstring>
#include <memory>
#include <type_traits>

static_assert(std::endian::native == std::endian::little,
              "month files hold little-endian records that are copied as they are");

namespace {

const QByteArray kHeader = QByteArrayLiteral("EM1000 DATA FILE");
constexpr int kHeaderSize = 16;
constexpr int kRecordSize = sizeof(TZData);
// Bytes per read: a buffer that stays in the cache.
constexpr int64_t kChunkBytes = 13107 * kRecordSize;
static_assert(std::is_trivially_copyable_v<TSData>, "records are read into the list's memory");

// Opens a month file and checks its header; the file is then positioned at the first record.
bool OpenMonthFile(QFile& f, int64_t& size) {
    // Only regular files: opening a named pipe would wait for a writer.
    const QFileInfo fi(f.fileName());
    if (!fi.isFile()) return false;
    if (!f.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) return false;
    char header[kHeaderSize];
    if (f.read(header, kHeaderSize) != kHeaderSize ||
        QByteArray::fromRawData(header, kHeaderSize) != kHeader)
        return false;
    size = fi.size();
    return true;
}

// Builds count list elements from file bytes.
void Spread(const char* src, TSData* dst, size_t count) {
    for (size_t i = 0; i < count; ++i, src += kRecordSize, ++dst) {
        std::memcpy(reinterpret_cast<char*>(&dst->Data), src, kRecordSize);
        dst->IsSelected = false;
    }
}

// As Spread, giving every element the running meter reading of gas and water: P is the one
// before plus its consumption. Returns the P of the element after the last one. Taken in the
// same pass, the chain of dependent additions overlaps with the copying. A float sum rounds to
// the same float as a sum taken wider and rounded afterwards.
float SpreadRunning(const char* src, TSData* dst, size_t count, float p) {
    for (size_t i = 0; i < count; ++i, src += kRecordSize, ++dst) {
        std::memcpy(reinterpret_cast<char*>(&dst->Data), src, kRecordSize);
        dst->IsSelected = false;
        float e;
        std::memcpy(&e, src + offsetof(TZData, E), sizeof e);
        dst->Data.P = p;
        p += e;
    }
    return p;
}

// Reads the records of an open month file into data from index `at` on, using elements that
// are already there and adding the missing ones. Returns the index after the last record, or
// -1 on a read error; `tail` receives the length of a fragment after the last whole record.
// The bytes pass through one small buffer that stays in the cache, and each element is
// written once, straight from them. With `running` the records get the running meter reading.
int64_t ReadRecords(QFile& f, int64_t size, TDataArray& data, size_t at, int& tail,
                    TMonthLoadObserver* progress, bool running = false) {
    const size_t n = static_cast<size_t>(std::max<int64_t>(size - kHeaderSize, 0) / kRecordSize);
    if (data.size() < at + n) data.resize(at + n);
    const std::unique_ptr<char[]> buf(new char[kChunkBytes]); // no need to clear it
    size_t end = at;
    int64_t carry = 0;    // bytes of a record split between two reads
    float p = 0;          // running meter reading
    bool first = running; // the file's first record keeps its stored P
    for (;;) {
        const int64_t r = f.read(buf.get() + carry, kChunkBytes - carry);
        if (r < 0) return -1;
        if (r == 0) break;
        const int64_t have = carry + r;
        const size_t whole = static_cast<size_t>(have / kRecordSize);
        if (data.size() < end + whole) data.resize(end + whole); // the file grew meanwhile
        if (first && whole > 0) {
            std::memcpy(&p, buf.get() + offsetof(TZData, P), sizeof p);
            first = false;
        }
        if (running)
            p = SpreadRunning(buf.get(), data.data() + end, whole, p);
        else
            Spread(buf.get(), data.data() + end, whole);
        end += whole;
        carry = have % kRecordSize;
        std::memmove(buf.get(), buf.get() + whole * kRecordSize, static_cast<size_t>(carry));
        if (progress) progress->ProgressPosition(int64_t(end) * kRecordSize);
    }
    tail = static_cast<int>(carry);
    return static_cast<int64_t>(end);
}

// One file of a month load: read into data from `at` on; `end` receives the new length.
bool ReadInto(const QString& fileName, TDataArray& data, size_t at, size_t& end,
              TMonthLoadObserver& progress, bool running) {
    end = at;
    QFile f(fileName);
    int64_t size = 0;
    if (!OpenMonthFile(f, size)) return false;
    int tail = 0;
    const int64_t e = ReadRecords(f, size, data, at, tail, &progress, running);
    if (e < 0) return false;
    end = static_cast<size_t>(e);
    progress.ProgressEnd();
    return true;
}

} // namespace

QString GetDataFileName(int sensor, TDateTime date) {
    return QStringLiteral("EM") + IntToStrZero(2, sensor) + QLatin1Char('-') +
           FormatDateTime(QStringLiteral("yyyy"), date) +
           FormatDateTime(QStringLiteral("mm"), date) + QStringLiteral(".dat");
}

QString MonthCaption(const QString& dataName) {
    return QStringLiteral("Strovia [") + dataName + QLatin1Char(']');
}

bool LoadDataFile(const QString& fileName, TDataArray& data, TMonthLoadObserver* progress,
                  int* ignoredTailBytes) {
    if (ignoredTailBytes) *ignoredTailBytes = 0;
    QFile f(fileName);
    int64_t size = 0;
    if (!OpenMonthFile(f, size)) return false;
    const size_t base = data.size();
    int tail = 0;
    const int64_t end = ReadRecords(f, size, data, base, tail, progress);
    data.resize(end < 0 ? base : static_cast<size_t>(end)); // a failed read changes nothing
    if (end < 0) return false;
    if (ignoredTailBytes) *ignoredTailBytes = tail;
    if (progress) progress->ProgressEnd();
    return true;
}

bool LoadMonth(TMonthState& state, bool force, TDateTime date, int sensor,
               TMonthLoadObserver* observer) {
    TMonthLoadObserver none;
    TMonthLoadObserver& obs = observer ? *observer : none;
    const QString name = AddPathDelim(state.DataPath) + GetDataFileName(sensor, date);
    if (!force && name == state.DataName) return false;
    state.DataName = name;
    state.MonStart = StartOfTheMonth(date);
    const QString next = AddPathDelim(state.DataPath) + GetDataFileName(sensor, IncMonth(date, 1));
    obs.MonthChanging(state.DataName);
    // The list is empty while window messages run below (MLen too, so that nothing indexes
    // past its end); its old elements are kept aside and reused, so that they need not be
    // built again.
    TDataArray list = std::move(state.MData);
    state.MData.clear();
    state.MLen = 0;

    const int64_t total = FileSizeOf(state.DataName) + FileSizeOf(next);
    if (total > 0)
        obs.ProgressShow(
            QStringLiteral("Daten laden"),
            QStringLiteral("Monat: ") + FormatDateTime(QStringLiteral("mm.yyyy"), date), total);
    obs.ProcessMessages();
    size_t own = 0, end = 0;
    // Gas and water get the running meter reading over the month's own records; the
    // following month's records keep their stored P.
    const bool result = ReadInto(state.DataName, list, 0, own, obs, state.dm != dmStrom);
    ReadInto(next, list, own, end, obs, false);
    list.resize(end);
    if (total > 0) obs.ProgressClose();

    state.MData = std::move(list);
    state.MLen = static_cast<int>(own);
    state.New = true;
    return result;
}

bool SaveDataFile(const TMonthState& state, const QString& fileName, int selectedMonth,
                  QString* error) {
    const size_t n = std::min(static_cast<size_t>(std::max(state.MLen, 0)), state.MData.size());
    QByteArray bytes = kHeader;
    bytes.reserve(kHeaderSize + static_cast<int64_t>(n) * kRecordSize);
    for (size_t i = 0; i < n; ++i) {
        const TZData& r = state.MData[i].Data;
        if (MonthOf(r.Zeit) == selectedMonth)
            bytes.append(reinterpret_cast<const char*>(&r), kRecordSize);
    }
    QSaveFile f(fileName);
    if (f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size() && f.commit()) return true;
    if (error)
        *error = QStringLiteral("Die Datei %1 konnte nicht geschrieben werden: %2\n"
                                "Die bisherige Datei ist unverändert.")
                     .arg(fileName, FileErrorText(f));
    return false;
}

int64_t FileSizeOf(const QString& fileName) {
    TFindData fd;
    return GetFindData(fileName, fd) ? FindDataSize(fd) : 0;
}

void SetDisplayMode(TMonthState& state, int sensor) {
    state.dm = DisplayModeOf(sensor);
}
