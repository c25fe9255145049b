// The drawings of the two chart pages on a recording canvas: curve points, sums, the axes'
// scaling and the titles.
#include "logic/Charts.h"
#include "tests/charts/ChartTestUtil.h"
#include "tests/support/TestUtil.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <limits>

namespace {

using namespace chartfix;
using testdata::Row;

// Feeds hand-made readings to the plot functions and checks what lands on a recording canvas,
// without a window. Each case plots into its own TRecordedPlot, then picks curves out by pen
// colour and titles by text direction. Expected heights come from YOf(value, top of scale), in
// logical units with y upwards. The time axis runs from x 100 to 980, and y 130 is the zero line.
const TDateTime Day = EncodeDate(2026, 3, 10);
// Red is the curve of the chosen range or month, blue that of the time mark; the helpers tell the
// curves apart by these colours alone.
const TColor Blue = PaletteColor(1), Red = PaletteColor(4); // the curves' palette colours

// One whole day from Day on, so an hour is 880 / 24 units wide; fields not set here keep their
// defaults.
TPowerChartArgs Range(double fullScale) {
    TPowerChartArgs a;
    a.ADt = Day;
    a.EDt = Day + 1;
    a.FullScale = fullScale;
    return a;
}

TEST(PowerChart, MeanPowerOfTheReadingsInTheRangeAndTheirSum) {
    const TDataArray data{
        Row(Day - OneHour, 1, 1.0f),               // before the range
        Row(Day + 6 * OneHour, 1, 0.25f),          // 1 kW
        Row(Day + 12 * OneHour, 1, 5.0f, 0.0f, 0), // no interval: neither drawn nor summed
        Row(Day + 18 * OneHour, 1, 0.125f),        // 0.5 kW
        Row(Day + 21 * OneHour, 1, 1.0f),          // 4 kW, twice the full scale
        Row(Day + 1 + OneHour, 1, 1.0f)};          // after the range
    TRecordedPlot rec;
    const double sum = PlotPowerChart(rec.Plot, data, Range(2));
    // 0.25 + 0.125 + 1.0: the reading above the full scale counts in full, although its point is
    // cut off.
    EXPECT_DOUBLE_EQ(sum, 1.375);
    // 06:00 is a quarter of the day: 100 + 880 / 4 = 320. The 4 kW point stops at 1000, the top
    // edge of the drawing.
    const std::vector<TPoint> expected{{320, YOf(1, 2)}, {760, YOf(0.5, 2)}, {870, 1000}};
    EXPECT_EQ(CurvePoints(rec.Canvas, Red), expected);
    // -1 means no segment in that colour: without a time mark there is no blue curve.
    EXPECT_EQ(FirstSegmentOf(rec.Canvas, Blue), -1);
}

TEST(PowerChart, ValueAxisOfFullScaleOneHasLabelsEveryTenthsAndTicksEveryFiftieth) {
    TRecordedPlot rec;
    EXPECT_DOUBLE_EQ(PlotPowerChart(rec.Plot, {}, Range(1)), 0);
    // Labels: every text that reads as a number (time labels carry ":" or dates).
    std::vector<std::pair<int, double>> labels;
    for (const auto& t : rec.Canvas.Texts()) {
        bool ok = false;
        const double v = QString(t.Text).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
        if (ok && t.Font.Escapement == 0) labels.push_back({t.Points.front().Y, v});
    }
    // Sorting by height puts the lowest label first, so that index i stands for the value 0.2 * i.
    std::sort(labels.begin(), labels.end());
    ASSERT_EQ(labels.size(), 6u);
    for (size_t i = 0; i < labels.size(); ++i) {
        EXPECT_NEAR(labels[i].second, 0.2 * double(i), 1e-9);
        EXPECT_NEAR(labels[i].first, YOf(0.2 * double(i), 1), 30) << i; // beside its tick
    }
    // Ticks: short strokes across the axis line at x 100.
    std::vector<int> ticks;
    // The limit of 50 units keeps out long level lines that also cross the axis, such as grid
    // lines.
    for (const auto& s : rec.Canvas.Segments())
        if (s.From.Y == s.To.Y && std::min(s.From.X, s.To.X) < 100 &&
            std::max(s.From.X, s.To.X) > 100 && std::abs(s.To.X - s.From.X) < 50)
            ticks.push_back(s.From.Y);
    std::sort(ticks.begin(), ticks.end());
    // A tick may be recorded more than once at the same height; unique drops only neighbours,
    // hence the sort before it. From 0 to 1 in steps of 0.02 leaves 51.
    ticks.erase(std::unique(ticks.begin(), ticks.end()), ticks.end());
    ASSERT_EQ(ticks.size(), 51u);
    for (size_t i = 0; i < ticks.size(); ++i) EXPECT_NEAR(ticks[i], YOf(0.02 * double(i), 1), 1);
}

TEST(PowerChart, TimeMarkCurveFirstBlueDottedOverTheMarkedPeriod) {
    TDataArray data;
    // The half hour keeps readings off midnight, so exactly 24 fall into each day whichever way
    // the range treats its ends.
    for (int h = 0; h < 48; ++h) // 1 kW on the first day, 0.5 kW on the second
        data.push_back(Row(Day - 1 + (h + 0.5) * OneHour, 1, h < 24 ? 0.25f : 0.125f));
    TPowerChartArgs a = Range(2);
    a.TimeMark = true;
    // The marked period starts one day before the range, and its readings are shifted onto the
    // range's axis.
    a.FDt = Day - 1;
    TRecordedPlot rec;
    // Only the range's own day is summed; the marked day would add another 6.
    EXPECT_DOUBLE_EQ(PlotPowerChart(rec.Plot, data, a), 24 * 0.125);
    const auto blue = CurvePoints(rec.Canvas, Blue), red = CurvePoints(rec.Canvas, Red);
    ASSERT_EQ(blue.size(), 24u);
    ASSERT_EQ(red.size(), 24u);
    for (size_t i = 0; i < 24; ++i) {
        EXPECT_EQ(blue[i].X, red[i].X) << i; // the same time of day on the same axis
        EXPECT_EQ(blue[i].Y, YOf(1, 2)) << i;
        EXPECT_EQ(red[i].Y, YOf(0.5, 2)) << i;
    }
    // Segments are kept in drawing order, so a smaller index means that blue lies beneath red.
    EXPECT_LT(FirstSegmentOf(rec.Canvas, Blue), FirstSegmentOf(rec.Canvas, Red));
    for (const auto& s : rec.Canvas.Segments()) {
        if (s.Pen.Color == Blue) {
            EXPECT_EQ(s.Pen.Style, psDot);
        } else if (s.Pen.Color == Red) {
            EXPECT_EQ(s.Pen.Style, psSolid);
        }
    }
}

TEST(ConsumptionChart, JanuaryEndsAtMidnightOfTheThirtyFirst) {
    const TDateTime jan = EncodeDate(2026, 1, 1);
    // The window ends at the start of the month's last day, not at its end; 2028 checks a leap
    // February.
    EXPECT_EQ(ConsumptionWindowEnd(jan), EncodeDate(2026, 1, 31));
    EXPECT_EQ(ConsumptionWindowEnd(EncodeDate(2028, 2, 1)), EncodeDate(2028, 2, 29));
    TDataArray data;
    // The loop includes q = 120, which falls exactly on the window's end and still belongs to it:
    // 121 readings of 1.
    for (int q = 0; q <= 30 * 4; ++q) data.push_back(Row(jan + q * 0.25, 1, 1.0f, 0.0f, 360));
    data.push_back(Row(jan + 14 + 0.1, 1, 4.0f, 0.0f, 0)); // summed, not drawn
    // These lie after the window's end and must change neither the total nor the curve.
    for (int h = 1; h < 24; ++h) data.push_back(Row(jan + 30 + h * OneHour, 1, 1.0f, 0.0f, 60));
    // 121 + 4, the reading without an interval included.
    EXPECT_DOUBLE_EQ(ConsumptionTotal(data, jan), 125);
    TRecordedPlot rec;
    PlotConsumptionChart(rec.Plot, data, jan, dmStrom);
    const auto points = CurvePoints(rec.Canvas, Red);
    ASSERT_EQ(points.size(), 121u);
    EXPECT_EQ(points.front(), (TPoint{100, 130})); // the first reading, before its own E
    // The last point shows the 120 drawn readings before it. The 4 of the reading without an
    // interval raises the scale's top to 125 but does not lift the curve.
    EXPECT_EQ(points.back(), (TPoint{980, YOf(120, 125)}));
}

TEST(ConsumptionChart, ValueAxisScaledToTheMonthTotal) {
    const TDateTime jan = EncodeDate(2026, 1, 1);
    struct {
        double total;
        std::vector<double> grid; // values of the grid lines
    } const cases[] = {
        {345, {0, 100, 200, 300}},
        {0.05, {0, 20, 40, 60, 80, 100}}, // at most 0.1: taken as 100
        {0, {0, 20, 40, 60, 80, 100}},
    };
    for (const auto& c : cases) {
        TDataArray data;
        // Ten equal readings at noon share the total; they are floats, so the total is compared
        // with a tolerance.
        for (int d = 0; d < 10; ++d) data.push_back(Row(jan + d + 0.5, 1, float(c.total / 10)));
        // ConsumptionTotal itself returns the substitute 100, so the value is the top of the scale
        // rather than the plain sum.
        const double top = c.total <= 0.1 ? 100 : c.total;
        EXPECT_NEAR(ConsumptionTotal(data, jan), top, 1e-4) << c.total;
        TRecordedPlot rec;
        PlotConsumptionChart(rec.Plot, data, jan, dmStrom);
        std::vector<int> expected;
        for (double v : c.grid) expected.push_back(YOf(v, top));
        std::vector<int> grid = GridLinesY(rec.Canvas);
        std::sort(grid.begin(), grid.end());
        // The comparison is exact, so an extra line fails too: for 345 the grid stops at 300, the
        // last full step below the top.
        EXPECT_EQ(grid, expected) << c.total;
    }
}

TEST(Charts, TitlesFollowTheKindOfMeter) {
    struct {
        TDisplayMode mode;
        const char16_t *power, *consumption;
    } const cases[] = {
        {dmStrom, u"Mittlere Leistung / kW", u"Stromverbrauch / kWh"},
        {dmGas, u"Gasverbrauch / m³/h", u"Gasverbrauch / m³"},
        {dmWasser, u"Wasserverbrauch / m³/h", u"Wasserverbrauch / m³"},
    };
    for (const auto& c : cases) {
        TRecordedPlot p, v;
        TPowerChartArgs a = Range(1);
        a.Mode = c.mode;
        PlotPowerChart(p.Plot, {}, a);
        PlotConsumptionChart(v.Plot, {}, Day, c.mode);
        // Comparing the whole list also proves that each chart has just one upward text, even
        // without readings.
        EXPECT_EQ(UpwardTexts(p.Canvas), std::vector<QString>{QString::fromUtf16(c.power)});
        EXPECT_EQ(UpwardTexts(v.Canvas), std::vector<QString>{QString::fromUtf16(c.consumption)});
    }
}

// A single NaN or infinity added to a running sum would spoil every later point and the scale with
// it. Bad values and a bad time are therefore mixed in between sound readings, and both charts
// must give the result of the three sound ones: 100 + 200 + 45 = 345.
TEST(Charts, DamagedReadingsArePassedOverAsIfMissing) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const TDateTime march = EncodeDate(2026, 3, 1);
    const TDataArray data{
        Row(march + 1, 1, 100.0f), Row(march + 2, 1, inf),
        Row(march + 3, 1, nan),    Row(march + 4, 1, 200.0f),
        Row(march + 5, 1, -inf),   Row(std::numeric_limits<double>::quiet_NaN(), 1, 5.0f),
        Row(march + 6, 1, 45.0f)};
    EXPECT_DOUBLE_EQ(ConsumptionTotal(data, march), 345);
    TRecordedPlot v;
    PlotConsumptionChart(v.Plot, data, march, dmStrom);
    // The March window is 30 days long, so day 4 after the first lies at 100 + 880 * 4 / 30,
    // rounded to 217.
    auto x = [](int day) { return int(std::lround(100 + 880.0 * day / 30)); };
    // Each point has the sum before its own reading: 0, 100, then 300. The damaged days between
    // leave no point.
    const std::vector<TPoint> curve{{x(1), 130}, {x(4), YOf(100, 345)}, {x(6), YOf(300, 345)}};
    EXPECT_EQ(CurvePoints(v.Canvas, Red), curve);
    std::vector<QString> labels;
    for (const auto& t : v.Canvas.Texts())
        if (t.Text == QStringLiteral("100") || t.Text == QStringLiteral("300"))
            labels.push_back(t.Text);
    // Both labels, once each and in rising order, show that the scale was built from the finite
    // total.
    EXPECT_EQ(labels, (std::vector<QString>{QStringLiteral("100"), QStringLiteral("300")}));

    TRecordedPlot p;
    TPowerChartArgs a = Range(2);
    a.ADt = march;
    // Seven days take in every reading that has a valid time, so only the damage can keep one out.
    a.EDt = march + 7;
    EXPECT_DOUBLE_EQ(PlotPowerChart(p.Plot, data, a), 345);
    EXPECT_EQ(CurvePoints(p.Canvas, Red).size(), 3u);
}

} // namespace
