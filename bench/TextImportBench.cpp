// Importing from a year-long device export of 23 sensors at 5-minute intervals over 12
// months (about 2.4 million lines, 75 MB), beside the floor: reading the same bytes and
// finding the line ends without parsing. The counter "ratio" is import time / floor time.
// Goals: one sensor's month at most 6, also with a separator outside ASCII ("§"); every
// sensor and month at once (276 month files into an empty folder) at most 10 on disk and 8 in
// memory, with a peak memory of at most 100 MB above what the process held before (counter
// "peak_mb"). Each month file is synced to disk when it is saved; the second case writes to
// memory instead. An export of eight years (23 sensors, about 600 MB, made in a temporary
// folder) is imported with a peak of at most 150 MB above the start.
#include "import/core/BulkImport.h"
#include "import/core/TextImport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

struct TExportFile {
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("export.slk"));
    qint64 lines = 0, bytes = 0;

    // delim: the column separator as a Windows-1252 byte.
    explicit TExportFile(char delim = '\t') {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly)) return;
        std::vector<char> buf;
        buf.reserve(80 * 1024 * 1024);
        auto put = [&](const char* s, int n) { buf.insert(buf.end(), s, s + n); };
        const char* header = "EM1000 Export\r\nSensordaten\r\nZeit\tAdr\tWert\tSpitze\r\n";
        put(header, int(std::strlen(header)));
        const TDateTime start = EncodeDate(2023, 1, 1);
        char line[96];
        for (int step = 0; step < 365 * 288; ++step) {
            int y, mo, d, h, mi, s, ms;
            DecodeDateTime(start + step * 5 * OneMinute + 0.1 * OneSecond, y, mo, d, h, mi, s, ms);
            for (int adr = 1; adr <= 23; ++adr) {
                const unsigned v = unsigned(step * 31 + adr * 17);
                const int n = std::snprintf(line, sizeof line,
                                            "%02d.%02d.%04d %02d:%02d\t%d\t%u.%03u\t%u.%02u\r\n", d,
                                            mo, y, h, mi, adr, v % 7, v % 1000, v % 13, v % 100);
                put(line, n);
                ++lines;
            }
        }
        if (delim != '\t') std::replace(buf.begin(), buf.end(), '\t', delim);
        f.write(buf.data(), qint64(buf.size()));
        bytes = qint64(buf.size());
    }
};

const TExportFile& Export() {
    static TExportFile file;
    return file;
}

const TExportFile& ExportSection() {
    static TExportFile file('\xA7');
    return file;
}

// Reading the bytes and finding every line end: what any parser must at least do.
qint64 Floor(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) return -1;
    std::vector<char> buf(1 << 20);
    qint64 ends = 0;
    for (;;) {
        const qint64 n = f.read(buf.data(), qint64(buf.size()));
        if (n <= 0) break;
        const char* p = buf.data();
        const char* e = p + n;
        while ((p = static_cast<const char*>(std::memchr(p, '\n', size_t(e - p))))) {
            ++ends;
            ++p;
        }
    }
    return ends;
}

TImportOptions ExportOptions(QChar delim = QLatin1Char('\t')) {
    return MakeImportOptions(delim, QChar(0), QLatin1Char('.'), 4, 0, DefaultColOrder());
}

TResult<TImportResult> Import(const QString& path, TDataArray& mdata, int& mlen,
                              QChar delim = QLatin1Char('\t')) {
    const TImportOptions o = ExportOptions(delim);
    TImportHost host;
    host.Sensor = 5;
    host.Mode = dmStrom;
    host.DisplayStart = [] { return EncodeDate(2023, 3, 1); };
    host.AskMoveDisplay = [](TDateTime, TDateTime) { return false; };
    mdata.clear();
    mlen = 0;
    return ImportFile(path, o, host, mdata, mlen);
}

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double>(b - a).count();
}

void BM_ReadFloor(benchmark::State& state) {
    const TExportFile& f = Export();
    for (auto _ : state) benchmark::DoNotOptimize(Floor(f.path));
    state.SetBytesProcessed(state.iterations() * f.bytes);
    state.counters["lines"] = double(f.lines);
}
BENCHMARK(BM_ReadFloor)->Unit(benchmark::kMillisecond);

// The floor measured in the same run, best of five.
double FloorSeconds(const TExportFile& f) {
    double floor = 1e9;
    for (int i = 0; i < 5; ++i) {
        const auto a = Clock::now();
        benchmark::DoNotOptimize(Floor(f.path));
        floor = std::min(floor, Seconds(a, Clock::now()));
    }
    return floor;
}

void ImportMonth(benchmark::State& state, const TExportFile& f, QChar delim) {
    const double floor = FloorSeconds(f);
    TDataArray mdata;
    int mlen = 0;
    double best = 1e9;
    for (auto _ : state) {
        const auto a = Clock::now();
        const TResult<TImportResult> r = Import(f.path, mdata, mlen, delim);
        best = std::min(best, Seconds(a, Clock::now()));
        if (!r || r->Status != isImported) state.SkipWithError("nothing imported");
        benchmark::DoNotOptimize(mdata.data());
    }
    state.SetBytesProcessed(state.iterations() * f.bytes);
    state.counters["readings"] = double(mlen);
    state.counters["floor_ms"] = floor * 1000;
    state.counters["ratio"] = best / floor;
}

