// The day profile and the heat map on the plot engine: the curve at the profile's values as
// steps or a line and broken where a quarter hour has no reading; the heat map's cells in the
// colours of its scale, blank cells white, cells above the top in the top colour, its legend;
// and the cell under a point.
#include "logic/ProfileChart.h"
#include "tests/support/PlotTestUtil.h"
#include "tests/support/TestUtil.h"

#include <QImage>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

namespace {

// Marks a quarter hour without a reading. NaN is unequal even to itself, so gaps have to be found
// with std::isnan, not with ==.
const double NaN = std::numeric_limits<double>::quiet_NaN();

// A month's profile: 0.5 kW, on working days 2.5 kW from 07:00 to 07:15, at the weekend
// 2 kW from 12:00 to 13:00; no reading at all from 02:00 to 02:15.
TDayProfile Profile() {
    TDayProfile p;
    p.Sensor = 1;
    p.From = EncodeDate(2024, 3, 1);
    p.To = EncodeDate(2024, 4, 1);
    p.Days = 31;
    for (auto& q : p.Profiles) q.fill(0.5);
    p.Profiles[pdWork][28] = 2.5;
    for (int i = 48; i < 52; ++i) p.Profiles[pdWeekend][size_t(i)] = 2.0;
    // March 2024 has 21 working days and 10 weekend days, so the mean over all days is 57.5 / 31,
    // about 1.85 kW.
    p.Profiles[pdAll][28] = 2.5 * 21 / 31 + 0.5 * 10 / 31;
    // Index 8 is 02:00, at four quarter hours an hour. The gap is cut last because fill(0.5) above
    // would overwrite it.
    for (auto& q : p.Profiles) q[8] = NaN;
    p.BaseLoad = 0.5;
    p.BaseLoadYear = 0.5 * 8760;
    return p;
}

TEST(ProfileChart, CurveFollowsTheChosenProfileAndBreaksWithoutReadings) {
    const TDayProfile p = Profile();
    for (const bool steps : {true, false})
        for (const TProfileDays days : {pdAll, pdWork, pdWeekend}) {
            TRecordedPlot rp;
            PlotDayProfile(rp.Plot, {&p, days, steps});
            // The curve is told apart from the rest of the drawing by its pen colour alone, so the
            // checks hold only while PlotDayProfile draws it in PaletteColor(4).
            const TColor red = PaletteColor(4);
            std::vector<TRecordingCanvas::TSegment> curve;
            for (const auto& s : rp.Canvas.Segments())
                if (s.Pen.Color == red) curve.push_back(s);
            // Takes an hour and a power through the plot's own scales to a whole pixel, which can
            // be compared with == to the recorded ends.
            const auto at = [&](double hour, double v) {
                int x = 0, y = 0;
                rp.Plot.CScale(rp.Plot.UserScale(4, hour), rp.Plot.UserScale(5, v), x, y);
                return TPoint{x, y};
            };
            const auto has = [&](TPoint a, TPoint b) {
                return std::any_of(curve.begin(), curve.end(), [&](const auto& s) {
                    return (s.From == a && s.To == b) || (s.From == b && s.To == a);
                });
            };
            const TQuarterProfile& q = p.Of(days);
            for (int i = 0; i < kQuartersPerDay; ++i) {
                const double v = q[size_t(i)];
                if (std::isnan(v)) continue;
                // False for quarter 95, the last, and for quarter 7, which is followed by the gap.
                // The range test comes first so that q[96] is not read.
                const bool next = i + 1 < kQuartersPerDay && !std::isnan(q[size_t(i + 1)]);
                // With steps, quarter 28 is a level piece from 7.0 to 7.25 hours. As a line it
                // joins the middles of neighbours, 7.125 to 7.375 hours; a quarter hour without a
                // successor has no such piece and passes.
                const bool drawn =
                    steps ? has(at(i / 4.0, v), at((i + 1) / 4.0, v))
                          : !next || has(at((i + 0.5) / 4.0, v),
                                         at((i + 1.5) / 4.0, q[size_t(next ? i + 1 : i)]));
                EXPECT_TRUE(drawn) << "quarter " << i << " of " << days;
            }
            // Nothing of the curve over the quarter hour without readings (02:00 to 02:15).
            const int gapFrom = at(2.0, 0).X, gapTo = at(2.25, 0).X;
            for (const auto& s : curve)
                EXPECT_FALSE(std::min(s.From.X, s.To.X) < gapTo - 1 &&
                             std::max(s.From.X, s.To.X) > gapFrom + 1)
                    << "segment over the gap, " << days << (steps ? " steps" : " line");
        }
}

TEST(ProfileChart, HoverNamesTheQuarterHourUnderThePoint) {
    const TDayProfile p = Profile();
    // Points are fractions of the chart's width. The day starts at 0.1 and is 0.88 wide, so the
    // middle of quarter 28 lies at about 0.361. 0.05 and 0.99 fall outside it and give an empty
    // tip.
    const struct {
        double x;
        TProfileDays days;
        const char* tip;
    } cases[] = {
        {0.05, pdAll, ""},
        {0.99, pdAll, ""},
        {0.1 + 0.88 * 28.5 / 96, pdWork, "Werktage (Mo–Fr), 07:00–07:15: 2,50 kW"},
        {0.1 + 0.88 * 8.5 / 96, pdAll, "Alle Tage, 02:00–02:15: keine Messwerte"},
        {0.1 + 0.88 * 95.5 / 96, pdWeekend, "Wochenende (Sa, So), 23:45–24:00: 0,50 kW"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DayProfileTip(p, c.days, DayProfileQuarterAt(c.x)), QString::fromUtf8(c.tip))
            << c.x;
}

TEST(ProfileChart, BaseLoadIsNamedOnTheChartAndBeneath) {
    const TDayProfile p = Profile();
    TRecordedPlot rp;
    PlotDayProfile(rp.Plot, {&p, pdAll, true});
    std::vector<QString> texts;
    for (const auto& t : rp.Canvas.Texts()) texts.push_back(t.Text);
    for (const char* want :
         {"Grundlast", "Alle Tage", "00:00", "12:00", "24:00", "Mittlere Leistung / kW"})
        EXPECT_NE(std::find(texts.begin(), texts.end(), QString::fromUtf8(want)), texts.end())
            << want;
    // The plot above shows all days and the sheet is asked for working days, so the heading has to
    // follow the chosen profile.
    const TChartSheet sheet = DayProfileSheet({&p, pdWork, true});
    ASSERT_FALSE(sheet.Lines.isEmpty());
    EXPECT_EQ(sheet.Lines.first(), BaseLoadText(p));
    EXPECT_EQ(sheet.Heading, QStringLiteral("Sensor 1 (Strom): Tagesprofil Werktage (Mo–Fr), "
                                            "März 2024"));
}

// Three days of quarter hours from 4 March: a ramp, a day with a single cell above the top,
// and a day at 1 kW with a gap.
THeatMap Map() {
    THeatMap m;
    m.Sensor = 1;
    m.From = EncodeDate(2024, 3, 4);
    m.To = m.From + 3;
    m.Days = 3;
    // Cells lie day after day, 96 to a day, so day d and row r are at d * 96 + r. Starting blank
    // leaves the second day empty but for its spike.
    m.Cells.assign(size_t(3 * 96), NaN);
    for (int r = 0; r < 96; ++r) {
        // The ramp ends at 95 / 48, about 1.98, so from row 92 on it too passes the top of 1.9.
        m.Cells[size_t(r)] = r / 48.0;
        m.Cells[size_t(2 * 96 + r)] = r >= 24 && r < 36 ? NaN : 1.0;
    }
    m.Cells[size_t(96 + 40)] = 7.0;
    m.Top = 1.9, m.Bottom = 0;
    return m;
}

TEST(ProfileChart, HeatMapCellsTakeTheScalesColoursAndGapsStayBlank) {
    const THeatMap m = Map();
    const QSize size(1000, 600);
    const QImage img = RenderChartSheetImage(size, HeatMapSheet({&m, -1, -1}));
    const TColorScale scale = HeatMapScale(m);
    EXPECT_EQ(scale.Low, 0);
    EXPECT_EQ(scale.High, 1.9);
    for (int day = 0; day < 3; ++day)
        for (int row = 0; row < 96; row += 5) {
            const QPointF c = HeatMapCellCentre(m, day, row);
            const double v = m.Value(day, row);
            // For a value above the top this asks the scale itself what to expect. That such a
            // cell takes the top colour is proven only by the spike below, compared with the
            // colour of 1.9.
            const TColor want = std::isnan(v) ? TColor(0xFFFFFF) : scale.Color(v);
            EXPECT_EQ(Pixel(img, int(c.x() * size.width()), int(c.y() * size.height())), want)
                << "day " << day << " row " << row;
        }
    const QPointF spike = HeatMapCellCentre(m, 1, 40);
    EXPECT_EQ(Pixel(img, int(spike.x() * size.width()), int(spike.y() * size.height())),
              scale.Color(1.9));
}

TEST(ProfileChart, HeatMapLegendIsNumberedInTheLocalesForm) {
    const THeatMap m = Map();
    TRecordedPlot rp;
    PlotHeatMap(rp.Plot, {&m, -1, -1});
    std::vector<QString> texts;
    for (const auto& t : rp.Canvas.Texts()) texts.push_back(t.Text);
    for (const char* want : {"0,0", "0,5", "1,0", "1,5", "kW", "00:00", "06:00", "21:00", "24:00",
                             "4", "5", "6", "Uhrzeit"})
        EXPECT_NE(std::find(texts.begin(), texts.end(), QString::fromUtf8(want)), texts.end())
            << want;
    // The scale ends at 1.9, so a mark for 2,0 would lie beyond the legend.
    EXPECT_EQ(std::find(texts.begin(), texts.end(), QStringLiteral("2,0")), texts.end());
    // No readings at all: no cells, no legend, and it says so.
    THeatMap empty = m;
    std::fill(empty.Cells.begin(), empty.Cells.end(), NaN);
    empty.Top = empty.Bottom = NaN;
    TRecordedPlot none;
    PlotHeatMap(none.Plot, {&empty, -1, -1});
    bool said = false;
    for (const auto& r : none.Canvas.Records()) {
        EXPECT_NE(r.Kind, TCanvasRecord::rkImage);
        said |= r.Kind == TCanvasRecord::rkText && r.Text == QStringLiteral("keine Daten");
    }
    EXPECT_TRUE(said);
}

TEST(ProfileChart, CellUnderAPoint) {
    const THeatMap m = Map();
    struct Case {
        int day, row;
    } cells[] = {{0, 0}, {2, 95}, {1, 48}, {0, 95}, {2, 0}};
    for (const Case& c : cells) {
        const QPointF p = HeatMapCellCentre(m, c.day, c.row);
        // Both start at -1, which no cell has, so a call that returns true without setting them
        // fails.
        int day = -1, row = -1;
        ASSERT_TRUE(HeatMapCellAt(m, p.x(), p.y(), day, row)) << c.day << "," << c.row;
        EXPECT_EQ(day, c.day);
        EXPECT_EQ(row, c.row);
    }
    int day = 0, row = 0;
    for (const QPointF p :
         {QPointF(0.02, 0.5), QPointF(0.95, 0.5), QPointF(0.5, 0.02), QPointF(0.5, 0.95)})
        EXPECT_FALSE(HeatMapCellAt(m, p.x(), p.y(), day, row)) << p.x() << "," << p.y();
    // Day 1 counts from 4 March and gives the 5th; row 40 is 40 * 15 minutes, 10:00. Row 30 below
    // lies in the gap of rows 24 to 35.
    EXPECT_EQ(HeatMapCellTip(m, 1, 40), QStringLiteral("Di 05.03.2024, 10:00–10:15: 7,00 kW"));
    EXPECT_EQ(HeatMapCellTip(m, 2, 30),
              QStringLiteral("Mi 06.03.2024, 07:30–07:45: keine Messwerte"));
}

} // namespace
