// The year figures against sums worked out from the readings: months and days as the
// readings table has them, ISO weeks across the turn of the year, a leap year, a month
// without file, a partly covered month; and the cache that reads a file once per change.
#include "logic/YearFigures.h"
#include "logic/DayProfile.h"
#include "logic/MonthTable.h"
#include "logic/YearSummary.h"
#include "store/MonthStore.h"
#include "tests/support/MonthData.h"
#include "tests/support/TestUtil.h"
#include "tests/support/YearData.h"

#include <QFile>
#include <QTemporaryDir>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace {

class YearFiguresTest : public ::testing::Test {
protected:
    void SetUp() override { data.Write(dir.path()); }
    TYearFigures Year(int year, TYearBy by, bool compare = true) {
        return ComputeYearFigures(cache, dir.path(), 1, year, by, compare);
    }

    QTemporaryDir dir;
    testdata::TYearData data;
    TMonthFigureCache cache;
};

TEST_F(YearFiguresTest, MonthsAreTheTablesMonthTotals) {
    const TYearFigures y = Year(2024, ybMonth);
    ASSERT_EQ(y.Periods.size(), 12u);
    double year = 0;
    for (const TPeriodFigure& p : y.Periods) {
        SCOPED_TRACE(p.Key.toStdString());
        TMonthState s;
        s.DataPath = dir.path();
        ASSERT_TRUE(LoadMonth(s, true, p.From, 1).ok());
        EXPECT_EQ(p.Figure.HasData, s.MLen > 0);
        EXPECT_EQ(p.Figure.Total, MonthTotal(s.MData, s.MLen));
        EXPECT_EQ(p.Figure.Total, data.MonthSum(2024, p.Number));
        EXPECT_EQ(p.Figure.Records, s.MLen);
        EXPECT_EQ(p.Previous.Total, data.MonthSum(2023, p.Number));
        year += data.MonthSum(2024, p.Number);
    }
    EXPECT_EQ(y.Periods[0].Key, QStringLiteral("2024-01"));
    EXPECT_EQ(y.Figure.Total, year);
    // August has no file: no figure, never a 0 that looks like one.
    EXPECT_FALSE(y.Periods[7].Figure.HasData);
    EXPECT_EQ(y.Periods[7].Figure.Coverage, 0.0);
    EXPECT_TRUE(y.Periods[7].Previous.HasData);
    // May lacks 10 days of 31: partly covered, in tenths rounded down.
    EXPECT_EQ(y.Periods[4].Figure.Coverage, 67.7);
    EXPECT_EQ(y.Periods[3].Figure.Coverage, 100.0);
    EXPECT_TRUE(y.Errors.isEmpty());
}

TEST_F(YearFiguresTest, DaysAreTheTablesDayTotalsAndLeapDayComparesWithNothing) {
    const TYearFigures y = Year(2024, ybDay);
    ASSERT_EQ(y.Periods.size(), 366u);
    // The table's own day totals of every month file, by day.
    std::map<TDateTime, double> table;
    for (int m = 1; m <= 12; ++m) {
        TMonthState s;
        s.DataPath = dir.path();
        ASSERT_TRUE(LoadMonth(s, true, EncodeDate(2024, m, 1), 1).ok());
        for (const TDayTotal& d : DayTotals(s.MData, s.MLen)) table[d.Day] = d.Total;
    }
    int withData = 0;
    for (const TPeriodFigure& p : y.Periods) {
        SCOPED_TRACE(p.Key.toStdString());
        double sum = 0;
        const bool has = data.DaySum(p.From, sum);
        ASSERT_EQ(p.Figure.HasData, has);
        ASSERT_EQ(p.Figure.HasData, table.count(p.From) > 0);
        if (!has) continue;
        ++withData;
        EXPECT_EQ(p.Figure.Total, sum);
        EXPECT_EQ(p.Figure.Total, table[p.From]);
    }
    EXPECT_EQ(withData, 366 - 31 - 10);
    const TPeriodFigure& leap = y.Periods[31 + 28];
    EXPECT_EQ(leap.Key, QStringLiteral("2024-02-29"));
    EXPECT_FALSE(leap.HasPrevious);
    const TPeriodFigure& march1 = y.Periods[31 + 29];
    EXPECT_EQ(march1.Key, QStringLiteral("2024-03-01"));
    ASSERT_TRUE(march1.HasPrevious);
    double before = 0;
    ASSERT_TRUE(data.DaySum(EncodeDate(2023, 3, 1), before));
    EXPECT_EQ(march1.Previous.Total, before);
    EXPECT_EQ(y.Periods[31 + 29 + 30 + 31 + 11].Figure.Coverage, 0.0); // 12 May
}

