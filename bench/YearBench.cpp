// The year page's figures: a year of 5-minute readings of one sensor and its year before (24
// month files, about 210,000 readings), computed first with an empty cache and then again,
// beside reading the same files' bytes. Goals: ratio (first / read) at most 2, ratio
// (repeated / read) at most 0.1. And the summary of every sensor of a year (23 sensors, 276
// month files) with its JSON form, beside reading those files: ratio at most 2.
#include "BenchRatio.h"
#include "check/core/FolderCheck.h"
#include "logic/YearSummary.h"
#include "store/MonthStore.h"
#include "tests/support/MonthData.h"
#include "tests/support/YearData.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// Measures the computing of year figures against plainly reading the same month files. TYearFolder
// writes the files into a temporary folder and remembers their paths, so that ReadBytes can supply
// the yardstick for exactly the files the figures come from. BM_YearFigures times one sensor with
// an empty and with a filled cache; BM_SummaryAll times the listing, the figures and the JSON text
// for 23 sensors.
struct TYearFolder {
    QTemporaryDir dir;
    std::vector<QString> paths;
    int64_t records = 0;

    TYearFolder(int sensors, int firstYear, int years) {
        // Months count on from January of firstYear: with (1, 2023, 2), m runs from 0 to 23, which
        // is January 2023 to December 2024.
        for (int sensor = 1; sensor <= sensors; ++sensor)
            for (int m = 0; m < 12 * years; ++m)
                Write(sensor, IncMonth(EncodeDate(firstYear, 1, 1), m));
    }
    void Write(int sensor, TDateTime month) {
        // One reading for each five minutes: February 2024 gets 29 * 288 = 8352.
        const int n = DaysInMonth(month) * 288;
        TZArray readings;
        readings.reserve(size_t(n));
        for (int i = 0; i < n; ++i)
            readings.push_back(testdata::Reading(month + i * 5 * OneMinute, sensor,
                                                 0.001f * float((i * 7 + sensor) % 40),
                                                 0.1f * float(i % 30), 5));
        const QString path = dir.filePath(GetDataFileName(sensor, month));
        QFile f(path);
        if (f.open(QIODevice::WriteOnly)) f.write(testdata::MonthFile(readings));
        // Closed before AgeFile gets the path, so that no buffered bytes are written to the file
        // afterwards.
        f.close();
        testdata::AgeFile(path);
        paths.push_back(path);
        records += n;
    }
    void ReadBytes() const {
        for (const QString& p : paths) {
            QFile f(p);
            if (!f.open(QIODevice::ReadOnly)) continue;
            const QByteArray all = f.readAll();
            benchmark::DoNotOptimize(all.constData());
        }
    }
};

void BM_YearFigures(benchmark::State& state) {
    static const TYearFolder folder(1, 2023, 2);
    const QString path = folder.dir.path();
    const auto first = [&] {
        // A cache local to the lambda makes each timed call start empty.
        TMonthFigureCache cache;
        benchmark::DoNotOptimize(ComputeYearFigures(cache, path, 1, 2024, ybMonth, true));
    };
    // Lives outside the lambda, so what one call stores is there for the next.
    TMonthFigureCache kept;
    const auto again = [&] {
        benchmark::DoNotOptimize(ComputeYearFigures(kept, path, 1, 2024, ybMonth, true));
    };
    for (auto _ : state) first();
    // Fills the kept cache once, untimed, so that the measurement of again starts with it filled.
    again();
    const double read = BestSecondsPerRun([&] { folder.ReadBytes(); });
    const double once = BestSecondsPerRun(first);
    const double repeated = BestSecondsPerRun(again);
    std::vector<TZData> buffer;
    // The store's own reading of the same files, given as a separate counter; neither ratio uses
    // it.
    const double store = BestSecondsPerRun([&] {
        for (const QString& p : folder.paths) ReadMonthRecords(p, buffer);
    });
    state.counters["store_ms"] = store * 1e3;
    // 365 * 288 + 366 * 288 = 210,528 for the two years.
    state.counters["records"] = double(folder.records);
    state.counters["read_ms"] = read * 1e3;
    state.counters["ratio"] = once / read;
    state.counters["ratio_repeated"] = repeated / read;
}
BENCHMARK(BM_YearFigures)->Unit(benchmark::kMillisecond);

void BM_SummaryAll(benchmark::State& state) {
    static const TYearFolder folder(23, 2024, 1);
    const QString path = folder.dir.path();
    const auto summary = [&] {
        // One cache serves all sensors of a run, but the next run starts with a new one.
        TMonthFigureCache cache;
        QJsonArray list;
        const auto files = ListMonthFiles(path);
        std::vector<int> sensors;
        // Only the last sensor added is compared, so the list must keep a sensor's files together:
        // 1, 1, 2, 2 gives 1, 2, while 1, 2, 1 would give sensor 1 twice.
        for (const TMonthFileName& f : files.value())
            if (f.Year == 2024 && (sensors.empty() || sensors.back() != f.Sensor))
                sensors.push_back(f.Sensor);
        for (int s : sensors)
            list.append(YearFiguresJson(ComputeYearFigures(cache, path, s, 2024, ybMonth, false)));
        benchmark::DoNotOptimize(QJsonDocument(QJsonObject{{QStringLiteral("sensors"), list}})
                                     .toJson(QJsonDocument::Compact));
    };
    for (auto _ : state) summary();
    const double read = BestSecondsPerRun([&] { folder.ReadBytes(); }, 3, 5);
    const double run = BestSecondsPerRun(summary, 3, 5);
    state.counters["files"] = double(folder.paths.size());
    state.counters["read_ms"] = read * 1e3;
    state.counters["ratio"] = run / read;
}
BENCHMARK(BM_SummaryAll)->Unit(benchmark::kMillisecond);

} // namespace
