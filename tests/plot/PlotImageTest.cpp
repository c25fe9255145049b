// A whole chart rendered the way the chart pages draw: legible, labels apart, the curve red.
// The image is kept as build/tests/plot-sample-chart.png for a person to look at; it is
// written anew on every run of this test.
#include "tests/plot/SampleChart.h"
#include "tests/support/PlotTestUtil.h"
#include "tests/support/TestUtil.h"

#include <QDir>
#include <QFileInfo>
#include <cmath>
#include <gtest/gtest.h>

namespace {

TEST(PlotImage, SampleChartIsLegibleWithLabelsApart) {
    QImage img = WhiteImage(786, 460);
    TRecordingCanvas cv(&img);
    TPlot plot(&cv);
    plot.SetPlotField(FPoint(10, 10), FRect(0, 0, 0, 0));
    plot.SetScreenWindow(shNoMargin, {786, 460});
    const TDateTime from = EncodeDateTime(2026, 3, 2, 10, 17);
    DrawSampleChart(plot, from, from + 1, 1000, 97,
                    [](int i) { return 500 + 350 * std::sin(i * 0.2) + 120 * std::sin(i * 1.3); });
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