void BM_ImportFileMonth(benchmark::State& state) {
    ImportMonth(state, Export(), QLatin1Char('\t'));
}
BENCHMARK(BM_ImportFileMonth)->Unit(benchmark::kMillisecond);

void BM_ImportFileMonthSection(benchmark::State& state) {
    ImportMonth(state, ExportSection(), QChar(u'\u00A7'));
}
BENCHMARK(BM_ImportFileMonthSection)->Unit(benchmark::kMillisecond);

// Resident memory of the process in kB: now (VmRSS) or the peak since the last reset (VmHWM).
long MemoryKb(const char* key) {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(qsizetype(std::strlen(key))).trimmed().split(' ')[0].toLong();
    return -1;
}

void ResetPeakMemory() {
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly)) f.write("5");
}

void BM_BulkImportYear(benchmark::State& state) {
    const TExportFile& f = Export();
    const double floor = FloorSeconds(f);
    double best = 1e9;
    long peakKb = 0;
    size_t months = 0;
    double readMs = 0; // of the best run: reading the file (months written meanwhile)
    for (auto _ : state) {
        state.PauseTiming();
        // Argument 1: month files in memory (/dev/shm), where syncing them to disk costs
        // nothing, to tell the work from the disk's wait.
        QTemporaryDir data(state.range(0) == 1 && QDir(QStringLiteral("/dev/shm")).exists()
                               ? QStringLiteral("/dev/shm/strovia-bench-XXXXXX")
                               : QDir::tempPath() + QStringLiteral("/strovia-bench-XXXXXX"));
        const long before = MemoryKb("VmRSS:");
        ResetPeakMemory();
        state.ResumeTiming();
        const auto a = Clock::now();
        Clock::time_point read = a;
        const TResult<TBulkOutcome> r =
            BulkImport(f.path, ExportOptions(), data.path(), [&](int permille) {
                if (permille == 500) read = Clock::now();
                return true;
            });
        const double s = Seconds(a, Clock::now());
        if (s < best) readMs = Seconds(a, read) * 1000;
        best = std::min(best, s);
        state.PauseTiming();
        peakKb = std::max(peakKb, MemoryKb("VmHWM:") - before);
        if (!r || r->Months.size() != 276) state.SkipWithError("not every month written");
        if (r) months = r->Months.size();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * f.bytes);
    state.counters["months"] = double(months);
    state.counters["floor_ms"] = floor * 1000;
    state.counters["peak_mb"] = double(peakKb) / 1024.0;
    state.counters["read_ms"] = readMs;
    state.counters["ratio"] = best / floor;
}
BENCHMARK(BM_BulkImportYear)->Unit(benchmark::kMillisecond)->Iterations(3)->Arg(0)->Arg(1);

// Eight years of the same export, written in pieces so that making it holds little memory.
struct TLongExport {
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("export8.slk"));
    qint64 bytes = 0;

    TLongExport() {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly)) return;
        std::vector<char> buf;
        buf.reserve(8 << 20);
        const char* header = "EM1000 Export\r\nSensordaten\r\nZeit\tAdr\tWert\tSpitze\r\n";
        buf.insert(buf.end(), header, header + std::strlen(header));
        const TDateTime start = EncodeDate(2017, 1, 1);
        const int steps = int((EncodeDate(2025, 1, 1) - start) * 288);
        char line[96];
        for (int step = 0; step < steps; ++step) {
            int y, mo, d, h, mi, s, ms;
            DecodeDateTime(start + step * 5 * OneMinute + 0.1 * OneSecond, y, mo, d, h, mi, s, ms);
            for (int adr = 1; adr <= 23; ++adr) {
                const unsigned v = unsigned(step * 31 + adr * 17);
                const int n = std::snprintf(line, sizeof line,
                                            "%02d.%02d.%04d %02d:%02d\t%d\t%u.%03u\t%u.%02u\r\n", d,
                                            mo, y, h, mi, adr, v % 7, v % 1000, v % 13, v % 100);
                buf.insert(buf.end(), line, line + n);
            }
            if (buf.size() > (7 << 20)) {
                f.write(buf.data(), qint64(buf.size()));
                bytes += qint64(buf.size());
                buf.clear();
            }
        }
        f.write(buf.data(), qint64(buf.size()));
        bytes += qint64(buf.size());
    }
};

void BM_BulkImportEightYears(benchmark::State& state) {
    const TLongExport f;
    long peakKb = 0;
    size_t months = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir data(QDir(QStringLiteral("/dev/shm")).exists()
                               ? QStringLiteral("/dev/shm/strovia-bench-XXXXXX")
                               : QDir::tempPath() + QStringLiteral("/strovia-bench-XXXXXX"));
        const long before = MemoryKb("VmRSS:");
        ResetPeakMemory();
        state.ResumeTiming();
        const TResult<TBulkOutcome> r = BulkImport(f.path, ExportOptions(), data.path());
        state.PauseTiming();
        peakKb = std::max(peakKb, MemoryKb("VmHWM:") - before);
        if (!r || r->Months.size() != 8 * 12 * 23) state.SkipWithError("not every month written");
        if (r) months = r->Months.size();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * f.bytes);
    state.counters["months"] = double(months);
    state.counters["input_mb"] = double(f.bytes) / (1 << 20);
    state.counters["peak_mb"] = double(peakKb) / 1024.0;
}
BENCHMARK(BM_BulkImportEightYears)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
