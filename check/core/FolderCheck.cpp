// The data check over the month files of a folder: finding, reading and checking each one.
#include "FolderCheck.h"

#include "platform/RegularFile.h"
#include "platform/SystemError.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>

namespace {

constexpr int64_t kHeaderSize = 16;
// Records are read straight into TZData, so the struct's size and layout in memory are those of
// the file. Changing the struct changes what can be read.
constexpr int64_t kRecordSize = sizeof(TZData);

// From and To are the same time because such a finding concerns the file and not a span of
// records; Bytes is the number that DetailText prints.
TFinding FileFinding(TFindingKind kind, TDateTime t, int64_t bytes) {
    TFinding f;
    f.Kind = kind;
    f.From = f.To = t;
    f.Bytes = bytes;
    return f;
}

// Reads up to `bytes` bytes; fewer only at the file's end. -1 on a read error.
int64_t ReadFully(QFile& f, char* to, int64_t bytes) {
    int64_t done = 0;
    while (done < bytes) {
        // A single read may deliver less than was asked for, so the loop goes on from where the
        // last one ended until 0 reports the end.
        const int64_t r = f.read(to + done, bytes - done);
        if (r < 0) return -1;
        if (r == 0) break;
        done += r;
    }
    return done;
}

QString ReadError(const TMonthFileName& file, const QString& reason) {
    // Both texts go in with one arg call, so a "%2" that happens to be in the path is not taken
    // for a placeholder.
    return QStringLiteral("Die Datei %1 konnte nicht gelesen werden: %2").arg(file.Path, reason);
}

} // namespace

QString TMonthFileName::Name() const {
    // Built from the numbers, not from Path. The widths are minimums: sensor 5 in March 2024 gives
    // "EM05-202403.dat", sensor 123 keeps its three digits.
    return QStringLiteral("EM%1-%2%3.dat")
        .arg(Sensor, 2, 10, QLatin1Char('0'))
        .arg(Year, 4, 10, QLatin1Char('0'))
        .arg(Month, 2, 10, QLatin1Char('0'));
}

bool ParseMonthFileName(const QString& name, TMonthFileName& file) {
    static const QRegularExpression re(QStringLiteral("^EM(\\d{2,5})-(\\d{4})(\\d{2})\\.dat$"));
    const QRegularExpressionMatch m = re.match(name);
    if (!m.hasMatch()) return false;
    const int sensor = m.captured(1).toInt(), year = m.captured(2).toInt(),
              month = m.captured(3).toInt();
    // The pattern only limits the number of digits, so the ranges are tested here: sensor 70000 or
    // month 13 matches but is refused. On false, file is left untouched; on true, Path is still
    // the caller's to fill.
    if (sensor < 1 || sensor > 65535 || month < 1 || month > 12 || year < 1) return false;
    file.Sensor = sensor;
    file.Year = year;
    file.Month = month;
    return true;
}

TResult<std::vector<TMonthFileName>> ListMonthFiles(const QString& folder) {
    const QDir dir(folder);
    // entryList gives an empty list for a missing or unreadable folder too, so without these two
    // tests an error would look like a folder without month files.
    if (!dir.exists()) return TError{QStringLiteral("Der Ordner %1 existiert nicht.").arg(folder)};
    if (!dir.isReadable())
        return TError{QStringLiteral("Der Ordner %1 kann nicht gelesen werden.").arg(folder)};
    std::vector<TMonthFileName> files;
    // System and hidden entries are listed as well, so that an entry with a month file's name is
    // not passed over silently; whether it can be opened is decided in CheckMonthFile.
    const QStringList names = dir.entryList(QDir::Files | QDir::System | QDir::Hidden);
    for (const QString& name : names) {
        TMonthFileName f;
        if (!ParseMonthFileName(name, f)) continue;
        f.Path = dir.filePath(name);
        files.push_back(f);
    }
    // Path comes last because two names can stand for the same sensor and month, as
    // "EM05-202403.dat" and "EM005-202403.dat" do. It keeps their order fixed from run to run.
    std::sort(files.begin(), files.end(), [](const TMonthFileName& a, const TMonthFileName& b) {
        return std::tie(a.Sensor, a.Year, a.Month, a.Path) <
               std::tie(b.Sensor, b.Year, b.Month, b.Path);
    });
    return files;
}

bool TCheckFilter::Matches(const TMonthFileName& f) const {
    return (Sensor == 0 || f.Sensor == Sensor) && (Year == 0 || f.Year == Year) &&
           (Month == 0 || f.Month == Month);
}

