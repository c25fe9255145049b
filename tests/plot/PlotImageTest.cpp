// A whole chart rendered the way the chart pages draw: legible, labels apart, the curve red.
// The image is kept as build/tests/plot-sample-chart.png for a person to look at; it is
// written anew on every run of this test.
#include "tests/plot/PlotTestUtil.h"
#include "tests/support/TestUtil.h"

#include <QDir>
#include <QFileInfo>
#include <cmath>
#include <gtest/gtest.h>

namespace {

void DrawSampleChart(TPlot& plot, TDateTime from, TDateTime to) {
    plot.StartPlot(true, 15);
    plot.DefUserField(1, 1.0, 9.8, 1.3, 9.5);
    plot.DefTimeScale(from, to);
    plot.DefUserScale(5, {stLin, stVert}, 0, 1000);
    plot.SetTextHeight(0.25);
    double grid;
    plot.TimeAxis(plot.UserScale(5, 0), {asGrid, asBottom, asWeekday}, clBlack, grid);
    plot.Axis(5, plot.TimeScale(from), plot.GetGrid(5), 10, {asGrid, asPrefix, asLeft}, 0);
    plot.SetTextHeight(0.4);
    plot.SetTextDir(90);
    plot.PlotStr(0.1, 5.0, QStringLiteral("Mittlere Leistung / W"), false, 6, 0);
    plot.SetTextDir(0);
    plot.SetColor(4);
    plot.SetLineStyle(0);
    const int n = 96;
    for (int i = 0; i <= n; ++i) {
        const TDateTime t = from + (to - from) * i / n;
        const double value = 500 + 350 * std::sin(i * 0.2) + 120 * std::sin(i * 1.3);
        plot.CPlot(plot.TimeScale(t), plot.UserScale(5, value), i == 0 ? 3 : 2, 0);
    }
    plot.EndPlot();
}

TEST(PlotImage, SampleChartIsLegibleWithLabelsApart) {
    QImage img = WhiteImage(786, 460);
    TRecordingCanvas cv(&img);
    TPlot plot(&cv);
    plot.SetPlotField(FPoint(10, 10), FRect(0, 0, 0, 0));
    plot.SetScreenWindow(shNoMargin, {786, 460});
    const TDateTime from = EncodeDateTime(2026, 3, 2, 10, 17);
    DrawSampleChart(plot, from, from + 1);
    const auto texts = cv.Texts();
    cv.EndPaint();
    const QString path = QStringLiteral(STROVIA_BINARY_DIR "/tests/plot-sample-chart.png");
    QDir().mkpath(QFileInfo(path).path());
    ASSERT_TRUE(img.save(path));

    // Every horizontal label on the device: cell from its reference corner.
    std::vector<QRect> cells;
    std::vector<std::string> names;
    for (const auto& t : texts) {
        if (t.Font.Escapement != 0 || t.Text.isEmpty()) continue;
        const TPoint d = cv.LPtoDP(t.Points[0]);
        const int w = int(t.TextWidth * 786 / 1000.0);
        const int h = int(std::abs(t.Font.Height) * 460 / 1000.0);
        EXPECT_GE(h, 9) << t.Text.toStdString(); // legible
        cells.push_back(QRect(d.X, d.Y, w, h));
        names.push_back(t.Text.toStdString());
        EXPECT_TRUE(img.rect().contains(cells.back())) << t.Text.toStdString();
    }
    ASSERT_GE(cells.size(), 10u);
    for (size_t i = 0; i < cells.size(); ++i)
        for (size_t j = i + 1; j < cells.size(); ++j)
            EXPECT_FALSE(cells[i].intersects(cells[j])) << names[i] << " / " << names[j];

    // The curve in red inside the user field, the title in the left margin, reading upwards.
    const QRect red = ColorBounds(img, clRed);
    ASSERT_FALSE(red.isNull());
    EXPECT_GE(red.left(), 78);
    EXPECT_LE(red.right(), 771);
    EXPECT_GE(red.top(), 460 - 437 - 1);
    const QRect title = InkBounds(img, QRect(0, 0, 20, 380)); // left of the labels
    EXPECT_GT(title.height(), 150);
    EXPECT_NEAR(title.center().y(), 230, 8);
}

} // namespace