TEST_F(YearFiguresTest, WeeksCrossTheTurnOfTheYear) {
    EXPECT_EQ(IsoWeekOneMonday(2025), EncodeDate(2024, 12, 30));
    EXPECT_EQ(IsoWeekOneMonday(2021), EncodeDate(2021, 1, 4));
    EXPECT_EQ(IsoWeeksInYear(2020), 53);
    EXPECT_EQ(IsoWeeksInYear(2024), 52);
    EXPECT_EQ(IsoWeeksInYear(2026), 53);

    const TYearFigures y = Year(2025, ybWeek);
    ASSERT_EQ(y.Periods.size(), 52u);
    const TPeriodFigure& w1 = y.Periods[0];
    EXPECT_EQ(w1.Key, QStringLiteral("2025-W01"));
    EXPECT_EQ(w1.From, EncodeDate(2024, 12, 30));
    int64_t n = 0;
    EXPECT_EQ(w1.Figure.Total, data.DatedSum(w1.From, w1.From + 7, &n));
    EXPECT_EQ(w1.Figure.Records, n);
    EXPECT_EQ(n, 7 * 96);
    EXPECT_EQ(w1.Figure.Coverage, 100.0);
    // Week 1 of 2024 began on 1 January.
    EXPECT_EQ(w1.Previous.Total, data.DatedSum(EncodeDate(2024, 1, 1), EncodeDate(2024, 1, 8)));
    EXPECT_TRUE(y.Periods[4].Figure.HasData);  // 27.1.-2.2.: January only
    EXPECT_FALSE(y.Periods[5].Figure.HasData); // no files after January 2025

    const TYearFigures y24 = Year(2024, ybWeek);
    for (const TPeriodFigure& p : y24.Periods) {
        SCOPED_TRACE(p.Key.toStdString());
        EXPECT_EQ(p.Figure.Total, data.DatedSum(p.From, p.To));
    }
    // Week 19 (6 to 12 May) lost 10, 11 and 12 May.
    EXPECT_EQ(y24.Periods[18].Figure.Coverage, 57.1);
    EXPECT_EQ(y24.Periods[18].Key, QStringLiteral("2024-W19"));
}

TEST_F(YearFiguresTest, AnIncompleteYearIsComparedOverItsSpan) {
    // 2025 has January only: the comparison runs over 1.1.-31.1. of both years.
    const TYearFigures y = Year(2025, ybMonth);
    EXPECT_FALSE(y.Complete);
    EXPECT_EQ(y.SpanFrom, EncodeDate(2025, 1, 1));
    EXPECT_EQ(y.SpanTo, EncodeDate(2025, 1, 31));
    EXPECT_EQ(y.Span.Total, data.MonthSum(2025, 1));
    EXPECT_EQ(y.SpanPrevious.Total, data.MonthSum(2024, 1));
    EXPECT_EQ(SpanText(y.SpanFrom, y.SpanTo), QStringLiteral("1.1.–31.1."));
    const QStringList lines = YearTotalLines(y, GermanFormatSettings());
    ASSERT_EQ(lines.size(), 3);
    EXPECT_TRUE(lines[2].startsWith(QStringLiteral("Veränderung 1.1.–31.1.: ")))
        << lines[2].toStdString();
    EXPECT_TRUE(Year(2023, ybMonth).Complete);
}

