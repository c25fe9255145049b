// The data check of a whole data folder: two years of 23 sensors at 5-minute intervals
// (552 month files, about 5 million records), beside reading the same files' bytes.
// Goal: ratio (check / read) at most 3.
#include "BenchRatio.h"
#include "check/core/FolderCheck.h"
#include "store/MonthStore.h"
#include "tests/support/MonthData.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// Month files are written once into a temporary folder, and their paths, record count and byte
// count are kept for all later runs. The benchmark times the folder check in its own loop, then
// times plain reading and checking again with one shared helper, so that both sides of the ratio
// are measured alike.
struct TDataFolder {
    QTemporaryDir dir;
    std::vector<QString> paths;
    int64_t records = 0, bytes = 0;

    TDataFolder() {
        for (int sensor = 1; sensor <= 23; ++sensor)
            for (int m = 0; m < 24; ++m) Write(sensor, IncMonth(EncodeDate(2023, 1, 1), m));
    }
    void Write(int sensor, TDateTime month) {
        const QString path = dir.filePath(GetDataFileName(sensor, month));
        // 288 readings of 5 minutes make a day, so January gets 31 * 288 = 8928 records.
        const int n = DaysInMonth(month) * 288;
        TZArray readings;
        readings.reserve(size_t(n));
        float meter = 1000.0f;
        for (int i = 0; i < n; ++i) {
            // Cycles through 0 to 0.039 and is never negative, so the meter that sums it up cannot
            // fall within a month.
            const float e = 0.001f * float((i * 7 + sensor) % 40);
            // Sensors 1 to 8 get a second value that climbs from 0 to 2.9 and drops back every 30
            // readings; from 9 on it is the running meter, which starts again at 1000 in each
            // month file.
            readings.push_back(testdata::Reading(month + i * 5 * OneMinute, sensor, e,
                                                 sensor < 9 ? 0.1f * float(i % 30) : meter, 5));
            meter += e;
        }
        const QByteArray b = testdata::MonthFile(readings);
        QFile f(path);
        if (f.open(QIODevice::WriteOnly)) f.write(b);
        paths.push_back(path);
        records += n;
        bytes += b.size();
    }
    int64_t ReadBytes() const {
        int64_t total = 0;
        for (const QString& p : paths) {
            QFile f(p);
            if (!f.open(QIODevice::ReadOnly)) continue;
            const QByteArray all = f.readAll();
            // Keeps the compiler from dropping a read whose content nobody uses.
            benchmark::DoNotOptimize(all.constData());
            total += all.size();
        }
        return total;
    }
    int64_t Check() const {
        int64_t findings = 0;
        const auto checked = CheckFolder(dir.path(), TCheckFilter(), TCheckLimits());
        for (const TFileCheck& f : checked.value()) findings += int64_t(f.Check.Findings.size());
        return findings;
    }
};

const TDataFolder& Folder() {
    // Built on the first call and then shared, so writing the files stays outside the timed loop.
    static const TDataFolder folder;
    return folder;
}

void BM_CheckFolder(benchmark::State& state) {
    const TDataFolder& f = Folder();
    for (auto _ : state) benchmark::DoNotOptimize(f.Check());
    state.SetBytesProcessed(state.iterations() * f.bytes);
    const double read = BestSecondsPerRun([&] { f.ReadBytes(); }, 2, 5);
    const double check = BestSecondsPerRun([&] { f.Check(); }, 2, 5);
    state.counters["files"] = double(f.paths.size());
    state.counters["records"] = double(f.records);
    // One more check, outside both timings, just to report its count.
    state.counters["findings"] = double(f.Check());
    state.counters["read_ms"] = read * 1e3;
    state.counters["ratio"] = check / read;
}
BENCHMARK(BM_CheckFolder)->Unit(benchmark::kMillisecond);

} // namespace
