// One paint of each chart page for a month of 1-minute readings (44,640) on a 1920 x 1080
// image, with the page's canvas and plot kept between paints as the paint boxes keep them.
// The power chart against a bare QPainter polyline of the same points on an image of the same
// size, in the same run: at most 3 times, and below one frame (16 ms); with the time mark's
// dotted second curve at most 1 time.
#include "bench/BenchApp.h"
#include "bench/BenchRatio.h"
#include "logic/Charts.h"
#include "plot/Winplot.h"
#include "tests/support/MonthData.h"

#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>
#include <cmath>

namespace {

constexpr int W = 1920, H = 1080;
constexpr double FullScale = 4;

struct TChartBench {
    QImage image{W, H, QImage::Format_ARGB32_Premultiplied};
    TCanvas canvas{&image};
    TPlot plot{&canvas};
    TDataArray data;
    TPowerChartArgs args;
    QVector<QPointF> device; // the power curve's points where the chart puts them

    TChartBench() {
        const TDateTime start = EncodeDate(2026, 1, 1);
        const int count = 31 * 1440;
        data.reserve(count);
        for (int i = 0; i < count; ++i) {
            const double kw = 1.5 + std::sin(i * 0.01) + 0.5 * std::sin(i * 0.37);
            data.push_back(testdata::Row(start + i * OneMinute, 1, float(kw / 60), 0.0f, 1));
        }
        args.ADt = start;
        args.EDt = start + (count - 1) * OneMinute;
        args.FullScale = FullScale;
        plot.SetPlotField(FPoint(10, 10), FRect(0, 0, 0, 0));
        for (int i = 0; i < count; ++i) {
            const double kw = double(data[size_t(i)].Data.E) * 60;
            device.append(QPointF(0.1 * W + 0.88 * W * i / (count - 1),
                                  H - (0.13 * H + 0.82 * H * kw / FullScale)));
        }
    }

    void Bare() {
        QPainter p(&image);
        p.setPen(QPen(Qt::red, 0));
        p.drawPolyline(device.constData(), int(device.size()));
    }

    double Power() {
        plot.SetScreenWindow(shNoMargin, {W, H});
        const double sum = PlotPowerChart(plot, data, args);
        canvas.EndPaint();
        return sum;
    }

    void Consumption() {
        plot.SetScreenWindow(shNoMargin, {W, H});
        PlotConsumptionChart(plot, data, args.ADt, dmStrom);
        canvas.EndPaint();
    }
};

void BM_ChartBarePolyline(benchmark::State& state) {
    BenchApp();
    TChartBench b;
    for (auto _ : state) b.Bare();
}
BENCHMARK(BM_ChartBarePolyline)->Unit(benchmark::kMillisecond);

void BM_ChartPowerPage(benchmark::State& state) {
    BenchApp();
    TChartBench b;
    b.Power(); // fonts and caches
    const double baseline = BestSecondsPerRun([&] { b.Bare(); });
    for (auto _ : state) benchmark::DoNotOptimize(b.Power());
    state.counters["ratio"] = BestSecondsPerRun([&] { b.Power(); }) / baseline;
}
BENCHMARK(BM_ChartPowerPage)->Unit(benchmark::kMillisecond);

// With the time mark: the dotted comparison curve of the same month before the solid one.
void BM_ChartPowerPageTimeMark(benchmark::State& state) {
    BenchApp();
    TChartBench b;
    b.args.TimeMark = true;
    b.args.FDt = b.args.ADt;
    b.Power();
    const double baseline = BestSecondsPerRun([&] { b.Bare(); });
    for (auto _ : state) benchmark::DoNotOptimize(b.Power());
    state.counters["ratio"] = BestSecondsPerRun([&] { b.Power(); }) / baseline;
}
BENCHMARK(BM_ChartPowerPageTimeMark)->Unit(benchmark::kMillisecond);

void BM_ChartConsumptionPage(benchmark::State& state) {
    BenchApp();
    TChartBench b;
    b.Consumption();
    const double baseline = BestSecondsPerRun([&] { b.Bare(); });
    for (auto _ : state) b.Consumption();
    state.counters["ratio"] = BestSecondsPerRun([&] { b.Consumption(); }) / baseline;
}
BENCHMARK(BM_ChartConsumptionPage)->Unit(benchmark::kMillisecond);

} // namespace
