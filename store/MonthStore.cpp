// The month files: naming, reading, loading and the checked save of a month.
#include "MonthStore.h"

#include "platform/DateFormat.h"
#include "platform/SystemError.h"
#include "util/FileUtils.h"
#include "util/NumberUtils.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <limits>
#include <memory>
#include <optional>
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

// What a read of the month's own file records for the next save: the file's stamp and, when
// its times cannot tell a later change, the checksum of the bytes as they are read.
struct TStamping {
    TFileStamp Stamp;
    std::optional<QCryptographicHash> Hash;
};

QString NotReadText(const QString& fileName, const QFileDevice& f) {
    const QString reason = FileErrorText(f);
    return reason.isEmpty()
               ? QStringLiteral("Die Datei %1 konnte nicht gelesen werden.").arg(fileName)
               : QStringLiteral("Die Datei %1 konnte nicht gelesen werden: %2")
                     .arg(fileName, reason);
}

// Opens a month file and checks its header; the file is then positioned at the first record.
TStatus OpenMonthFile(QFile& f, int64_t& size, TStamping* stamping = nullptr) {
    // Only regular files: opening a named pipe would wait for a writer.
    const QFileInfo fi(f.fileName());
    if (!fi.exists() && !fi.isSymLink())
        return TError{QStringLiteral("Die Datei %1 wurde nicht gefunden.").arg(f.fileName())};
    if (!fi.isFile())
        return TError{QStringLiteral("%1 ist keine gewöhnliche Datei.").arg(f.fileName())};
    if (!f.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return TError{NotReadText(f.fileName(), f)};
    // Taken before the first byte is read: a change while reading makes it differ.
    if (stamping) {
        stamping->Stamp = StampOfDescriptor(f.handle());
        if (stamping->Stamp.Recent) stamping->Hash.emplace(kStampHash);
    }
    char header[kHeaderSize];
    const int64_t got = f.read(header, kHeaderSize);
    if (got < 0) return TError{NotReadText(f.fileName(), f)};
    if (got != kHeaderSize || QByteArray::fromRawData(header, kHeaderSize) != kHeader)
        return TError{
            QStringLiteral("Die Datei %1 hat kein gültiges Monatsformat.").arg(f.fileName())};
    if (stamping && stamping->Hash) stamping->Hash->addData(QByteArrayView(header, kHeaderSize));
    size = fi.size();
    return {};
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
        // A damaged reading counts as missing: it must not carry into every later meter value.
        if (std::isfinite(e)) p += e;
    }
    return p;
}

