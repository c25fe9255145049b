// Importing one sensor's month from a year-long device export of 23 sensors at 5-minute
// intervals (about 2.4 million lines, 75 MB), beside the floor: reading the same bytes and
// finding the line ends without parsing. The counter "ratio" is import time / floor time.
#include "import/core/TextImport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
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

    TExportFile() {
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
        f.write(buf.data(), qint64(buf.size()));
        bytes = qint64(buf.size());
    }
};

const TExportFile& Export() {
    static TExportFile file;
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

TResult<TImportResult> Import(const QString& path, TDataArray& mdata, int& mlen) {
    const TImportOptions o =
        MakeImportOptions(QLatin1Char('\t'), QChar(0), QLatin1Char('.'), 4, 0, DefaultColOrder());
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

void BM_ImportFileMonth(benchmark::State& state) {
    const TExportFile& f = Export();
    // The floor measured in the same run, best of five.
    double floor = 1e9;
    for (int i = 0; i < 5; ++i) {
        const auto a = Clock::now();
        benchmark::DoNotOptimize(Floor(f.path));
        floor = std::min(floor, Seconds(a, Clock::now()));
    }
    TDataArray mdata;
    int mlen = 0;
    double best = 1e9;
    for (auto _ : state) {
        const auto a = Clock::now();
        const TResult<TImportResult> r = Import(f.path, mdata, mlen);
        best = std::min(best, Seconds(a, Clock::now()));
        if (!r || r->Status != isImported) state.SkipWithError("nothing imported");
        benchmark::DoNotOptimize(mdata.data());
    }
    state.SetBytesProcessed(state.iterations() * f.bytes);
    state.counters["readings"] = double(mlen);
    state.counters["floor_ms"] = floor * 1000;
    state.counters["ratio"] = best / floor;
}
BENCHMARK(BM_ImportFileMonth)->Unit(benchmark::kMillisecond);

} // namespace
