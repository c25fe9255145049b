// Numbered axes on linear and logarithmic scales, the step proposals and the number texts.
#include "tests/support/PlotTestUtil.h"
#include "tests/support/TestUtil.h"

#include "platform/FormatSettings.h"

#include <QLocale>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <map>

namespace {

// Ticks across an axis: segments perpendicular to it, centred on the axis line, by their
// half length (logical units), each with its position along the axis.
std::map<int, std::vector<int>> Ticks(TRecordingCanvas& cv, bool vertical, int axisAt) {
    std::map<int, std::vector<int>> byHalf;
    for (const auto& s : cv.Segments()) {
        // Comparing the sum of both ends with twice the axis position tests the centring without a
        // division. A tick from 83 to 117 on an axis at 100 sums to 200 and is kept under half
        // length 17; a grid line from 100 to 980 sums to 1080 and is dropped.
        if (vertical && s.From.Y == s.To.Y && s.From.X + s.To.X == 2 * axisAt && s.From.X != s.To.X)
            byHalf[std::abs(s.To.X - s.From.X) / 2].push_back(s.From.Y);
        if (!vertical && s.From.X == s.To.X && s.From.Y + s.To.Y == 2 * axisAt &&
            s.From.Y != s.To.Y)
            byHalf[std::abs(s.To.Y - s.From.Y) / 2].push_back(s.From.X);
    }
    // Sorted, so that tests can index the ticks from the low end, whatever order they were drawn
    // in.
    for (auto& [half, v] : byHalf) std::sort(v.begin(), v.end());
    return byHalf;
}

std::vector<QString> Labels(TRecordingCanvas& cv) {
    std::vector<QString> texts;
    for (const auto& t : cv.Texts()) texts.push_back(t.Text);
    return texts;
}

// rp must stay declared before plot, because members are initialised in that order and plot refers
// into it. At 100 logical units per plot unit, the field set here spans 100 to 980 across and 130
// to 950 upwards.
struct AxisFixture {
    TRecordedPlot rp;
    TPlot& plot = rp.Plot;
    AxisFixture() { plot.DefUserField(1, 1.0, 9.8, 1.3, 9.5); }
    // Serves horizontal scales too, where the result is an X position. On a vertical scale from 0
    // to 1, the value 0.2 gives 1.3 + 0.2 * 8.2 = 2.94, hence 294.
    int Y(int v, double value) { return int(std::nearbyint(plot.UserScale(v, value) * 100)); }
};

// A step of 0.2 split into 10 makes minor steps of 0.02, so 0 to 1 holds 50 steps and 51 ticks, 6
// of them major.
TEST(PlotAxis, LinearZeroToOne) {
    AxisFixture f;
    f.plot.DefUserScale(5, {stLin, stVert}, 0, 1);
    const double grob = f.plot.GetGrid(5);
    EXPECT_DOUBLE_EQ(grob, 0.2);
    // Differs from the width 2 expected on the segments, so that the later check can tell a
    // restored pen from one left as the axis set it.
    f.rp.Canvas.Pen.Width = 1;
    f.plot.Axis(5, 1.0, grob, 10, {asGrid, asLeft}, 0);
    auto ticks = Ticks(f.rp.Canvas, true, 100);
    ASSERT_EQ(ticks[17].size(), 6u);
    ASSERT_EQ(ticks[8].size(), 45u); // 51 ticks in all
    for (int i = 0; i <= 5; ++i) EXPECT_EQ(ticks[17][i], f.Y(5, 0.2 * i));
    EXPECT_EQ(ticks[8][0], f.Y(5, 0.02));
    EXPECT_EQ(Labels(f.rp.Canvas),
              (testutil::TTexts{"0,00", "0,20", "0,40", "0,60", "0,80", "1,0"}));
    // Grid lines across the user field, the axis line last, all 2 logical units wide.
    int grid = 0;
    for (const auto& s : f.rp.Canvas.Segments()) {
        EXPECT_EQ(s.Pen.Width, 2);
        if (s.From.X == 100 && s.To.X == 980) ++grid;
    }
    EXPECT_EQ(grid, 6);
    const auto last = f.rp.Canvas.Segments().back();
    EXPECT_EQ(last.From, (TPoint{100, 950}));
    EXPECT_EQ(last.To, (TPoint{100, 130}));
    EXPECT_EQ(f.rp.Canvas.Pen.Width, 1); // put back
    // Labels left of the axis, right-aligned and centred on their tick.
    const auto t = f.rp.Canvas.Texts();
    EXPECT_NEAR(t[5].Points[0].X + t[5].TextWidth, 75, 1);
    // The text point lies 0.55 of the text height of 0.36 above the tick: 950 + 19.8.
    EXPECT_NEAR(t[5].Points[0].Y, f.Y(5, 1.0) + 0.55 * 0.36 * 100, 1);
    EXPECT_EQ(t[1].Points[0].X, 0); // wider than the margin: held on the sheet's edge
}

TEST(PlotAxis, PrefixLabelsWithoutZero) {
    AxisFixture f;
    f.plot.DefUserScale(5, {stLin, stVert}, 0, 1000);
    EXPECT_EQ(f.plot.GetGrid(5), 200);
    // asNoZero takes away only the label of the zero. Its tick stays, which leaves 6 major ticks
    // but 5 labels.
    f.plot.Axis(5, 1.0, 200, 10, {asPrefix, asNoZero}, 0);
    auto ticks = Ticks(f.rp.Canvas, true, 100);
    EXPECT_EQ(ticks[17].size(), 6u);
    EXPECT_EQ(ticks[17][0], f.Y(5, 0));
    EXPECT_EQ(Labels(f.rp.Canvas), (testutil::TTexts{"200", "400", "600", "800", "1,0k"}));
}

// The labels use the locale's decimal separator, as the value fields beside the chart do.
TEST(PlotAxis, LabelsFollowTheLocalesDecimalSeparator) {
    const struct {
        QLocale locale;
        const char *prefix, *plain;
    } cases[] = {{QLocale(QLocale::German, QLocale::Germany), "1,0k", "0,80"},
                 {QLocale::c(), "1.0k", "0.80"},
                 {QLocale(QLocale::English, QLocale::UnitedStates), "1.0k", "0.80"}};
    for (const auto& c : cases) {
        SetFormatSettings(FormatSettingsFromLocale(c.locale));
        AxisFixture f;
        f.plot.DefUserScale(5, {stLin, stVert}, 0, 1000);
        f.plot.Axis(5, 1.0, 200, 10, {asPrefix, asNoZero}, 0);
        EXPECT_EQ(Labels(f.rp.Canvas).back(), QString::fromLatin1(c.prefix));
        AxisFixture g;
        g.plot.DefUserScale(5, {stLin, stVert}, 0, 1);
        g.plot.Axis(5, 1.0, 0.2, 10, {asFixed}, 0);
        const std::vector<QString> labels = Labels(g.rp.Canvas);
        EXPECT_NE(std::find(labels.begin(), labels.end(), QString::fromLatin1(c.plain)),
                  labels.end())
            << c.plain;
        EXPECT_EQ(FloatToPlotStr(1500, 0), QString::fromUtf8("1") +
                                               FormatSettings().DecimalSeparator +
                                               QString::fromUtf8("5·10^3_"));
    }
    // The format settings are global and other tests here expect a decimal comma, so they must be
    // put back. The checks in the loop are EXPECTs, which do not leave the test when they fail, so
    // this line is still reached.
    SetFormatSettings(GermanFormatSettings());
}

TEST(PlotAxis, MultiplesFallingShortStillCountAsMajor) {
    // A third of 0.2 as the minor step: 3 * (0.2 / 3) falls a hair short of 0.2.
    AxisFixture f;
    // From 0 to 0.6 there are 10 ticks, with 0, 0.2, 0.4 and 0.6 as the major ones. An exact
    // comparison with the multiples of 0.2 would count some of these as minor.
    f.plot.DefUserScale(1, {stLin}, 0, 0.6);
    f.plot.Axis(1, 1.3, 0.2, 3, {asNoText}, 0);
    auto ticks = Ticks(f.rp.Canvas, false, 130);
    EXPECT_EQ(ticks[17].size(), 4u);
    EXPECT_EQ(ticks[8].size(), 6u);
    EXPECT_TRUE(f.rp.Canvas.Texts().empty());
}

// Stepping from -0.3 by 0.1 in floating point can miss zero by a tiny remainder, which would be
// written as a power of ten. Label 3 is the zero, after -0.3, -0.2 and -0.1, and the search for ^
// shows that no label fell into that form.
TEST(PlotAxis, TinyValuesAtZeroAreWrittenAsZero) {
    AxisFixture f;
    f.plot.DefUserScale(5, {stLin, stVert}, -0.3, 0.3);
    f.plot.Axis(5, 1.0, 0.1, 5, {}, 0);
    const auto labels = Labels(f.rp.Canvas);
    ASSERT_EQ(labels.size(), 7u);
    EXPECT_EQ(labels[3], QStringLiteral("0,00"));
    for (const QString& l : labels) EXPECT_FALSE(l.contains(QLatin1Char('^'))) << l.toStdString();
}

TEST(PlotAxis, LogarithmicOneToThousand) {
    AxisFixture f;
    f.plot.DefUserScale(2, {stLog}, 1, 1000);
    // With both steps given as 0 the axis chooses its own division. Over three decades that is 5
    // major and 33 minor ticks; the ends 1 and 1000 get none.
    f.plot.Axis(2, 1.3, 0, 0, {asGrid}, 0);
    auto ticks = Ticks(f.rp.Canvas, false, 130);
    std::vector<int> majors, minors;
    for (double m : {5, 10, 50, 100, 500}) majors.push_back(f.Y(2, m));
    for (double p : {1, 10, 100})
        for (double m : {1.5, 2.0, 2.5, 3.0, 3.5, 4.0, 4.5, 6.0, 7.0, 8.0, 9.0})
            minors.push_back(f.Y(2, m * p));
    std::sort(minors.begin(), minors.end());
    EXPECT_EQ(ticks[17], majors);
    EXPECT_EQ(ticks[8], minors);
    EXPECT_EQ(Labels(f.rp.Canvas), (testutil::TTexts{"5", "10", "50", "100", "500"}));
    // The axis line runs through from the left end to the right end of the field.
    int minX = 1000, maxX = 0;
    // Takes the outermost ends of whatever lies along Y 130, so the check holds even if the line
    // is drawn in several pieces. Ticks and grid lines are vertical here and do not match.
    for (const auto& s : f.rp.Canvas.Segments())
        if (s.From.Y == 130 && s.To.Y == 130)
            minX = std::min({minX, s.From.X, s.To.X}), maxX = std::max({maxX, s.From.X, s.To.X});
    EXPECT_EQ(minX, 100);
    EXPECT_EQ(maxX, 980);
}

// This is less than one decade, so the division is finer than from 1 to 1000. Equal steps shrink
// upwards: 12 to 14 takes about 0.79 plot units, 46 to 48 only about 0.22. The expected minor
// ticks accordingly thin out from 34 on, and the labels after 32.
TEST(PlotAxis, LogarithmicTenToFifty) {
    AxisFixture f;
    f.plot.DefUserScale(3, {stLog, stVert}, 10, 50);
    f.plot.Axis(3, 1.0, 0, 0, {asRight}, 0);
    auto ticks = Ticks(f.rp.Canvas, true, 100);
    std::vector<int> majors, minors;
    for (int v = 12; v <= 48; v += 2) majors.push_back(f.Y(3, v));
    // Multiples of 0.5 are exact in binary, so fmod gives a true zero for the even numbers, which
    // are major ticks and must be left out.
    for (double v = 10.5; v < 34; v += 0.5)
        if (std::fmod(v, 2.0) != 0) minors.push_back(f.Y(3, v));
    for (int v = 35; v <= 49; v += 2) minors.push_back(f.Y(3, v));
    std::sort(minors.begin(), minors.end());
    EXPECT_EQ(ticks[17], majors);
    EXPECT_EQ(ticks[8], minors);
    std::vector<QString> expected;
    for (int v = 12; v <= 32; v += 2) expected.push_back(QString::number(v));
    expected.push_back(QStringLiteral("40"));
    EXPECT_EQ(Labels(f.rp.Canvas), expected);
    // Right of the axis, left-aligned.
    EXPECT_NEAR(f.rp.Canvas.Texts()[0].Points[0].X, 125, 1);
}

TEST(PlotAxis, LabelSidesAndRotation) {
    struct Case {
        TScaleTypes scale;
        TAxisStyles style;
        int escapement;
        double fx, fy; // the alignment code's factors
        double dx, dy; // label point from the tick on the axis, plot units
    } cases[] = {
        {{stVert}, {asLeft}, 0, 1, 0.55, -0.25, 0},
        {{stVert}, {asRight}, 0, 0, 0.55, 0.25, 0},
        {{stVert}, {asRotate, asLeft}, -900, 0.5, 1, -0.25, 0},
        {{stVert}, {asRotate, asRight}, -900, 0.5, 0.1, 0.25, 0},
        {{}, {asBottom, asRotate}, 0, 0.5, 0.1, 0, -0.25},
        {{}, {asTop}, 0, 0.5, 1, 0, 0.25},
    };
    for (const Case& c : cases) {
        AxisFixture f;
        f.plot.DefUserScale(1, c.scale, 0, 10);
        f.plot.Axis(1, 5, 5, 5, c.style, 0);
        // Of the labels 0, 5 and 10 the middle one is checked, as it lies well away from the
        // sheet's edges. Its tick is at 5.4 plot units in both directions: 1.0 + 4.4 across and
        // 1.3 + 4.1 upwards.
        const auto t = f.rp.Canvas.Texts();
        ASSERT_EQ(t.size(), 3u);
        const bool vert = c.scale.Contains(stVert);
        const double tick = f.plot.UserScale(1, 5);
        const double px = (vert ? 5 : tick) + c.dx, py = (vert ? tick : 5) + c.dy;
        const double W = t[1].TextWidth / 100.0, H = 0.36;
        // Sine and cosine of the text direction. The start of the text is the label point moved
        // back by fx of the width along the text and by fy of the height across it. For the level
        // label right of a vertical axis this gives X 525 and Y 540 + 19.8.
        const double s = c.escapement ? 1 : 0, co = c.escapement ? 0 : 1;
        EXPECT_EQ(t[1].Font.Escapement, c.escapement);
        EXPECT_NEAR(t[1].Points[0].X, (px - c.fx * W * co - c.fy * H * s) * 100, 1.5);
        EXPECT_NEAR(t[1].Points[0].Y, (py - c.fx * W * s + c.fy * H * co) * 100, 1.5);
        EXPECT_EQ(f.plot.TextAngle, 0); // put back
    }
}

TEST(PlotAxis, StateIsPutBackAndBadScalesDrawLittle) {
    AxisFixture f;
    f.plot.SetTextHeight(0.3);
    f.plot.SetTextStyle(2);
    f.plot.SetTextDir(30);
    f.plot.SetColor(4);
    f.plot.DefUserScale(1, {}, 0, 10);
    f.plot.Axis(1, 5, 2, 2, {asRotate}, 1);
    EXPECT_FLOAT_EQ(f.plot.TextHgt, 0.3f);
    EXPECT_EQ(f.plot.TextStyle, fsBold);
    EXPECT_FLOAT_EQ(f.plot.TextAngle, 30);
    EXPECT_EQ(f.plot.PenColor(), clRed);
    EXPECT_EQ(f.rp.Canvas.Font.Height(), -40); // the canvas font is not put back
    EXPECT_EQ(f.rp.Canvas.Texts()[0].FontColor, PaletteColor(1));

    // Emptied so that the counts below cover only the calls that follow. Scale 9 does not exist
    // and gets nothing at all, not even the axis line that a scale with unusable bounds still
    // gets.
    f.rp.Canvas.Clear();
    f.plot.Axis(9, 5, 2, 2, {}, 0);
    EXPECT_TRUE(f.rp.Canvas.Records().empty());
    f.plot.DefUserScale(1, {}, 10, 0); // reversed: the axis line only
    f.plot.Axis(1, 5, 2, 2, {}, 0);
    f.plot.DefUserScale(2, {stLog}, -1, 10); // not positive: the axis line only
    f.plot.Axis(2, 5, 0, 0, {}, 0);
    EXPECT_EQ(f.rp.Canvas.Segments().size(), 2u);
    EXPECT_TRUE(f.rp.Canvas.Texts().empty());
}

TEST(PlotAxis, GridProposals) {
    const std::pair<double, double> grids[] = {{1, 0.2}, {3, 1},  {10, 2},  {11, 2},
                                               {12, 5},  {20, 5}, {50, 10}, {100, 20}};
    TPlot plot;
    for (auto [range, grid] : grids) {
        plot.DefUserScale(1, {}, 0, range);
        EXPECT_DOUBLE_EQ(plot.GetGrid(1), grid) << range;
    }
    plot.DefUserScale(1, {}, 3, 3);
    EXPECT_EQ(plot.GetGrid(1), 1);
    // Set by hand, so that one unit of value is one plot unit whatever the bounds are. The second
    // argument then makes the step coarser: 0.6 gives 2, 1 gives 5 and 2 gives 10.
    plot.Xsc[1].scfak = 1;
    EXPECT_EQ(plot.GetFGrid(1, 1), 5); // 12.5 half minor ticks
    EXPECT_EQ(plot.GetFGrid(1, 0.6), 2);
    EXPECT_EQ(plot.GetFGrid(1, 2), 10);
}

TEST(PlotNumbers, LabelAndFixedTexts) {
    EXPECT_EQ(FloatToPlotStr(1500, 0), QString::fromUtf8("1,5·10^3_"));
    EXPECT_EQ(FloatToPlotStr(0.000047, 3), QString::fromUtf8("47,0·10^-6_"));
    EXPECT_EQ(FloatToPlotStr(2, 0), QStringLiteral("2"));
    EXPECT_EQ(FloatToPlotStr(-1500, 0), QString::fromUtf8("-1,5·10^3_"));

    // The cases include the odd digit counts: 0 still writes one digit and 103 gives what 3 would.
    // A number too large for its digits changes to the E form, as 1234 does with 2. Halves go to
    // the even neighbour, 2.5 to 2 and -3.5 to -4.
    const struct {
        int n;
        double x;
        const char* text;
    } digits[] = {{3, 0.05, "0,050"}, {3, 0.0005, "5,00E-4"}, {5, 123.4, "123,40"},
                  {1, 2.5, "2"},      {1, -3.5, "-4"},        {0, 0.26, "0,3"},
                  {103, 1.5, "1,50"}, {3, 0, "0,00"},         {2, 1234, "1,2E3"}};
    for (const auto& c : digits)
        EXPECT_EQ(FloatToStrDigits(c.n, QLatin1Char(','), c.x), QString::fromUtf8(c.text))
            << c.n << " " << c.x;
    EXPECT_EQ(FloatToStrDigits(3, QChar(), 0.05), QStringLiteral("0,050")); // German settings
}

TEST(PlotNumbers, ANumbAndZNumb) {
    // A negative n rounds before the separator, -2 to whole hundreds. Halves go away from zero
    // here, -1250 to -1300 and 12.5 to 13, unlike in FloatToStrDigits. With 4 decimals the last
    // number would be 123456,7890, which is eleven characters, so its final zero is lost.
    const struct {
        double x;
        int n;
        const char* a;
        const char* z;
    } cases[] = {
        {1234.567, -2, "1200", "1 200"},
        {-1250, -2, "-1300", "-1 300"},
        {1234.567, 2, "1234,57", "1 234,57"},
        {1234567, 0, "1234567", "1 234 567"},
        {123456, 0, "123456", " 123 456"},
        {12.5, 0, "13", "13"},
        {123456.789, 4, "123456,789", " 123 456,789"}, // cut to ten characters
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ANumb(c.x, c.n), QString::fromUtf8(c.a)) << c.x;
        EXPECT_EQ(ZNumb(c.x, c.n), QString::fromUtf8(c.z)) << c.x;
    }
}