TEST_F(YearFiguresTest, AYearBeforeThatBeginsLateIsComparedOverTheDaysBothHave) {
    // 2023 keeps only December: 2024 against it over December alone, not a whole year
    // against one month.
    for (int m = 1; m <= 11; ++m)
        ASSERT_TRUE(QFile::remove(
            dir.filePath(QStringLiteral("EM01-2023%1.dat").arg(m, 2, 10, QLatin1Char('0')))));
    const TYearFigures y = Year(2024, ybMonth);
    EXPECT_FALSE(y.Complete);
    EXPECT_EQ(y.SpanFrom, EncodeDate(2024, 12, 1));
    EXPECT_EQ(y.SpanTo, EncodeDate(2024, 12, 31));
    EXPECT_EQ(y.Span.Total, data.MonthSum(2024, 12));
    EXPECT_EQ(y.SpanPrevious.Total, data.MonthSum(2023, 12));
    EXPECT_TRUE(YearTotalLines(y, GermanFormatSettings())[2].startsWith(
        QStringLiteral("Veränderung 1.12.–31.12.: ")));
    // Without the comparison the year is whole.
    EXPECT_TRUE(Year(2024, ybMonth, false).Complete);
    // Without its December, 2024 has readings on no day that 2023 has: nothing to compare.
    ASSERT_TRUE(QFile::remove(dir.filePath(QStringLiteral("EM01-202412.dat"))));
    const TYearFigures apart = Year(2024, ybMonth);
    EXPECT_FALSE(apart.Span.HasData);
    EXPECT_EQ(YearTotalLines(apart, GermanFormatSettings())[2],
              QStringLiteral("Veränderung: kein Vergleich möglich"));
}

TEST(YearTotalLines, ASpanTheYearBeforeCoversLittleNamesBothCoverages) {
    TYearFigures y;
    y.Year = 2026;
    y.Compared = true;
    y.Complete = false;
    y.SpanFrom = y.SpanTo = EncodeDate(2026, 12, 21);
    y.Figure = y.Span = {true, 11.6, 288, 100.0};
    y.Previous = y.SpanPrevious = {true, 0.7, 18, 6.2};
    EXPECT_EQ(YearTotalLines(y, GermanFormatSettings())[2],
              QStringLiteral("Veränderung 21.12.–21.12.: +1557,1 % (11,6 kWh gegenüber 0,7 kWh; "
                             "Abdeckung 100,0 % gegenüber 6,2 %)"));
}

TEST_F(YearFiguresTest, TheCacheReadsAFileOncePerChange) {
    Year(2024, ybMonth);
    const int64_t first = cache.Reads();
    EXPECT_EQ(first, 11 + 12); // 2024 without August, and 2023
    testdata::TYearData other(2);
    other.Write(dir.path());
    ComputeYearFigures(cache, dir.path(), 2, 2024, ybMonth, true);
    const int64_t both = cache.Reads();
    EXPECT_EQ(both, 2 * first);
    Year(2024, ybMonth);
    Year(2023, ybMonth, false);
    ComputeYearFigures(cache, dir.path(), 2, 2024, ybMonth, true);
    EXPECT_EQ(cache.Reads(), both);

    // A file replaced (an import) and one changed in place with the same size: read again.
    const QString march = dir.path() + QStringLiteral("/EM01-202403.dat");
    TZArray list = data.Month(2024, 3);
    list[5].E += 1.0f;
    testdata::WriteMonthFile(dir.path(), 1, 2024, 3, testdata::Rows(list));
    testdata::AgeFile(march);
    TYearFigures y = Year(2024, ybMonth);
    EXPECT_EQ(cache.Reads(), both + 1);
    EXPECT_EQ(y.Periods[2].Figure.Total, data.MonthSum(2024, 3) + 1.0);
    {
        QFile f(march);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        f.seek(16 + 20 * 6 + 12);
        const float e = 3.0f;
        f.write(reinterpret_cast<const char*>(&e), sizeof e);
    }
    testdata::AgeFile(march);
    y = Year(2024, ybMonth);
    EXPECT_EQ(cache.Reads(), both + 2);
    EXPECT_EQ(y.Periods[2].Figure.Total,
              data.MonthSum(2024, 3) + 1.0 + 3.0 - double(data.Month(2024, 3)[6].E));
}