const std::vector<TClockChange>& TCheckScratch::ClockChangesOf(int year, int month) {
    // Months 1 to 12 give every month a key of its own: December 2024 is 24300, January 2025 is
    // 24301. Inserting into a std::map leaves references to earlier entries valid.
    const int key = year * 12 + month;
    auto it = FChanges.find(key);
    if (it == FChanges.end()) it = FChanges.emplace(key, ClockChanges(year, month)).first;
    return it->second;
}

TFileCheck CheckMonthFile(const TMonthFileName& file, const TCheckLimits& limits,
                          TCheckScratch& scratch) {
    std::vector<TZData>& buffer = scratch.Records;
    TFileCheck out;
    out.File = file;
    // Set before anything can fail, so that a file with an error or a wrong header still carries
    // its sensor and month.
    out.Check.Sensor = file.Sensor;
    out.Check.Year = file.Year;
    out.Check.Month = file.Month;
    QFile f(file.Path);
    if (const TStatus opened = OpenRegularFile(f); !opened) {
        out.Error = ReadError(file, opened.error());
        return out;
    }
    const int64_t size = f.size();
    char header[kHeaderSize];
    const int64_t got = ReadFully(f, header, kHeaderSize);
    if (got < 0) {
        out.Error = ReadError(file, FileErrorText(f));
        return out;
    }
    const TDateTime monthStart = EncodeDate(file.Year, file.Month, 1);
    // The length is tested first, so memcmp never compares bytes that were not read. An empty or
    // too short file ends here as a format finding with its size, not as an error.
    if (got < kHeaderSize || std::memcmp(header, "EM1000 DATA FILE", kHeaderSize) != 0) {
        out.Check.Findings.push_back(FileFinding(fkFormat, monthStart, size));
        return out;
    }
    // The size was asked before the header was read and can be the smaller one if the file grew in
    // between; a negative body would turn into a huge record count.
    const int64_t body = std::max<int64_t>(size - kHeaderSize, 0);
    const size_t n = size_t(body / kRecordSize);
    // The buffer only grows: elements made once are not cleared again for the next file.
    if (buffer.size() < n) buffer.resize(n);
    const int64_t read =
        ReadFully(f, reinterpret_cast<char*>(buffer.data()), int64_t(n) * kRecordSize);
    if (read < 0) {
        out.Error = ReadError(file, FileErrorText(f));
        return out;
    }
    // A file that shrank meanwhile is checked as far as it went.
    const size_t records = size_t(read / kRecordSize);
    // After a full read the tail follows from the size, after a short one from what was read. Ten
    // records and 3 bytes leave a tail of 3; if the file now ends 2 bytes after the fourth record,
    // four records are checked and the tail is 2.
    const int64_t tail = read == int64_t(n) * kRecordSize ? body % kRecordSize : read % kRecordSize;
    // The span ends at records because the buffer may hold older entries behind them. The
    // assignment replaces the whole Check, so the tail finding has to be added afterwards.
    out.Check = CheckMonth(std::span<const TZData>(buffer.data(), records), file.Sensor, file.Year,
                           file.Month, limits, scratch.ClockChangesOf(file.Year, file.Month));
    if (tail > 0) {
        // The tail is placed at the last record's time, or at the month's start when there is no
        // record or its time names no date.
        const TDateTime last = records ? TDateTime(buffer[records - 1].Zeit) : monthStart;
        out.Check.Findings.push_back(
            FileFinding(fkTail, IsCalendarTime(last) ? last : monthStart, tail));
    }
    return out;
}

namespace {

TResult<std::vector<TMonthFileName>> FilesToCheck(const QString& folder,
                                                  const TCheckFilter& filter) {
    const TResult<std::vector<TMonthFileName>> listed = ListMonthFiles(folder);
    if (!listed) return TError{listed.error()};
    std::vector<TMonthFileName> files;
    for (const TMonthFileName& f : listed.value())
        if (filter.Matches(f)) files.push_back(f);
    return files;
}

} // namespace