// In the last case both the range and the step are finite, but their quotient of 1e600 overflows
// to infinity. An axis that simply stepped through any of these scales would not come to an end.
TEST(PlotAxis, ScalesWithoutBoundsGetTheirLineOnly) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        double from, to, grob;
        bool timeLabels; // a time scale of no length becomes one hour long
    } cases[] = {{0, inf, 0, false},
                 {0, nan, 0, true},
                 {nan, nan, 0, false},
                 {-inf, inf, 0, false},
                 {0, 1e300, 1e-300, false}};
    for (const Case& c : cases) {
        AxisFixture f;
        f.plot.DefUserScale(5, {stLin, stVert}, c.from, c.to);
        const double grob = c.grob != 0 ? c.grob : f.plot.GetGrid(5);
        f.plot.Axis(5, 1.0, grob, 10, {asGrid, asLeft}, 0);
        EXPECT_TRUE(Labels(f.rp.Canvas).empty()) << c.to;
        const auto segs = f.rp.Canvas.Segments();
        ASSERT_EQ(segs.size(), 1u) << c.to; // the axis line
        EXPECT_EQ(segs[0].From, (TPoint{100, 950}));
        EXPECT_EQ(segs[0].To, (TPoint{100, 130}));

        // A separate plot keeps the time axis labels apart from the linear ones. Only the range
        // from 0 to NaN is expected to have any.
        TRecordedPlot t;
        t.Plot.DefUserField(1, 1.0, 9.8, 1.3, 9.5);
        t.Plot.DefTimeScale(c.from, c.to);
        double grid = 0;
        t.Plot.TimeAxis(1.3, {asGrid, asWeekday}, clBlack, grid);
        EXPECT_EQ(Labels(t.Canvas).empty(), !c.timeLabels) << c.to;
    }
}

} // namespace
