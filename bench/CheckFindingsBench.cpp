// The data check of a year's 276 month files (23 sensors, 5-minute readings) whose gas
// sensors carry a peak value where a meter reading belongs, so that every fall of it is a
// finding (about 372,000), as a table and as JSON, beside reading the same files' bytes; and
// the check of the same year without findings.
// Goals: ratio (check / read) at most 3 for the table and for JSON, peak at most 100 MB above
// the start for either; ratio at most 2 for the clean year.
#include "BenchRatio.h"
#include "check/core/CheckRun.h"
#include "store/MonthStore.h"
#include "tests/support/MonthData.h"
#include "tests/support/PeakMemory.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

struct TYearFolder {
    QTemporaryDir dir;
    std::vector<QString> paths;

    explicit TYearFolder(bool findings) {
        for (int sensor = 1; sensor <= 23; ++sensor)
            for (int m = 1; m <= 12; ++m) Write(sensor, EncodeDate(2024, m, 1), findings);
    }
    void Write(int sensor, TDateTime month, bool findings) {
        const int n = DaysInMonth(month) * 288;
        TZArray readings;
        readings.reserve(size_t(n));
        float meter = 1000.0f;
        for (int i = 0; i < n; ++i) {
            const float e = 0.001f * float((i * 7 + sensor) % 40);
            const bool gas = DisplayModeOf(sensor) == dmGas;
            // A peak value in a gas sensor's meter column falls 5 readings in 11.
            const float second =
                sensor < 9 ? 0.1f * float(i % 30) : (gas && findings ? float((i * 5) % 11) : meter);
            readings.push_back(testdata::Reading(month + i * 5 * OneMinute, sensor, e, second, 5));
            meter += e;
        }
        const QString path = dir.filePath(GetDataFileName(sensor, month));
        QFile f(path);
        if (f.open(QIODevice::WriteOnly)) f.write(testdata::MonthFile(readings));
        paths.push_back(path);
    }
    void ReadBytes() const {
        for (const QString& p : paths) {
            QFile f(p);
            if (!f.open(QIODevice::ReadOnly)) continue;
            const QByteArray all = f.readAll();
            benchmark::DoNotOptimize(all.constData());
        }
    }
    // The tool's run into a sink that only counts: bytes written.
    int64_t Check(bool json) const {
        TCheckRequest r;
        r.DataPath = dir.path();
        r.Json = json;
        int64_t bytes = 0;
        RunFolderCheck(
            r, [&](const QByteArray& piece) { bytes += piece.size(); }, [](const QByteArray&) {});
        return bytes;
    }
};

void Run(benchmark::State& state, bool findings, bool json) {
    static const TYearFolder dirty(true), clean(false);
    const TYearFolder& f = findings ? dirty : clean;
    for (auto _ : state) benchmark::DoNotOptimize(f.Check(json));
    const double read = BestSecondsPerRun([&] { f.ReadBytes(); }, 2, 5);
    const double check = BestSecondsPerRun([&] { f.Check(json); }, 1, 3);
    testutil::ResetPeakMemory();
    const int64_t start = testutil::CurrentMemory();
    state.counters["out_mb"] = double(f.Check(json)) / 1e6;
    state.counters["peak_mb"] = double(testutil::PeakMemory() - start) / 1e6;
    state.counters["files"] = double(f.paths.size());
    state.counters["read_ms"] = read * 1e3;
    state.counters["ratio"] = check / read;
}

void BM_CheckFindingsTable(benchmark::State& state) {
    Run(state, true, false);
}
void BM_CheckFindingsJson(benchmark::State& state) {
    Run(state, true, true);
}
void BM_CheckCleanYear(benchmark::State& state) {
    Run(state, false, false);
}
BENCHMARK(BM_CheckFindingsTable)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_CheckFindingsJson)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_CheckCleanYear)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
