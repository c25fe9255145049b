// One full chart (axes, grid, labels, a month of 1-minute points) on a 1920 x 1080 image
// against a bare QPainter polyline of the same points on the same image: at most 3 times.
#include "bench/BenchApp.h"
#include "plot/Winplot.h"
#include "tests/plot/SampleChart.h"

#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cmath>
#include <vector>

namespace {

// A noisy curve is computed once per fixture and drawn in two ways: as ready-made pixel positions
// in one polyline, and through the chart classes, which fetch each value by index. The full
// chart's benchmark warms up, times the polyline, then times its own loop by hand and divides the
// two means.
constexpr int Points = 31 * 1440;
constexpr int W = 1920, H = 1080;

struct TPlotBench {
    QImage image{W, H, QImage::Format_ARGB32_Premultiplied};
    std::vector<double> values;
    TDateTime from = EncodeDate(2026, 1, 1);
    QVector<QPointF> device; // the same points where the chart puts them

    TPlotBench() {
        values.reserve(Points);
        // The values must be complete before the second loop turns them into pixels.
        for (int i = 0; i < Points; ++i)
            values.push_back(1.5 + std::sin(i * 0.01) + 0.5 * std::sin(i * 0.37));
        // The product is already a double when it is divided by Points, so no fraction is lost.
        // Image y grows downwards, hence H minus the height: a value of 1.5 on the scale of 4
        // lands at 1080 - (140.4 + 332.1) = 607.5.
        for (int i = 0; i < Points; ++i)
            device.append(QPointF(0.1 * W + 0.88 * W * i / Points,
                                  H - (0.13 * H + 0.82 * H * values[i] / 4)));
    }

    void Bare() {
        QPainter p(&image);
        p.setPen(QPen(Qt::red, 0));
        p.drawPolyline(device.constData(), int(device.size()));
    }

    void Chart() {
        TCanvas canvas(&image);
        TPlot plot(&canvas);
        plot.SetPlotField(FPoint(10, 10), FRect(0, 0, 0, 0));
        plot.SetScreenWindow(shNoMargin, {W, H});
        // The last of the Points readings lies Points - 1 minutes after the first, at 23:59 on 31
        // January.
        DrawSampleChart(plot, from, from + (Points - 1) * OneMinute, 4, Points,
                        [this](int i) { return values[size_t(i)]; });
        canvas.EndPaint();
    }
};

// The mean over all runs, not the best one; runs must be above 0.
template <typename F> double SecondsPerRun(F&& run, int runs) {
    const auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < runs; ++i) run();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() / runs;
}

void BM_PlotBarePolyline(benchmark::State& state) {
    BenchApp();
    TPlotBench b;
    for (auto _ : state) b.Bare();
}
BENCHMARK(BM_PlotBarePolyline)->Unit(benchmark::kMillisecond);

void BM_PlotFullChart(benchmark::State& state) {
    BenchApp();
    TPlotBench b;
    SecondsPerRun([&] { b.Chart(); }, 3); // fonts and caches
    const double baseline = SecondsPerRun([&] { b.Bare(); }, 20);
    // The loop is timed here as well because the ratio needs the mean inside this function.
    const auto t0 = std::chrono::steady_clock::now();
    int64_t runs = 0;
    for (auto _ : state) {
        b.Chart();
        ++runs;
    }
    const double own =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() / runs;
    state.counters["ratio"] = own / baseline;
}
BENCHMARK(BM_PlotFullChart)->Unit(benchmark::kMillisecond);

} // namespace
