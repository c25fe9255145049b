// Costs against figures worked out by hand: price changes, the low rate over midnight, gas in
// kWh, the Grundpreis of days with readings, days before the first period, a sensor's own
// tariff; and the cents they are shown in.
#include "logic/CostReport.h"
#include "logic/Costs.h"
#include "tests/support/MonthData.h"

#include <gtest/gtest.h>

using testdata::Join;
using testdata::Reading;
using testdata::Series;

namespace {

// Builds tariffs and meter readings whose sums are known, runs them through the cost calculation
// and compares the result, from the raw TCostSum up to the German report text. Cases() makes the
// table for the parameterised test, which feeds TCostCalc in a fixed order: the readings month by
// month, then the base price, then the sum. The plain tests after it go through MonthCost,
// DayCost, RangeCost and the report functions, mostly on the same March() series. The readings are
// 0.25, 0.5 or 1, which a float holds exactly, so the 1e-9 tolerances have to absorb only the
// price arithmetic.
TTariffPeriod Period(int y, int m, int d, double price, double base, const char* key, double z = 1,
                     double hs = 1) {
    return {EncodeDate(y, m, d), price, base, z, hs, QLatin1String(key)};
}

// March 2024 of sensor every 6 hours from 1 March 00:00 to 31 March 18:00, 0.25 each: 124
// readings, 31 kWh. The 00:00 reading of a day closes the day before, so 1 March gets 5
// readings, the 2nd to the 30th 4 each, the 31st 3.
TDataArray March(int sensor = 1) {
    // 360 is the step in minutes. 31 days of 4 readings give the 124, and 124 × 0.25 = 31, so in
    // the cases for electricity the month's kWh equals its number of days.
    return Series(EncodeDate(2024, 3, 1), 124, 360, sensor, 0.25f);
}

// One expected line of the sum: a stretch of days on one rate. from is the first day and to the
// day after the last, so a line for 1 to 15 March ends at 2024-03-16. rate is the key of the
// period in the settings file.
struct TLineWant {
    const char* from;
    const char* to;
    const char* rate;
    double consumption, kwh, price, cost;
};

// One row of the table below. from and to are half-open like those of a line. consumption is in
// the meter's own unit and counts days without a price as well, while kwh holds what was priced:
// DaysBeforeTheFirstPeriod expects 31 against 15.75.
struct TCostCase {
    const char* name;
    TTariffs tariffs;
    int sensor;
    TDataArray data;
    const char* from;
    const char* to;
    double consumption, kwh, energy, base;
    std::vector<TLineWant> lines;
    int unpricedDays = 0;
    const char* shown = ""; // the total as the pages show it
};

// A date that can't be read fails the running test and names the text, but the test goes on with
// whatever d holds. The comparisons that follow may then fail too, so look at this message first.
TDateTime Day(const char* iso) {
    TDateTime d = 0;
    EXPECT_TRUE(ReadTariffDate(QLatin1String(iso), d)) << iso;
    return d;
}

// The members are filled by position, so a new field in TCostCase has to go at the end or be added
// to each push_back. Expected costs are kept as unrounded figures; rounding shows up only in the
// last text.
std::vector<TCostCase> Cases() {
    std::vector<TCostCase> c;
    {
        TTariffs t;
        // 31 kWh × 0.30 = 9.30, and all 31 days have readings, so the base price is due in full:
        // 9.30 + 12 = 21.30.
        t.Strom = {Period(2024, 1, 1, 0.30, 12, "Strom1")};
        c.push_back({"WholeMonthOnOnePrice",
                     t,
                     1,
                     March(),
                     "2024-03-01",
                     "2024-04-01",
                     31,
                     31,
                     9.3,
                     12,
                     {{"2024-03-01", "2024-04-01", "Strom1", 31, 31, 0.30, 9.3}},
                     0,
                     "21,30 €"});
    }
    {
        // 1st-15th: 61 readings, 15.25 kWh; 16th-31st: 63 readings, 15.75 kWh. Base 15 days
        // of 12/31 and 16 of 15/31 = 420/31.
        TTariffs t;
        // 15.25 × 0.30 + 15.75 × 0.40 = 4.575 + 6.30 = 10.875. The 00:00 reading of the 16th
        // closes the 15th and is still charged at the old price, hence 61 readings against 63.
        t.Strom = {Period(2024, 1, 1, 0.30, 12, "Strom1"), Period(2024, 3, 16, 0.40, 15, "Strom2")};
        c.push_back({"ChangeOnThe16th",
                     t,
                     1,
                     March(),
                     "2024-03-01",
                     "2024-04-01",
                     31,
                     31,
                     10.875,
                     420.0 / 31,
                     {{"2024-03-01", "2024-03-16", "Strom1", 15.25, 15.25, 0.30, 4.575},
                      {"2024-03-16", "2024-04-01", "Strom2", 15.75, 15.75, 0.40, 6.3}},
                     0,
                     "24,42 €"});
    }
    {
        // February's 26th-29th: 15 readings (the 26th's 00:00 closes the 25th; 1 March 00:00
        // opens March's file); 1 and 2 March: 9 readings. Base 4 × 12/29 + 2 × 15/31.
        TTariffs t;
        // The base price is spread over the length of the month a day lies in, so the same range
        // divides by 29 for the February days and by 31 for those in March.
        t.Strom = {Period(2024, 1, 1, 0.30, 12, "Strom1"), Period(2024, 3, 1, 0.40, 15, "Strom2")};
        // All of February is passed in although the range starts on the 26th: the calculation has
        // to leave out the readings before it by itself.
        const TDataArray feb = Series(EncodeDate(2024, 2, 1), 29 * 4, 360, 1, 0.25f);
        c.push_back({"ChangeOnThe1st",
                     t,
                     1,
                     Join(feb, March()),
                     "2024-02-26",
                     "2024-03-03",
                     6,
                     6,
                     3.75 * 0.3 + 2.25 * 0.4,
                     48.0 / 29 + 30.0 / 31,
                     {{"2024-02-26", "2024-03-01", "Strom1", 3.75, 3.75, 0.30, 1.125},
                      {"2024-03-01", "2024-03-03", "Strom2", 2.25, 2.25, 0.40, 0.9}},
                     0,
                     "4,65 €"});
    }
    {
        // 21:00 (20:00-21:00) day rate; 22:30 (21:30-22:30) half; 00:00 (22:30-00:00) night
        // rate, counted to the 10th; 06:15 (05:45-06:15) half; 12:00 day rate.
        TTariffs t;
        t.Strom = {Period(2024, 1, 1, 0.30, 12, "Strom1")};
        // The window is given in minutes of the day, 1320 to 360. A start later than the end means
        // that it runs over midnight.
        t.StromNT = {{EncodeDate(2024, 1, 1), 0.20, 22 * 60, 6 * 60, QStringLiteral("StromNT1")}};
        const TDateTime d = EncodeDate(2024, 3, 10);
        const TDataArray data = testdata::Rows(
            {Reading(d + 21 * OneHour, 1, 1, 0, 60), Reading(d + 22.5 * OneHour, 1, 1, 0, 60),
             Reading(d + 1, 1, 1, 0, 90), Reading(d + 1 + 6.25 * OneHour, 1, 1, 0, 30),
             Reading(d + 1.5, 1, 1, 0, 60)});
        // Of the 5 kWh, 1 + 0.5 + 0.5 + 1 = 3 fall to the day rate and 0.5 + 1 + 0.5 = 2 to the
        // night rate: 0.90 + 0.40 = 1.30. Both lines cover the same days, as the split is by time
        // of day. The base price is due once per day, 2 × 12/31, not once per rate.
        c.push_back({"LowRateOverMidnight",
                     t,
                     1,
                     data,
                     "2024-03-10",
                     "2024-03-12",
                     5,
                     5,
                     1.3,
                     24.0 / 31,
                     {{"2024-03-10", "2024-03-12", "Strom1", 3, 3, 0.30, 0.9},
                      {"2024-03-10", "2024-03-12", "StromNT1", 2, 2, 0.20, 0.4}},
                     0,
                     "2,07 €"});
    }
    {
        // 15.25 m³ × 0.95 × 11.2 = 162.26 kWh; 15.75 m³ × 0.95 × 10 = 149.625 kWh.
        TTariffs t;
        // Both periods have the same base price, so the change in mid-month must still add up to
        // exactly 15. The costs are 162.26 × 0.10 = 16.226 and 149.625 × 0.12 = 17.955, together
        // with the base 49.181.
        t.Gas = {Period(2024, 1, 1, 0.10, 15, "Gas1", 0.95, 11.2),
                 Period(2024, 3, 16, 0.12, 15, "Gas2", 0.95, 10.0)};
        c.push_back({"GasInKwhWithTwoBrennwerte",
                     t,
                     9,
                     March(9),
                     "2024-03-01",
                     "2024-04-01",
                     31,
                     311.885,
                     16.226 + 17.955,
                     15,
                     {{"2024-03-01", "2024-03-16", "Gas1", 15.25, 162.26, 0.10, 16.226},
                      {"2024-03-16", "2024-04-01", "Gas2", 15.75, 149.625, 0.12, 17.955}},
                     0,
                     "49,18 €"});
    }
    {
        TTariffs t;
        t.Strom = {Period(2024, 1, 1, 0.30, 12, "Strom1")};
        // Two days with two readings each, none at 00:00, so none is moved to the day before. The
        // base price is due for these 2 days, 2 × 12/31 = 0.774, while the line still spans the
        // whole range asked for.
        const TDataArray data =
            testdata::Rows({Reading(EncodeDateTime(2024, 3, 5, 12, 0), 1, 0.5f),
                            Reading(EncodeDateTime(2024, 3, 5, 18, 0), 1, 0.5f),
                            Reading(EncodeDateTime(2024, 3, 20, 12, 0), 1, 0.5f),
                            Reading(EncodeDateTime(2024, 3, 20, 18, 0), 1, 0.5f)});
        c.push_back({"BaseOfTheDaysWithReadings",
                     t,
                     1,
                     data,
                     "2024-03-01",
                     "2024-04-01",
                     2,
                     2,
                     0.6,
                     24.0 / 31,
                     {{"2024-03-01", "2024-04-01", "Strom1", 2, 2, 0.30, 0.6}},
                     0,
                     "1,37 €"});
    }
    {
        TTariffs t;
        // The first period starts on the 16th, so 1 to 15 March have no price. Their 15.25 kWh
        // stay in the consumption but add no energy cost and no base price, and the line begins on
        // the 16th. The shown text is a dash, since 4.725 plus the base would pass for the cost of
        // the whole month.
        t.Strom = {Period(2024, 3, 16, 0.30, 12, "Strom1")};
        c.push_back({"DaysBeforeTheFirstPeriod",
                     t,
                     1,
                     March(),
                     "2024-03-01",
                     "2024-04-01",
                     31,
                     15.75,
                     4.725,
                     16 * 12.0 / 31,
                     {{"2024-03-16", "2024-04-01", "Strom1", 15.75, 15.75, 0.30, 4.725}},
                     15,
                     "–"});
    }
    {
        // Sensor 2's own period replaces electricity's, its night rate too.
        TTariffs t;
        t.Strom = {Period(2024, 1, 1, 0.30, 12, "Strom1")};
        // The night rate is there to be ignored: if electricity's window still applied to sensor
        // 2, a second line would appear and the energy cost would not be 31 × 0.26 = 8.06.
        t.StromNT = {{EncodeDate(2024, 1, 1), 0.20, 22 * 60, 6 * 60, QStringLiteral("StromNT1")}};
        t.Sensors[2] = {Period(2024, 1, 1, 0.26, 9.5, "Sensor2.1")};
        c.push_back({"SensorOverride",
                     t,
                     2,
                     March(2),
                     "2024-03-01",
                     "2024-04-01",
                     31,
                     31,
                     8.06,
                     9.5,
                     {{"2024-03-01", "2024-04-01", "Sensor2.1", 31, 31, 0.26, 8.06}},
                     0,
                     "17,56 €"});
    }
    return c;
}

class CostCases : public ::testing::TestWithParam<TCostCase> {};

// Runs one case through TCostCalc as a caller would and checks the totals, the lines and then the
// text.
TEST_P(CostCases, MatchTheHandWorkedFigures) {
    const TCostCase& c = GetParam();
    TCostCalc calc(c.tariffs, c.sensor, Day(c.from), Day(c.to));
    // Each month's file on its own, as they are stored.
    int first = 0;
    // i runs one past the last index so that the final month is handed over too; the size is
    // tested first, which keeps data[i] from being read there. The half-open piece [first, i)
    // holds one month. The cut matters: the first reading of a piece stays on its own day, so
    // ChangeOnThe1st gets its 5 readings on 1 March. With empty data the loop does nothing.
    for (int i = 1; i <= int(c.data.size()); ++i)
        if (i == int(c.data.size()) ||
            !IsSameMonth(c.data[size_t(i)].Data.Zeit, c.data[size_t(first)].Data.Zeit)) {
            calc.AddReadings(c.data, first, i);
            first = i;
        }
    // Has to come after all the readings, because the base price is charged for the days they fell
    // on.
    calc.AddBaseOfReadingDays();
    const TCostSum& s = calc.Sum();
    EXPECT_NEAR(s.Consumption, c.consumption, 1e-9);
    EXPECT_NEAR(s.Kwh, c.kwh, 1e-9);
    EXPECT_NEAR(s.EnergyCost, c.energy, 1e-9);
    EXPECT_NEAR(s.BaseCost, c.base, 1e-9);
    EXPECT_EQ(int(s.UnpricedDays.size()), c.unpricedDays);
    // Stops the test on a wrong count, since the loop below indexes s.Lines by the number of
    // expected lines.
    ASSERT_EQ(s.Lines.size(), c.lines.size());
    for (size_t i = 0; i < c.lines.size(); ++i) {
        const TCostLine& l = s.Lines[i];
        const TLineWant& w = c.lines[i];
        EXPECT_EQ(l.From, Day(w.from)) << i;
        EXPECT_EQ(l.To, Day(w.to)) << i;
        EXPECT_EQ(l.Rate, QLatin1String(w.rate)) << i;
        EXPECT_NEAR(l.Consumption, w.consumption, 1e-9) << i;
        EXPECT_NEAR(l.Kwh, w.kwh, 1e-9) << i;
        EXPECT_DOUBLE_EQ(l.Price, w.price) << i;
        EXPECT_NEAR(l.Cost, w.cost, 1e-9) << i;
    }
    TFormatSettings german;
    // Set here so that the expected text with its comma does not depend on the system's locale.
    german.DecimalSeparator = QLatin1Char(',');
    EXPECT_EQ(CostText(s, true, german), QString::fromUtf8(c.shown));
}

// The case name becomes part of the test name. GoogleTest accepts letters, digits and underscores
// there and wants the names to be unique.
INSTANTIATE_TEST_SUITE_P(Costs, CostCases, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Costs, ReadingDaysFollowTheTablesDayTotals) {
    // The first reading of a day closes the day before; the list's first stays on its own day.
    const TDataArray d = Series(EncodeDate(2024, 3, 1), 9, 360);
    const std::vector<TDateTime> days = ReadingDays(d, 0, int(d.size()));
    const TDateTime m1 = EncodeDate(2024, 3, 1);
    // Nine readings from 00:00 on the 1st to 00:00 on the 3rd: the first five belong to the 1st,
    // the fifth being 00:00 of the 2nd, and the last four to the 2nd.
    const std::vector<TDateTime> want{m1, m1, m1, m1, m1, m1 + 1, m1 + 1, m1 + 1, m1 + 1};
    EXPECT_EQ(days, want);
}

TEST(Costs, LowRateShareSplitsTheIntervalByMinutes) {
    const TDateTime d = EncodeDate(2024, 3, 10);
    // A reading covers the iv minutes that end at its time; hours is that time, from and to are
    // the window in minutes of the day. So {7, 600} is 21:00 to 07:00, and 8 of its 10 hours lie
    // between 22:00 and 06:00: 0.8. An interval of 0 is judged by its moment alone, and {22, 15}
    // and {22.25, 15} meet the edge at 22:00 from either side.
    struct Case {
        double hours;
        int iv, from, to;
        double share;
    } cases[] = {
        {22.5, 60, 1320, 360, 0.5}, {24, 5, 1320, 360, 1},
        {6.25, 30, 1320, 360, 0.5}, {12, 60, 1320, 360, 0},
        {23, 0, 1320, 360, 1},      {6, 480, 1320, 360, 1},
        {7, 600, 1320, 360, 0.8},   {8 + 10.0 / 60, 20, 480, 1200, 0.5},
        {22, 15, 1320, 360, 0},     {22.25, 15, 1320, 360, 1},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(LowRateShare(Reading(d + c.hours * OneHour, 1, 1, 0, c.iv), c.from, c.to),
                    c.share, 1e-12)
            << c.hours << " " << c.iv;
}

TEST(Costs, NonFiniteReadingsAreLeftOut) {
    TTariffs t;
    t.Strom = {Period(2024, 1, 1, 0.30, 12, "Strom1")};
    TDataArray d = March();
    // Indexes 10 and 11 are 12:00 and 18:00 on 3 March. One NaN let through would turn the whole
    // sum into NaN. Without the two, 122 readings or 30.5 kWh remain, and the 3rd still has its
    // 06:00 reading and the midnight one that closes it, so the base price stays at 12.
    d[10].Data.E = std::numeric_limits<float>::quiet_NaN();
    d[11].Data.E = std::numeric_limits<float>::infinity();
    const TCostSum s = MonthCost(t, 1, d, int(d.size()));
    EXPECT_NEAR(s.Consumption, 30.5, 1e-9);
    EXPECT_NEAR(s.EnergyCost, 30.5 * 0.3, 1e-9);
    EXPECT_NEAR(s.BaseCost, 12, 1e-9);
}

TEST(Costs, TableFiguresAddUpWithTheTotals) {
    TTariffs t;
    t.Strom = {Period(2024, 1, 1, 0.30, 12, "Strom1"), Period(2024, 3, 16, 0.40, 15, "Strom2")};
    const TDataArray d = March();
    const int mlen = int(d.size());
    const TCostSum month = MonthCost(t, 1, d, mlen);
    EXPECT_NEAR(month.Consumption, 31, 1e-9);
    EXPECT_NEAR(month.Total(), 10.875 + 420.0 / 31, 1e-9);
    // 15 March: its readings from 06:00 through 16 March 00:00 and its own 00:00 reading,
    // all on the first price; 16 March's day total: 00:00 (closing the 15th, first price)
    // and the four after it on the second.
    const TCostSum d15 = DayCost(t, 1, d, mlen, 14 * 4 + 2);
    EXPECT_NEAR(d15.Consumption, 1.25, 1e-9);
    EXPECT_NEAR(d15.Total(), 1.25 * 0.3 + 12.0 / 31, 1e-9);
    // Index 61 is 16 March 06:00. The reading of 16 March 00:00 counts in this day total and in
    // that of the 15th, so day totals added together come to more than the month.
    const TCostSum d16 = DayCost(t, 1, d, mlen, 15 * 4 + 1);
    EXPECT_NEAR(d16.EnergyCost, 0.25 * 0.3 + 1.0 * 0.4, 1e-9);
    EXPECT_NEAR(d16.BaseCost, 15.0 / 31, 1e-9);
    // The chart's range: 16 March 00:00 to 17 March 00:00, both ends counted.
    const TCostSum range =
        RangeCost(t, 1, d, mlen, EncodeDate(2024, 3, 16), EncodeDate(2024, 3, 17));
    EXPECT_NEAR(range.Consumption, 1.25, 1e-9);
    EXPECT_NEAR(range.EnergyCost, 0.25 * 0.3 + 1.0 * 0.4, 1e-9);
    // A range is charged for energy alone, hence exactly 0 and no tolerance.
    EXPECT_EQ(range.BaseCost, 0);
}

// 1.005 is stored slightly below its decimal value, so multiplying by 100 and rounding would give
// 1.00; RoundCents has to give 1.01. The comparison treats -0 and 0 as equal, so the text of
// -0.001 is checked separately: it must not show a minus sign.
TEST(Costs, CentsRoundHalfAwayFromZero) {
    struct Case {
        double value, cents;
    } cases[] = {{0.125, 0.13},     {-0.125, -0.13}, {14.705, 14.71},        {1.005, 1.01},
                 {2.0741935, 2.07}, {0.0049999, 0},  {24.4233870967, 24.42}, {-0.001, 0}};
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(RoundCents(c.value), c.cents) << c.value;
    TFormatSettings german;
    german.DecimalSeparator = QLatin1Char(',');
    EXPECT_EQ(EuroText(12.344, german), QString::fromUtf8("12,34 €"));
    EXPECT_EQ(EuroText(-0.001, german), QString::fromUtf8("0,00 €"));
}

} // namespace

namespace {

TEST(CostReport, RowsPerPeriodThenBaseAndTotal) {
    TTariffs t;
    t.Gas = {Period(2024, 1, 1, 0.10, 15, "Gas1", 0.95, 11.2),
             Period(2024, 3, 16, 0.12, 15, "Gas2", 0.95, 10.0)};
    const TDataArray d = March(9);
    TFormatSettings german;
    german.DecimalSeparator = QLatin1Char(',');
    german.DateSeparator = QLatin1Char('.');
    german.ShortDateFormat = QStringLiteral("dd.mm.yyyy");
    const std::vector<TCostReportRow> rows =
        CostReportRows(MonthCost(t, 9, d, int(d.size())), german);
    // Two periods, the base price and the total. The test stops here on another count, as the rows
    // are read by index below.
    ASSERT_EQ(rows.size(), 4u);
    // A line ends on the day after its last one, 16 March, but the row shows the last day itself.
    EXPECT_EQ(rows[0].Period, QStringLiteral("01.03.2024 – 15.03.2024"));
    EXPECT_EQ(rows[0].Rate, QStringLiteral("Gas1"));
    EXPECT_EQ(rows[0].Consumption, QStringLiteral("15,250 m³ = 162,3 kWh"));
    EXPECT_EQ(rows[0].Price, QStringLiteral("0,1000 €/kWh"));
    EXPECT_EQ(rows[0].Amount, QStringLiteral("16,23 €"));
    EXPECT_EQ(rows[1].Amount, QStringLiteral("17,96 €")); // 17.955
    EXPECT_EQ(rows[2].Rate, QStringLiteral("Grundpreis"));
    EXPECT_EQ(rows[2].Amount, QStringLiteral("15,00 €"));
    EXPECT_EQ(rows[3].Rate, QStringLiteral("Summe"));
    EXPECT_EQ(rows[3].Consumption, QStringLiteral("31,000 m³ = 311,9 kWh"));
    // Rounded once from the unrounded sum (49.181), not from the rounded rows (49.19).
    EXPECT_EQ(rows[3].Amount, QStringLiteral("49,18 €"));
    EXPECT_TRUE(CostReportNote(MonthCost(t, 9, d, int(d.size()))).isEmpty());

    // With the first period gone, 1 to 15 March have no price: the total turns into a dash and the
    // note gives the number of days.
    t.Gas.erase(t.Gas.begin());
    const TCostSum late = MonthCost(t, 9, d, int(d.size()));
    EXPECT_EQ(CostReportRows(late, german).back().Amount, QStringLiteral("–"));
    EXPECT_TRUE(CostReportNote(late).contains(QStringLiteral("15 Tage")));
}

} // namespace
