// Rebuilding the readings table and drawing its visible rows: a month of 1-minute readings
// must cost little more than 1,000 rows, because only the rows on screen are ever formatted.
// Goal: ratio (month / 1,000 rows) at most 1.5.
#include "app/TableModel.h"
#include "bench/BenchApp.h"
#include "bench/BenchRatio.h"
#include "logic/MonthTable.h"
#include "tests/support/MonthData.h"

#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>

namespace {

TDataArray Minutes(int count) {
    TDataArray d(static_cast<size_t>(count));
    const TDateTime start = EncodeDate(2024, 1, 1);
    for (int i = 0; i < count; ++i)
        d[i].Data =
            testdata::Reading(start + i / 1440.0, 9, 0.01f * (i % 7), 1000.0f + 0.01f * i, 1);
    return d;
}

struct TTableBench {
    TDataArray data;
    TTableModel model;
    TDataListView view;
    QImage image{800, 480, QImage::Format_ARGB32_Premultiplied};

    explicit TTableBench(int rows) : data(Minutes(rows)) {
        model.SetList(&data);
        view.setModel(&model);
        view.resize(image.size());
    }
    // What FillTable does with the list, then one paint of the visible rows.
    double Run() {
        const double total = MonthTotal(data, static_cast<int>(data.size()));
        model.SetRowCount(static_cast<int>(data.size()));
        model.SetCurrent(0);
        view.SyncMarks(data, model.RowCount());
        view.ShowRow(0);
        QPainter p(&image);
        view.render(&p);
        return total;
    }
};

void BM_FillTable1000(benchmark::State& state) {
    BenchApp();
    TTableBench b(1000);
    for (auto _ : state) benchmark::DoNotOptimize(b.Run());
}
BENCHMARK(BM_FillTable1000)->Unit(benchmark::kMillisecond);

void BM_FillTableMonthOfMinutes(benchmark::State& state) {
    BenchApp();
    TTableBench base(1000);
    TTableBench month(31 * 1440);
    const double baseline = BestSecondsPerRun([&] { benchmark::DoNotOptimize(base.Run()); });
    for (auto _ : state) benchmark::DoNotOptimize(month.Run());
    state.counters["ratio"] =
        BestSecondsPerRun([&] { benchmark::DoNotOptimize(month.Run()); }) / baseline;
}
BENCHMARK(BM_FillTableMonthOfMinutes)->Unit(benchmark::kMillisecond);

} // namespace
