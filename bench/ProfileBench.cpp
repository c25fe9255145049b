// The day profile of a year of 5-minute readings of one sensor (12 month files, 105,408
// readings, and January after it for 31 December's last quarter hour), computed with an empty
// cache, beside reading the bytes of the year's 12 month files. Goal: ratio (profile / read) at
// most 2. Shown beside it, without a goal: the year's heat map alone, and the profile and the
// heat map from one cache (the files read once for both).
#include "BenchRatio.h"
#include "logic/DayProfile.h"
#include "store/MonthStore.h"
#include "tests/support/MonthData.h"
#include "tests/support/YearData.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

struct TProfileFolder {
    QTemporaryDir dir;
    std::vector<QString> year; // the year's 12 files
    std::vector<QString> all;  // and January after it
    int64_t records = 0;

    TProfileFolder() {
        for (int m = 0; m < 13; ++m) Write(IncMonth(EncodeDate(2024, 1, 1), m), m < 12);
    }
    void Write(TDateTime month, bool inYear) {
        const int n = DaysInMonth(month) * 288;
        TZArray readings;
        readings.reserve(size_t(n));
        for (int i = 0; i < n; ++i)
            readings.push_back(testdata::Reading(month + i * 5 * OneMinute, 1,
                                                 0.001f * float((i * 7 + 1) % 40), 0, 5));
        const QString path = dir.filePath(GetDataFileName(1, month));
        QFile f(path);
        if (f.open(QIODevice::WriteOnly)) f.write(testdata::MonthFile(readings));
        f.close();
        testdata::AgeFile(path);
        all.push_back(path);
        if (!inYear) return;
        year.push_back(path);
        records += n;
    }
    void ReadBytes() const {
        for (const QString& p : year) {
            QFile f(p);
            if (!f.open(QIODevice::ReadOnly)) continue;
            const QByteArray all = f.readAll();
            benchmark::DoNotOptimize(all.constData());
        }
    }
};

void BM_DayProfileYear(benchmark::State& state) {
    static const TProfileFolder folder;
    const QString path = folder.dir.path();
    const TProfileSpan span{2024, 0};
    const auto profile = [&] {
        TMonthFigureCache cache;
        benchmark::DoNotOptimize(ComputeDayProfile(cache, path, 1, span));
    };
    const auto heat = [&] {
        TMonthFigureCache cache;
        benchmark::DoNotOptimize(ComputeHeatMap(cache, path, 1, span));
    };
    const auto both = [&] {
        TMonthFigureCache cache;
        benchmark::DoNotOptimize(ComputeDayProfile(cache, path, 1, span));
        benchmark::DoNotOptimize(ComputeHeatMap(cache, path, 1, span));
    };
    for (auto _ : state) profile();
    const double read = BestSecondsPerRun([&] { folder.ReadBytes(); });
    const double once = BestSecondsPerRun(profile);
    const double map = BestSecondsPerRun(heat);
    const double together = BestSecondsPerRun(both);
    // The store's read of the 13 files the profile reads, records into memory.
    std::vector<TZData> buffer;
    const double store = BestSecondsPerRun([&] {
        for (const QString& p : folder.all) ReadMonthRecords(p, buffer);
    });
    state.counters["store_ms"] = store * 1e3;
    state.counters["records"] = double(folder.records);
    state.counters["read_ms"] = read * 1e3;
    state.counters["profile_ms"] = once * 1e3;
    state.counters["ratio"] = once / read;
    state.counters["heatmap_ratio"] = map / read;
    state.counters["both_ratio"] = together / read;
}
BENCHMARK(BM_DayProfileYear)->Unit(benchmark::kMillisecond);

} // namespace