// The quarter hours of a changed file taken first: the year's figures still see the change.
TEST_F(YearFiguresTest, AChangeSeenThroughTheQuarterHoursReachesTheYear) {
    Year(2024, ybMonth);
    TZArray list = data.Month(2024, 3);
    list[5].E += 2.0f;
    testdata::WriteMonthFile(dir.path(), 1, 2024, 3, testdata::Rows(list));
    testdata::AgeFile(dir.path() + QStringLiteral("/EM01-202403.dat"));
    cache.Cells(dir.path(), 1, 2024, 3);
    EXPECT_EQ(Year(2024, ybMonth).Periods[2].Figure.Total, data.MonthSum(2024, 3) + 2.0);
}

TEST_F(YearFiguresTest, ADamagedFileIsNamedAndCountsAsNoReadings) {
    testutil::WriteFile(dir.path() + QStringLiteral("/EM01-202402.dat"), "kein Monat");
    const TYearFigures y = Year(2024, ybMonth);
    ASSERT_EQ(y.Errors.size(), 1);
    EXPECT_TRUE(y.Errors[0].contains(QStringLiteral("EM01-202402.dat")));
    EXPECT_FALSE(y.Periods[1].Figure.HasData);
    EXPECT_TRUE(y.Periods[2].Figure.HasData);
}

TEST_F(YearFiguresTest, AnotherValueOfTheReadings) {
    // Twice the consumption, as a tariff of 2 per unit would give: every figure doubles.
    const TRecordValue twice{QStringLiteral("x2"), [](const TZData& r) { return 2.0 * r.E; }};
    const TYearFigures plain = Year(2024, ybDay, false);
    const TYearFigures y = ComputeYearFigures(cache, dir.path(), 1, 2024, ybDay, false, twice);
    ASSERT_EQ(y.Periods.size(), plain.Periods.size());
    for (size_t i = 0; i < y.Periods.size(); ++i)
        ASSERT_EQ(y.Periods[i].Figure.Total, 2 * plain.Periods[i].Figure.Total) << i;
    EXPECT_EQ(y.Figure.Total, 2 * plain.Figure.Total);
}

// Two days of 5-minute readings with what breaks a run of usual ones in its midst: readings
// that are no number, the same reading twice within a second, another interval, a reading
// out of order, and the turn of the day at each place of four readings in a row.
TZArray OddRuns(TDateTime d) {
    using testdata::Reading;
    TZArray list;
    for (int i = 0; i < 2 * 288; ++i)
        list.push_back(Reading(d + i * 5 * OneMinute, 1, 0.001f * float(i % 37 + 1), 0, 5));
    list[7].E = std::numeric_limits<float>::quiet_NaN();
    list[13].E = std::numeric_limits<float>::infinity();
    list[21].Zeit = list[20].Zeit + 0.4 * OneSecond;
    for (int i = 30; i < 33; ++i) list[size_t(i)].Iv = 15;
    std::swap(list[45], list[46]);
    list[101].Zeit = list[100].Zeit - 0.2 * OneSecond;
    // Around the turn of the day, one reading more each time, so that it falls on each
    // place of a four.
    list.insert(list.begin() + 287, Reading(d + 1 - OneSecond, 1, 0.5f, 0, 5));
    list.insert(list.begin() + 286, Reading(d + 1 - 2 * OneSecond, 1, 0.25f, 0, 5));
    return list;
}

