// Cell grids: colours from the scale, blank cells, sharp cell edges and the legend bar.
#include "tests/support/PlotTestUtil.h"
#include "tests/support/TestUtil.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace {

const double NaN = std::numeric_limits<double>::quiet_NaN();

TEST(PlotCells, ScaleRunsFromFirstToTopColourAndClampsOutside) {
    const TColorScale s{10, 20};
    const TColor first = s.Color(10), top = s.Color(20);
    EXPECT_EQ(first, TColor(0x540144));
    EXPECT_EQ(top, TColor(0x25E7FD));
    struct Case {
        double v;
        TColor expected;
    } cases[] = {{-5, first}, {9.99, first}, {NaN, first}, {20.01, top}, {1e9, top}};
    for (const Case& c : cases) EXPECT_EQ(s.Color(c.v), c.expected) << c.v;
    // Brighter the higher the value, so that the order reads at a glance.
    const auto light = [](TColor c) { return (c & 0xFF) + ((c >> 8) & 0xFF) + (c >> 16); };
    for (double v = 10; v < 20; v += 0.5) EXPECT_LT(light(s.Color(v)), light(s.Color(v + 0.5)));
    // A scale without extent still gives colours, never a division by zero.
    const TColorScale flat{3, 3};
    EXPECT_EQ(flat.Color(3), first);
    EXPECT_EQ(flat.Color(4), top);
}

// A 4 x 3 grid over the whole 400 x 300 image: cell (c, r) is 100 x 100 pixels.
struct GridImage {
    QImage img = WhiteImage(400, 300);
    TColorScale scale{0, 10};
    std::vector<double> values{0,   2.5, 5,  NaN, //
                               7.5, 10,  15, 1,   //
                               NaN, NaN, 3,  9};
    GridImage() {
        TCanvas cv(&img);
        TPlot plot(&cv);
        plot.SetPlotField(FPoint(10, 10), FRect(0, 0, 0, 0));
        plot.SetScreenWindow(shNoMargin, {400, 300});
        plot.PlotCells(
            0, 0, 10, 10, 4, 3, [this](int c, int r) { return values[size_t(r * 4 + c)]; }, scale);
        cv.EndPaint();
    }
};

TEST(PlotCells, EachCellTakesItsColourAndBlankCellsShowTheBackground) {
    const GridImage g;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c) {
            const double v = g.values[size_t(r * 4 + c)];
            const TColor want = std::isnan(v) ? TColor(0xFFFFFF) : g.scale.Color(v);
            // The centre and the corners just inside the cell: edges are sharp, not blended.
            for (const auto& [x, y] : {std::pair{50, 50}, {1, 1}, {98, 98}, {1, 98}, {98, 1}})
                EXPECT_EQ(Pixel(g.img, c * 100 + x, r * 100 + y), want)
                    << "cell " << c << "," << r << " at +" << x << "," << y;
        }
    // Above the top: the top colour, not something beyond it.
    EXPECT_EQ(Pixel(g.img, 250, 150), g.scale.Color(10));
}

TEST(PlotCells, IsOneImageOnTheCanvas) {
    TRecordedPlot rp(400, 300);
    rp.Plot.PlotCells(1, 1, 9, 9, 365, 96, [](int c, int r) { return c + r; }, {0, 400});
    const auto& records = rp.Canvas.Records();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].Kind, TCanvasRecord::rkImage);
}

TEST(PlotCells, LegendBarRunsUpwardsAndIsNumberedOnItsRight) {
    QImage img = WhiteImage(1000, 1000);
    TRecordingCanvas cv(&img);
    TPlot plot(&cv);
    plot.SetPlotField(FPoint(10, 10), FRect(0, 0, 0, 0));
    plot.SetScreenWindow(shNoMargin, {1000, 1000});
    plot.StartPlot(true, 15);
    plot.DefUserField(1, 1, 8, 1, 9);
    const TColorScale scale{0, 2.5};
    plot.DefUserScale(6, {stLin, stVert}, scale.Low, scale.High);
    plot.PlotColorBar(6, 8.5, 8.9, scale, 0);
    const auto texts = cv.Texts();
    cv.EndPaint();

    std::vector<QString> labels;
    int lastY = std::numeric_limits<int>::max();
    for (const auto& t : texts) {
        labels.push_back(t.Text);
        const TPoint d = cv.LPtoDP(t.Points[0]);
        EXPECT_GT(d.X, 890) << t.Text.toStdString();   // right of the bar
        EXPECT_LT(d.Y, lastY) << t.Text.toStdString(); // higher values higher up
        lastY = d.Y;
    }
    // The locale's decimal comma, the same decimals on every label.
    const std::vector<QString> want{QStringLiteral("0,0"), QStringLiteral("0,5"),
                                    QStringLiteral("1,0"), QStringLiteral("1,5"),
                                    QStringLiteral("2,0"), QStringLiteral("2,5")};
    EXPECT_EQ(labels, want);
    // The bar's colours (in steps): the lowest at the bottom, the top colour at the top.
    const auto near = [](TColor a, TColor b) {
        for (int shift : {0, 8, 16})
            if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > 4) return false;
        return true;
    };
    EXPECT_TRUE(near(Pixel(img, 870, 895), scale.Color(0)));
    EXPECT_TRUE(near(Pixel(img, 870, 105), scale.Color(2.5)));
    EXPECT_TRUE(near(Pixel(img, 870, 500), scale.Color(1.25)));
}

} // namespace