TStatus CheckFolderEach(const QString& folder, const TCheckFilter& filter,
                        const TCheckLimits& limits, const TEachFileCheck& each,
                        const TRenderFileCheck& render) {
    const TResult<std::vector<TMonthFileName>> files = FilesToCheck(folder, filter);
    if (!files) return TError{files.error()};
    const std::vector<TMonthFileName>& list = files.value();
    const size_t n = list.size();
    // hardware_concurrency may return 0, which counts as one thread. Sixteen cores and 3 files
    // give 3 threads; without files there are none, and the function returns success without
    // calling each.
    const size_t threads =
        std::min<size_t>(std::clamp(std::thread::hardware_concurrency(), 1u, 8u), n);
    const size_t ahead = 4 * std::max<size_t>(threads, 1);
    // Sized once before the threads start, so the slots never move. The slots, ready, handed and
    // stop are accessed under mu once the threads run.
    std::vector<TFileCheck> results(n);
    std::vector<QByteArray> rendered(n);
    std::vector<char> ready(n, 0);
    std::mutex mu;
    std::condition_variable cv;
    size_t handed = 0; // files given to each so far
    bool stop = false;
    std::atomic<size_t> next{0};
    std::vector<std::thread> pool;
    for (size_t k = 0; k < threads; ++k)
        pool.emplace_back([&] {
            // One scratch per thread: its buffer and map have no lock of their own.
            TCheckScratch scratch;
            for (;;) {
                const size_t i = next++;
                if (i >= n) return;
                {
                    std::unique_lock lock(mu);
                    // Keeps finished results from piling up when each is slow: with 4 threads,
                    // file 16 waits until the first has been taken. The file the calling thread
                    // waits for is always inside this window, so the two sides cannot block each
                    // other.
                    cv.wait(lock, [&] { return stop || i < handed + ahead; });
                    if (stop) return;
                }
                // Checking and rendering run without the lock, so several threads do so at once;
                // render must therefore cope with concurrent calls.
                TFileCheck r = CheckMonthFile(list[i], limits, scratch);
                QByteArray bytes = render ? render(r) : QByteArray();
                {
                    std::lock_guard lock(mu);
                    results[i] = std::move(r);
                    rendered[i] = std::move(bytes);
                    ready[i] = 1;
                }
                // The calling thread and the waiting workers share one condition variable, so
                // waking just one could reach the wrong one.
                cv.notify_all();
            }
        });
    for (size_t i = 0; i < n; ++i) {
        TFileCheck r;
        QByteArray bytes;
        {
            std::unique_lock lock(mu);
            // Waits for exactly this file; later ones that are ready stay in their slots, which
            // keeps the order of the list.
            cv.wait(lock, [&] { return ready[i] != 0; });
            r = std::move(results[i]);
            bytes = std::move(rendered[i]);
            // Moved on before each is called, so the workers can start another file while it runs.
            handed = i + 1;
        }
        cv.notify_all();
        if (!each(i, n, std::move(r), std::move(bytes))) break;
    }
    {
        std::lock_guard lock(mu);
        // Set under the lock so that a worker about to wait cannot miss it. A file already being
        // checked is still finished.
        stop = true;
    }
    cv.notify_all();
    // The threads use this function's local variables by reference and must have ended before it
    // returns.
    for (std::thread& t : pool) t.join();
    // Stopping early is a success too, and a file that could not be read shows only in its own
    // Error.
    return {};
}

TResult<std::vector<TFileCheck>> CheckFolder(const QString& folder, const TCheckFilter& filter,
                                             const TCheckLimits& limits,
                                             const TCheckProgress& next) {
    const TResult<std::vector<TMonthFileName>> files = FilesToCheck(folder, filter);
    if (!files) return TError{files.error()};
    const std::vector<TMonthFileName>& list = files.value();
    std::vector<TFileCheck> out;
    TCheckScratch scratch;
    for (size_t i = 0; i < list.size(); ++i) {
        // Stopping returns the files checked so far as a normal result, not as an error.
        if (next && !next(i, list.size(), list[i])) break;
        out.push_back(CheckMonthFile(list[i], limits, scratch));
    }
    return out;
}

bool ParseMonthText(const QString& text, int& year, int& month) {
    static const QRegularExpression re(QStringLiteral("^(\\d{4})-(\\d{2})$"));
    const QRegularExpressionMatch m = re.match(text);
    if (!m.hasMatch()) return false;
    const int y = m.captured(1).toInt(), mo = m.captured(2).toInt();
    // "2024-13" fits the pattern and is refused here, while "2024-3" already fails the pattern.
    // year and month change only on success.
    if (y < 1 || mo < 1 || mo > 12) return false;
    year = y;
    month = mo;
    return true;
}

bool AllRead(const std::vector<TFileCheck>& files) {
    // Findings do not count, only read errors; an empty list gives true.
    return std::all_of(files.begin(), files.end(),
                       [](const TFileCheck& f) { return f.Error.isEmpty(); });
}