// The month pass takes its day totals on the way where it can: odd lists must still give
// what the table's own functions give.
TEST(MonthFigures, OddListsGiveTheTablesTotals) {
    using testdata::Reading;
    const TDateTime d = EncodeDate(2024, 3, 10);
    const double ms = 1.0 / 86400000.0;
    const std::vector<std::pair<const char*, TZArray>> cases = {
        {"record 0 alone on its day",
         {Reading(d - 1, 1, 1), Reading(d, 1, 2), Reading(d + 0.5, 1, 4), Reading(d + 1, 1, 8)}},
        {"one record", {Reading(d, 1, 3)}},
        {"out of order",
         {Reading(d, 1, 1), Reading(d + 1.2, 1, 2), Reading(d + 0.3, 1, 4), Reading(d + 1.5, 1, 8),
          Reading(d + 0.7, 1, 16), Reading(d + 2, 1, 32)}},
        {"outside the month and not a time",
         {Reading(d, 1, 1), Reading(EncodeDate(2024, 4, 2), 1, 2), Reading(d + 0.5, 1, 4),
          Reading(std::numeric_limits<double>::quiet_NaN(), 1, 8), Reading(d + 1, 1, 16)}},
        {"around midnight by the millisecond",
         {Reading(d, 1, 1), Reading(d + 1 - 0.6 * ms, 1, 2), Reading(d + 1 - 0.4 * ms, 1, 4),
          Reading(d + 1 + 0.4 * ms, 1, 8), Reading(d + 2 - 0.49 * ms, 1, 16)}},
        {"intervals change within a day",
         {Reading(d, 1, 1, 0, 15), Reading(d + 0.2, 1, 2, 0, 5), Reading(d + 0.4, 1, 4, 0, 5),
          Reading(d + 0.6, 1, 8, 0, 15), Reading(d + 1, 1, 16, 0, 15)}},
        {"the last day runs to the end",
         {Reading(d, 1, 1), Reading(d + 1, 1, 2), Reading(d + 1.5, 1, 4)}},
        {"odd readings within long runs", OddRuns(d)},
    };
    for (const auto& [name, list] : cases) {
        SCOPED_TRACE(name);
        const TDataArray rows = testdata::Rows(list);
        const TMonthFigures f = MonthFiguresOf(list, 2024, 3);
        EXPECT_EQ(f.Total, MonthTotal(rows, int(rows.size())));
        std::map<TDateTime, double> table;
        for (const TDayTotal& t : DayTotals(rows, int(rows.size())))
            if (t.Day >= EncodeDate(2024, 3, 1) && t.Day < EncodeDate(2024, 4, 1))
                table[t.Day] = t.Total;
        for (int day = 1; day <= 31; ++day) {
            const TDayFigure& fd = f.Days[size_t(day - 1)];
            const TDateTime when = EncodeDate(2024, 3, day);
            ASSERT_EQ(fd.Listed, table.count(when) > 0) << day;
            if (fd.Listed) {
                EXPECT_EQ(fd.Total, table[when]) << day;
            }
        }
        // Each day's readings, added up and counted in file order, duplicates apart.
        TDateTime previous = 0;
        bool first = true;
        for (int day = 1; day <= 31; ++day) {
            const TDateTime when = EncodeDate(2024, 3, day);
            double dated = 0;
            int64_t records = 0, present = 0;
            for (const TZData& r : list) {
                if (!(r.Zeit >= EncodeDate(2024, 3, 1) && r.Zeit < EncodeDate(2024, 4, 1)))
                    continue;
                const bool apart = first || std::fabs(r.Zeit - previous) * 86400.0 >= 1.0;
                first = false;
                previous = r.Zeit;
                if (!IsSameDay(r.Zeit, when)) continue;
                dated += std::isfinite(r.E) ? double(r.E) : 0.0;
                ++records;
                present += apart;
            }
            first = true;
            const TDayFigure& fd = f.Days[size_t(day - 1)];
            EXPECT_EQ(fd.Dated, dated) << day;
            EXPECT_EQ(fd.Records, records) << day;
            EXPECT_EQ(fd.Present, present) << day;
        }
        // The day test's bounds say what IsSameDay says.
        for (const TZData& a : list)
            for (const TZData& b : list)
                EXPECT_EQ(TDayTest(a.Zeit).On(b.Zeit), IsSameDay(a.Zeit, b.Zeit));
    }
}

} // namespace