// Reads the records of an open month file into data from index `at` on, using elements that
// are already there and adding the missing ones. Returns the index after the last record, or
// -1 on a read error; `tail` receives the length of a fragment after the last whole record.
// The bytes pass through one small buffer that stays in the cache, and each element is
// written once, straight from them. With `running` the records get the running meter reading.
int64_t ReadRecords(QFile& f, int64_t size, TDataArray& data, size_t at, int& tail,
                    TMonthLoadObserver* progress, bool running = false,
                    QCryptographicHash* hash = nullptr) {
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
        if (hash) hash->addData(QByteArrayView(buf.get() + carry, r));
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
TStatus ReadInto(const QString& fileName, TDataArray& data, size_t at, size_t& end,
                 TMonthLoadObserver& progress, bool running, TStamping* stamping = nullptr) {
    end = at;
    QFile f(fileName);
    int64_t size = 0;
    if (TStatus opened = OpenMonthFile(f, size, stamping); !opened) return opened;
    int tail = 0;
    QCryptographicHash* hash = stamping && stamping->Hash ? &*stamping->Hash : nullptr;
    const int64_t e = ReadRecords(f, size, data, at, tail, &progress, running, hash);
    if (e < 0) return TError{NotReadText(fileName, f)};
    end = static_cast<size_t>(e);
    progress.ProgressEnd();
    return {};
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

TResult<TFileRead> LoadDataFile(const QString& fileName, TDataArray& data,
                                TMonthLoadObserver* progress) {
    QFile f(fileName);
    int64_t size = 0;
    if (TStatus opened = OpenMonthFile(f, size); !opened) return TError{opened.error()};
    const size_t base = data.size();
    int tail = 0;
    const int64_t end = ReadRecords(f, size, data, base, tail, progress);
    data.resize(end < 0 ? base : static_cast<size_t>(end)); // a failed read changes nothing
    if (end < 0) return TError{NotReadText(fileName, f)};
    if (progress) progress->ProgressEnd();
    return TFileRead{static_cast<size_t>(end) - base, tail};
}

bool ReadMonthRecords(const QString& fileName, std::vector<TZData>& records) {
    QFile f(fileName);
    int64_t size = 0;
    if (!OpenMonthFile(f, size)) {
        records.clear();
        return false;
    }
    // The records are stored as they lie in memory: the bytes go straight into the list (whose
    // elements are written over, not cleared first).
    records.resize(static_cast<size_t>(std::max<int64_t>(size - kHeaderSize, 0) / kRecordSize));
    char* to = reinterpret_cast<char*>(records.data());
    const int64_t want = int64_t(records.size()) * kRecordSize;
    int64_t done = 0;
    while (done < want) {
        const int64_t r = f.read(to + done, want - done);
        if (r < 0) {
            records.clear();
            return false;
        }
        if (r == 0) break; // the file shrank meanwhile
        done += r;
    }
    records.resize(static_cast<size_t>(done / kRecordSize));
    return true;
}

bool ReadMonthRecords(const QString& fileName, std::span<TZData> buffer,
                      const std::function<void(std::span<const TZData>)>& take) {
    QFile f(fileName);
    int64_t size = 0;
    if (buffer.empty() || !OpenMonthFile(f, size)) return false;
    const int64_t want = std::max<int64_t>(size - kHeaderSize, 0) / kRecordSize * kRecordSize;
    char* const to = reinterpret_cast<char*>(buffer.data());
    const int64_t room = int64_t(buffer.size()) * kRecordSize;
    for (int64_t done = 0; done < want;) {
        const int64_t chunk = std::min(want - done, room);
        int64_t got = 0;
        while (got < chunk) {
            const int64_t r = f.read(to + got, chunk - got);
            if (r < 0) return false;
            if (r == 0) break; // the file shrank meanwhile
            got += r;
        }
        take(buffer.first(static_cast<size_t>(got / kRecordSize)));
        if (got < chunk) break;
        done += got;
    }
    return true;
}

namespace {

// The state after the month's own file was read (result) into list, own records of it.
TResult<bool> Loaded(TMonthState& state, TDataArray list, size_t own, const TStatus& result,
                     TStamping& stamping) {
    state.MData = std::move(list);
    state.MLen = static_cast<int>(own);
    state.New = true;
    state.Loaded = result.ok();
    if (result) {
        state.Stamp = stamping.Stamp;
        if (stamping.Hash) state.Stamp.Checksum = stamping.Hash->result();
        return true;
    }
    state.Stamp = StatFileStamp(state.DataName);
    // A missing month file is an empty month; anything else in its place is kept as it is.
    if (!state.Stamp.Exists) return false;
    return TError{NotMonthFileText(state.DataName)};
}

} // namespace

TResult<bool> LoadMonth(TMonthState& state, bool force, TDateTime date, int sensor,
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
    TStamping stamping;
    const TStatus result =
        ReadInto(state.DataName, list, 0, own, obs, state.dm != dmStrom, &stamping);
    (void)ReadInto(next, list, own, end, obs, false); // the next month is shown when it is there
    list.resize(end);
    if (total > 0) obs.ProgressClose();

    return Loaded(state, std::move(list), own, result, stamping);
}

TResult<bool> LoadOwnMonth(TMonthState& state, TDateTime date, int sensor) {
    state.DataName = AddPathDelim(state.DataPath) + GetDataFileName(sensor, date);
    state.MonStart = StartOfTheMonth(date);
    TDataArray list = std::move(state.MData);
    state.MData.clear();
    state.MLen = 0;
    TMonthLoadObserver none;
    TStamping stamping;
    size_t own = 0;
    const TStatus result =
        ReadInto(state.DataName, list, 0, own, none, state.dm != dmStrom, &stamping);
    list.resize(own);
    return Loaded(state, std::move(list), own, result, stamping);
}

bool ReloadMonthFile(TMonthState& state) {
    TMonthLoadObserver none;
    TStamping stamping;
    size_t own = 0;
    TDataArray list = std::move(state.MData);
    const bool result =
        ReadInto(state.DataName, list, 0, own, none, state.dm != dmStrom, &stamping).ok();
    list.resize(own);
    state.MData = std::move(list);
    state.MLen = static_cast<int>(own);
    state.New = true;
    state.Loaded = result;
    if (result) {
        state.Stamp = stamping.Stamp;
        if (stamping.Hash) state.Stamp.Checksum = stamping.Hash->result();
    } else {
        state.Stamp = StatFileStamp(state.DataName);
    }
    return result;
}

int64_t FileSizeOf(const QString& fileName) {
    TFindData fd;
    return GetFindData(fileName, fd) ? FindDataSize(fd) : 0;
}

void SetDisplayMode(TMonthState& state, int sensor) {
    state.dm = DisplayModeOf(sensor);
}
