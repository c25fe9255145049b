// The time scale, the time steps and the time axis with its labels.
#include "platform/DateFormat.h"
#include "tests/support/PlotTestUtil.h"
#include "tests/support/TestUtil.h"

#include <cmath>
#include <gtest/gtest.h>
#include <set>

namespace {

constexpr double Hour = 1.0 / 24, Minute = Hour / 60, Second = Minute / 60;

TEST(PlotTime, StepsByLengthOfTheInterval) {
    struct Case {
        double span, coarse, fine;
    } cases[] = {
        // Half a second is added to the interval, so an interval of exactly 51, 10, 5, 2 or 1 days
        // lies in the next longer row.
        {112, 20, 2},
        {51, 20, 2},
        {50, 10, 1},
        {30, 10, 0.5},
        {21, 10, 0.5},
        {20.9, 5, 0.5},
        {20, 5, 0.5},
        {19.9, 5, 0.25},
        {11, 2, 0.25},
        {10, 2, 0.25},
        {9.9, 1, 2 * Hour},
        {5, 1, 2 * Hour},
        {4.9, 12 * Hour, Hour},
        {2, 12 * Hour, Hour},
        {1.9, 6 * Hour, 30 * Minute},
        {1, 6 * Hour, 30 * Minute},
        {0.75, 3 * Hour, 15 * Minute},
        {7 * Hour, Hour, 5 * Minute},
        {4 * Hour, 30 * Minute, 2 * Minute},
        {90 * Minute, 15 * Minute, Minute},
        {45 * Minute, 5 * Minute, 30 * Second},
        {20 * Minute, 2 * Minute, 15 * Second},
        {10 * Minute, Minute, 5 * Second},
        {3 * Minute, 30 * Second, 2 * Second},
        {90 * Second, 15 * Second, Second},
        // One minute or less: whole seconds, then parts of a second.
        {40 * Second, 10 * Second, 2 * Second},
        {15 * Second, 5 * Second, Second},
        {3 * Second, Second, Second / 5},
        {-3, 3 * Hour, 15 * Minute}, // a negative span counts as one day (not above it)
    };
    const double start = EncodeDateTime(2026, 3, 2, 0, 0);
    for (const Case& c : cases) {
        TDateTime grob, fein;
        double zwg, zwf;
        int ifein;
        TPlot::TimeGrid(start, start + c.span, grob, zwg, fein, zwf, ifein);
        EXPECT_NEAR(zwg, c.coarse, 1e-9) << c.span;
        EXPECT_NEAR(std::fabs(zwf), c.fine, 1e-9) << c.span;
    }
}

TEST(PlotTime, FirstTicksAndTheirCount) {
    TDateTime grob, fein;
    double zwg, zwf;
    int ifein;
    const TDateTime a = EncodeDateTime(2026, 3, 2, 10, 17);
    TPlot::TimeGrid(a, a + 1, grob, zwg, fein, zwf, ifein);
    EXPECT_NEAR(grob, EncodeDateTime(2026, 3, 2, 12, 0), 1e-9);
    EXPECT_NEAR(fein, EncodeDateTime(2026, 3, 2, 10, 30), 1e-9);
    EXPECT_NEAR(fein + ifein * zwf, EncodeDateTime(2026, 3, 3, 10, 0), 1e-9);
    // An end on a full hour with 5-minute steps gets no fine tick of its own, and a tick
    // half a second before the start still counts.
    const TDateTime b = EncodeDateTime(2026, 3, 2, 8, 0) - 0.4 * Second;
    TPlot::TimeGrid(b, b + 7 * Hour + 0.4 * Second, grob, zwg, fein, zwf, ifein);
    EXPECT_NEAR(fein, EncodeDateTime(2026, 3, 2, 8, 0), 1e-9);
    EXPECT_NEAR(fein + ifein * zwf, EncodeDateTime(2026, 3, 2, 14, 55), 1e-9);
}

TEST(PlotTime, DefTimeScaleMapsOntoTheUserField) {
    TPlot plot;
    plot.DefUserField(1, 1.0, 9.8, 1.3, 9.5);
    const TDateTime a = EncodeDateTime(2026, 3, 2, 6, 0);
    plot.DefTimeScale(a, a + 1);
    EXPECT_NEAR(plot.TimeScale(a), 1.0, 1e-9);
    EXPECT_NEAR(plot.TimeScale(a + 0.5), 5.4, 1e-9);
    EXPECT_NEAR(plot.InvTimeScale(9.8), a + 1, 1e-9);
    plot.DefTimeScale(a, a); // an empty interval lasts one hour
    EXPECT_NEAR(plot.Tsc.scend, a + Hour, 1e-12);
    EXPECT_NEAR(plot.TimeScale(a + Hour), 9.8, 1e-9);
    plot.DefTimeScale(a, a - 1);
    EXPECT_NEAR(plot.Tsc.scend, a + Hour, 1e-12);
}

// Vertical segments of the axis at the given half length around y = 1.3 (logical 130).
std::vector<int> TickXs(TRecordingCanvas& cv, int half) {
    std::vector<int> xs;
    for (const auto& s : cv.Segments())
        if (s.From.X == s.To.X && std::min(s.From.Y, s.To.Y) == 130 - half &&
            std::max(s.From.Y, s.To.Y) == 130 + half)
            xs.push_back(s.From.X);
    std::sort(xs.begin(), xs.end());
    xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
    return xs;
}

struct TimeAxisFixture {
    TRecordedPlot rp;
    double grid = 0;
    void Draw(TDateTime a, TDateTime e, TAxisStyles style) {
        rp.Plot.DefUserField(1, 1.0, 9.8, 1.3, 9.5);
        rp.Plot.DefTimeScale(a, e);
        rp.Plot.TimeAxis(1.3, style, clBlack, grid);
    }
    int X(TDateTime t) { return int(std::nearbyint(rp.Plot.TimeScale(t) * 100)); }
};

TEST(PlotTime, OneDayFromAQuarterPastTen) {
    TimeAxisFixture f;
    const TDateTime a = EncodeDateTime(2026, 3, 2, 10, 17);
    f.rp.Plot.SetTextHeight(0.25);
    f.Draw(a, a + 1, {asGrid, asBottom, asWeekday});
    EXPECT_NEAR(f.grid, 0.25, 1e-12);
    EXPECT_FLOAT_EQ(f.rp.Plot.TextHgt, 0.25f); // put back

    std::vector<int> coarse;
    for (int h : {12, 18, 24, 30})
        coarse.push_back(f.X(EncodeDateTime(2026, 3, 2, 0, 0) + h * Hour));
    EXPECT_EQ(TickXs(f.rp.Canvas, 17), coarse);
    std::vector<int> fine;
    for (int k = 1; k <= 48; ++k) { // 10:30 .. 10:00 next day, without the coarse ones
        const TDateTime t = EncodeDateTime(2026, 3, 2, 10, 0) + k * 30 * Minute;
        if (k % 12 != 4) fine.push_back(f.X(t));
    }
    EXPECT_EQ(TickXs(f.rp.Canvas, 8), fine);
    int grids = 0;
    for (const auto& s : f.rp.Canvas.Segments())
        if (s.From.X == s.To.X && s.From.Y == 950 && s.To.Y == 130) ++grids;
    EXPECT_EQ(grids, 4);

    const auto texts = f.rp.Canvas.Texts();
    std::vector<QString> labels;
    for (const auto& t : texts) labels.push_back(t.Text);
    const std::vector<QString> expected = {
        QStringLiteral("12:00"), QStringLiteral("02.03.26 (Mo)"), QStringLiteral("18:00"),
        QStringLiteral("00:00"), QStringLiteral("03.03.26 (Di)"), QStringLiteral("06:00")};
    EXPECT_EQ(labels, expected);
    // Centred under their ticks, hanging below the axis; dates one line lower.
    EXPECT_NEAR(texts[0].Points[0].X + texts[0].TextWidth / 2.0, coarse[0], 1.5);
    EXPECT_NEAR(texts[0].Points[0].Y, (1.3 - 0.25 + 0.1 * 0.36) * 100, 1);
    EXPECT_NEAR(texts[1].Points[0].Y, (1.3 - 0.25 - 1.2 * 0.4 + 0.1 * 0.36) * 100, 1);
    EXPECT_NEAR(texts[4].Points[0].X + texts[4].TextWidth / 2.0, coarse[2], 1.5);
    EXPECT_EQ(texts[0].Font.Height, -40);
}

TEST(PlotTime, ThirtyDaysFromMidnight) {
    TimeAxisFixture f;
    const TDateTime a = EncodeDate(2026, 1, 1); // day 46023
    f.Draw(a, a + 30, {asGrid, asWeekday});
    EXPECT_EQ(f.grid, 10);
    EXPECT_EQ(TickXs(f.rp.Canvas, 17), (std::vector<int>{f.X(46030), f.X(46040), f.X(46050)}));
    EXPECT_EQ(TickXs(f.rp.Canvas, 8).size(), 60u - 3u); // every 12 hours from the start
    std::vector<QString> labels;
    for (const auto& t : f.rp.Canvas.Texts()) labels.push_back(t.Text);
    EXPECT_EQ(labels, (std::vector<QString>{QStringLiteral("08.01.26 (Do)"),
                                            QStringLiteral("18.01.26 (So)"),
                                            QStringLiteral("28.01.26 (Mi)")}));
}

TEST(PlotTime, DateLabelsNeverRunIntoEachOther) {
    // On the power chart's paint box at the design size: a first coarse tick shortly before a
    // midnight would put its date onto the midnight's, so it gives way; with room both stay.
    struct Case {
        TDateTime from, span;
        int dates;
    } cases[] = {
        {EncodeDateTime(2024, 3, 9, 9, 0), 4.9, 5},         // 12:00 gives way to 10.03 .. 14.03
        {EncodeDateTime(2024, 3, 9, 22, 10), 8 * Hour, 1},  // 23:00 gives way to 10.03
        {EncodeDateTime(2024, 3, 9, 14, 45), 10 * Hour, 2}, // 15:00 and the midnight
        {EncodeDateTime(2026, 3, 2, 10, 17), 1, 2},         // 12:00 and the midnight
    };
    for (const Case& c : cases) {
        TRecordedPlot rp;
        rp.Plot.SetScreenWindow(shNoMargin, {786, 379});
        rp.Plot.SetTextHeight(0.25);
        rp.Plot.DefUserField(1, 1.0, 9.8, 1.3, 9.5);
        rp.Plot.DefTimeScale(c.from, c.from + c.span);
        double grid = 0;
        rp.Plot.TimeAxis(1.3, {asGrid, asBottom, asWeekday}, clBlack, grid);
        std::vector<std::pair<int, int>> dates; // left and right end of each date label
        for (const auto& t : rp.Canvas.Texts())
            if (t.Text.contains(QLatin1Char('(')))
                dates.push_back({t.Points[0].X, t.Points[0].X + t.TextWidth});
        EXPECT_EQ(int(dates.size()), c.dates) << c.from;
        for (size_t i = 1; i < dates.size(); ++i)
            EXPECT_LT(dates[i - 1].second, dates[i].first) << c.from;
    }
}

TEST(PlotTime, ShortIntervalsAndTheirLabels) {
    struct Case {
        TDateTime span;
        QString first;
    } cases[] = {
        {3 * Minute, QStringLiteral("10:17")}, // 30-second steps read as minutes
        {40 * Second, QStringLiteral("10:17:10")},
        {6 * Hour + Minute, QStringLiteral("11:00")},
    };
    for (const Case& c : cases) {
        TimeAxisFixture f;
        f.Draw(EncodeDateTime(2026, 3, 2, 10, 17, 2),
               EncodeDateTime(2026, 3, 2, 10, 17, 2) + c.span, {});
        const auto texts = f.rp.Canvas.Texts();
        ASSERT_GE(texts.size(), 2u);
        EXPECT_EQ(texts[0].Text, c.first);
        EXPECT_EQ(texts[1].Text, QStringLiteral("02.03.26")); // the first coarse tick only
    }
}

TEST(PlotTime, LabelAtTheRightEdgeIsShiftedLeft) {
    TRecordedPlot rp;
    TPlot& plot = rp.Plot;
    plot.SetTextHeight(0.4);
    const TDateTime d = EncodeDate(2026, 3, 2);
    plot.PlotDate(9.9, 1, d, true, 6, clBlack);
    plot.PlotDate(5.0, 1, d, false, 6, clBlack);
    EXPECT_FALSE(plot.PlotTime(5.0, 1, d, 1, 6, clBlack)); // a day step has no time
    const auto t = rp.Canvas.Texts();
    ASSERT_EQ(t.size(), 2u);
    EXPECT_NEAR(t[0].Points[0].X + t[0].TextWidth, 1000, 1);
    EXPECT_NEAR(t[1].Points[0].X + t[1].TextWidth / 2.0, 500, 1);
}

} // namespace
