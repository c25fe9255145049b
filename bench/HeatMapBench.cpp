// The year page's heat map of a year of 5-minute readings (105,120 readings, 365 x 96 cells)
// drawn on a 1920 x 1080 image, against the power chart of one month of the same readings at
// the same size, in the same run, each with its canvas and plot kept between paints as the
// paint box keeps them. Goal: ratio (heat map / power chart) at most 2.
#include "bench/BenchApp.h"
#include "bench/BenchRatio.h"
#include "logic/Charts.h"
#include "logic/ProfileChart.h"
#include "store/MonthStore.h"
#include "tests/support/MonthData.h"
#include "tests/support/YearData.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cmath>

namespace {

constexpr int W = 1920, H = 1080;

// A household's day: a base load, a morning and an evening peak, a little noise.
float Energy5(int i) {
    const double hour = (i % 288) / 12.0;
    const double kw = 0.2 + 1.2 * std::exp(-std::pow(hour - 7, 2)) +
                      1.6 * std::exp(-std::pow(hour - 19.5, 2) / 2) + 0.1 * ((i * 37) % 11) / 10;
    return float(kw / 12);
}

struct THeatMapBench {
    QTemporaryDir dir;
    THeatMap map;
    TDataArray january;
    int64_t records = 0;
    QImage image{W, H, QImage::Format_ARGB32_Premultiplied};
    TCanvas canvas{&image};
    TPlot plot{&canvas};
    TPowerChartArgs power;

    THeatMapBench() {
        int i0 = 0;
        for (int m = 1; m <= 12; ++m) {
            const TDateTime month = EncodeDate(2025, m, 1);
            const int n = DaysInMonth(month) * 288;
            TZArray readings;
            for (int i = 0; i < n; ++i) {
                // Stamped at the end of their five minutes.
                const TZData r =
                    testdata::Reading(month + (i + 1) * 5 * OneMinute, 1, Energy5(i0 + i), 0.0f, 5);
                readings.push_back(r);
                if (m == 1) january.push_back(testdata::Row(r.Zeit, 1, r.E, 0.0f, 5));
            }
            i0 += n;
            records += n;
            const QString path = dir.filePath(GetDataFileName(1, month));
            QFile f(path);
            if (f.open(QIODevice::WriteOnly)) f.write(testdata::MonthFile(readings));
            f.close();
            testdata::AgeFile(path);
        }
        TMonthFigureCache cache;
        map = ComputeHeatMap(cache, dir.path(), 1, {2025, 0});
        plot.SetPlotField(FPoint(10, 10), FRect(0, 0, 0, 0));
        power.ADt = EncodeDate(2025, 1, 1);
        power.EDt = EncodeDate(2025, 2, 1);
        power.FullScale = 3;
    }
    void HeatMap() {
        plot.SetScreenWindow(shNoMargin, {W, H});
        PlotHeatMap(plot, {&map, -1, -1});
        canvas.EndPaint();
    }
    double Power() {
        plot.SetScreenWindow(shNoMargin, {W, H});
        const double sum = PlotPowerChart(plot, january, power);
        canvas.EndPaint();
        return sum;
    }
};

void BM_HeatMapYear(benchmark::State& state) {
    BenchApp();
    static THeatMapBench b;
    b.HeatMap(); // fonts and caches
    b.Power();
    for (auto _ : state) b.HeatMap();
    const double heat = BestSecondsPerRun([&] { b.HeatMap(); });
    const double month = BestSecondsPerRun([&] { b.Power(); });
    state.counters["records"] = double(b.records);
    state.counters["cells"] = double(b.map.Days) * b.map.Rows;
    state.counters["heatmap_ms"] = heat * 1e3;
    state.counters["power_ms"] = month * 1e3;
    state.counters["ratio"] = heat / month;
}
BENCHMARK(BM_HeatMapYear)->Unit(benchmark::kMillisecond);

} // namespace
