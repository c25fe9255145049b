// The day profile and the heat map against a fixture of known power per quarter hour: the
// three profiles and the base load, the cells and their gaps, the days the clocks change,
// readings of other intervals spread by their minutes, and the cache shared with the year.
#include "logic/DayProfile.h"
#include "store/MonthStore.h"
#include "tests/support/MonthData.h"
#include "tests/support/ProfileData.h"
#include "tests/support/TestUtil.h"
#include "tests/support/TimeZone.h"
#include "tests/support/YearData.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimeZone>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <gtest/gtest.h>

namespace {

using testdata::TProfileData;

bool Same(double a, double b) {
    return (std::isnan(a) && std::isnan(b)) || a == b;
}

bool AnyDay(TDateTime) {
    return true;
}
bool WorkDay(TDateTime d) {
    return DayOfWeek(d) >= 2 && DayOfWeek(d) <= 6;
}
bool WeekendDay(TDateTime d) {
    return !WorkDay(d);
}

class DayProfileTest : public BerlinZoneTest {
protected:
    void SetUp() override {
        BerlinZoneTest::SetUp();
        data.Write(dir.path(), 2024, 1, 12);
        data.Write(dir.path(), 2025, 1, 1);
    }
    TDayProfile Profile(int year, int month) {
        return ComputeDayProfile(cache, dir.path(), 1, {year, month});
    }
    THeatMap Heat(int year, int month) {
        return ComputeHeatMap(cache, dir.path(), 1, {year, month});
    }

    QTemporaryDir dir;
    TProfileData data;
    TMonthFigureCache cache;
};

TEST_F(DayProfileTest, TheFixtureHasItsClockChanges) {
    // The stamps of the two days the clocks change, as Berlin's zone gives them.
    auto readingsOn = [this](TDateTime day) {
        int n = 0;
        for (const TZData& r : data.Month(YearOf(day), MonthOf(day))) n += DateOf(r.Zeit) == day;
        return n;
    };
    EXPECT_EQ(readingsOn(EncodeDate(2024, 3, 31)), 92);
    EXPECT_EQ(readingsOn(EncodeDate(2024, 10, 27)), 100);
    EXPECT_EQ(readingsOn(EncodeDate(2024, 3, 30)), 96);
}

TEST_F(DayProfileTest, ThreeProfilesAndTheBaseLoadAreExact) {
    const struct {
        int year, month;
        TDateTime from, to;
        int days;
    } spans[] = {
        {2024, 3, EncodeDate(2024, 3, 1), EncodeDate(2024, 4, 1), 30}, // 20 March has none
        {2024, 10, EncodeDate(2024, 10, 1), EncodeDate(2024, 11, 1), 31},
        {2024, 0, EncodeDate(2024, 1, 1), EncodeDate(2025, 1, 1), 365},
    };
    const struct {
        TProfileDays kind;
        bool (*take)(TDateTime);
    } kinds[] = {{pdAll, AnyDay}, {pdWork, WorkDay}, {pdWeekend, WeekendDay}};
    for (const auto& s : spans) {
        SCOPED_TRACE(testing::Message() << s.year << "-" << s.month);
        const TDayProfile p = Profile(s.year, s.month);
        EXPECT_EQ(p.From, s.from);
        EXPECT_EQ(p.To, s.to);
        EXPECT_EQ(p.Days, s.days);
        EXPECT_EQ(p.Mode, dmStrom);
        for (const auto& k : kinds)
            for (int q = 0; q < kQuartersPerDay; ++q) {
                const double want = data.Mean(s.from, s.to, q, k.take);
                ASSERT_TRUE(Same(p.Of(k.kind)[size_t(q)], want))
                    << ProfileDaysName(k.kind).toStdString() << " q " << q << ": "
                    << p.Of(k.kind)[size_t(q)] << " != " << want;
            }
        // The night's 0.25 kW is the lowest quarter hour; over 8760 hours a year.
        EXPECT_EQ(p.BaseLoad, 0.25);
        EXPECT_EQ(p.BaseLoadYear, 2190.0);
        EXPECT_TRUE(p.Errors.isEmpty());
    }
    // The shape itself: a working day's 07:00 carries the block, the weekend's does not.
    const TDayProfile march = Profile(2024, 3);
    EXPECT_EQ(march.Of(pdWork)[28], 2.5);
    EXPECT_EQ(march.Of(pdWeekend)[28], 0.5);
    EXPECT_EQ(march.Of(pdWork)[48], 0.5);
    EXPECT_LT(march.Of(pdWeekend)[48], 2.0); // Sundays only, Saturdays at the base
    EXPECT_GT(march.Of(pdWeekend)[48], 0.5);
    EXPECT_EQ(BaseLoadText(march, GermanFormatSettings()),
              QStringLiteral("Grundlast: 0,25 kW = 2.190 kWh im Jahr"));
}

TEST_F(DayProfileTest, HeatMapCellsAreTheFixturesValuesAndBlankInItsGaps) {
    for (int month : {3, 10, 0}) {
        SCOPED_TRACE(month);
        const THeatMap h = Heat(2024, month);
        ASSERT_EQ(h.Rows, 96);
        EXPECT_EQ(h.RowMinutes, 15);
        EXPECT_EQ(h.Days, month == 3 ? 31 : month == 10 ? 31 : 366);
        std::vector<double> values;
        for (int d = 0; d < h.Days; ++d)
            for (int q = 0; q < h.Rows; ++q) {
                const TProfileData::TCell c = data.Cell(h.From + d, q);
                const double want = c.Count ? c.Sum / c.Count : kNoReading;
                ASSERT_TRUE(Same(h.Value(d, q), want))
                    << "day " << d + 1 << " q " << q << ": " << h.Value(d, q) << " != " << want;
                if (c.Count) values.push_back(want);
            }
        // The scale: the lowest cell and the 99th percentile by nearest rank.
        std::sort(values.begin(), values.end());
        EXPECT_EQ(h.Bottom, values.front());
        EXPECT_EQ(h.Top, values[size_t(std::ceil(values.size() * 0.99)) - 1]);
    }
    const THeatMap march = Heat(2024, 3);
    // The gaps: 13 March 06:00 to 09:00 and all of 20 March are blank, never 0.
    for (int q = 24; q < 36; ++q) EXPECT_TRUE(std::isnan(march.Value(12, q))) << q;
    EXPECT_EQ(march.Value(12, 23), 0.5);
    EXPECT_EQ(march.Value(12, 36), 0.5);
    for (int q = 0; q < 96; ++q) EXPECT_TRUE(std::isnan(march.Value(19, q))) << q;
    // 31 March, 92 quarter hours: the hour that never occurs is blank, its neighbours are not.
    for (int q = 8; q < 12; ++q) EXPECT_TRUE(std::isnan(march.Value(30, q))) << q;
    EXPECT_EQ(march.Value(30, 7), 0.5);
    EXPECT_EQ(march.Value(30, 12), 0.25);
    // Its last quarter hour comes from the reading at 00:00 in April's file.
    EXPECT_EQ(march.Value(30, 95), 0.5);
    // One spike does not set the scale: the blocks are 1.3 % of the cells.
    EXPECT_EQ(march.Top, 2.0);
    EXPECT_EQ(march.Bottom, 0.25);
    EXPECT_EQ(march.CellStart(12, 28), EncodeDate(2024, 3, 13) + 7.0 / 24);
}

// A month of one day's readings of Berlin's time, stamped at their ends, with one power
// before the clocks change and another after: which wall-clock quarter hour gets which.
class ClockChangeTest : public BerlinZoneTest {
protected:
    THeatMap Day(int month, int day) {
        const QTimeZone berlin("Europe/Berlin");
        QDateTime t(QDate(2024, month, day), QTime(0, 15), berlin);
        const QDateTime end(QDate(2024, month, day).addDays(1), QTime(0, 0), berlin);
        const int before = QDateTime(QDate(2024, month, day), QTime(0, 0), berlin).offsetFromUtc();
        TZArray list;
        for (; t <= end; t = t.addSecs(900)) {
            // Measured after the change: its quarter hour began at the new offset. The one
            // that ends at the change itself still measured before it.
            const bool after = t.addSecs(-900).offsetFromUtc() != before;
            const QDateTime local = t.toTimeZone(berlin);
            const QDate d = local.date();
            const TDateTime wall = EncodeDate(d.year(), d.month(), d.day()) +
                                   (local.time().hour() * 60 + local.time().minute()) * OneMinute;
            list.push_back(testdata::Reading(wall, 1, after ? 0.75f : 0.25f, 0, 15));
        }
        testdata::WriteMonthFile(dir.path(), 1, 2024, month, testdata::Rows(list));
        return ComputeHeatMap(cache, dir.path(), 1, {2024, month});
    }
    QTemporaryDir dir;
    TMonthFigureCache cache;
};

TEST_F(ClockChangeTest, ShortDayLeavesItsSkippedHourBlank) {
    const THeatMap h = Day(3, 31);
    const int d = 30;
    for (int q = 0; q < 8; ++q) EXPECT_EQ(h.Value(d, q), 1.0) << q; // up to 02:00
    for (int q = 8; q < 12; ++q) EXPECT_TRUE(std::isnan(h.Value(d, q))) << q;
    for (int q = 12; q < 96; ++q) EXPECT_EQ(h.Value(d, q), 3.0) << q;
}

TEST_F(ClockChangeTest, LongDayCarriesBothReadingsOfTheRepeatedHour) {
    const THeatMap h = Day(10, 27);
    const int d = 26;
    // Up to 02:00 summer time, and the quarter hour that ends at the change (stamped 02:00
    // of winter time, after 02:45 of summer time).
    for (int q = 0; q < 8; ++q) EXPECT_EQ(h.Value(d, q), 1.0) << q;
    // 02:00 to 03:00 twice: one reading of each time, their mean.
    for (int q = 8; q < 12; ++q) EXPECT_EQ(h.Value(d, q), 2.0) << q;
    for (int q = 12; q < 96; ++q) EXPECT_EQ(h.Value(d, q), 3.0) << q;
    const TDayProfile p = ComputeDayProfile(cache, dir.path(), 1, {2024, 10});
    EXPECT_EQ(p.Days, 1);
    EXPECT_EQ(p.Of(pdWeekend)[9], 2.0);
    EXPECT_TRUE(std::isnan(p.Of(pdWork)[9]));
}

TEST_F(ClockChangeTest, AFileWhoseClockDidNotChangeKeepsItsQuarterHours) {
    // 96 readings on the short day, stamped as if the clocks had stayed.
    testdata::WriteMonthFile(
        dir.path(), 1, 2024, 3,
        testdata::Series(EncodeDate(2024, 3, 31) + 15 * OneMinute, 96, 15, 1, 0.25f));
    const THeatMap h = ComputeHeatMap(cache, dir.path(), 1, {2024, 3});
    for (int q = 0; q < 96; ++q) EXPECT_EQ(h.Value(30, q), 1.0) << q;
}

// Readings of other intervals cover their quarter hours by their minutes.
TEST(DayProfileSpread, IntervalsSpreadOverTheirQuarterHours) {
    const TDateTime day = EncodeDate(2023, 1, 10); // a Tuesday, no clock change near
    const double minute = OneMinute;
    const struct {
        const char* name;
        TZArray readings;
        std::vector<std::pair<int, double>> cells; // quarter hour, kW; NaN blank
        int rowMinutes;
    } cases[] = {
        {"60 minutes cover four quarter hours at their mean",
         {testdata::Reading(day + 8 * 60 * minute, 1, 2.0f, 0, 60)},
         {{27, kNoReading}, {28, 2.0}, {29, 2.0}, {30, 2.0}, {31, 2.0}, {32, kNoReading}},
         60},
        {"5 minutes are a third of their quarter hour",
         {testdata::Reading(day + (7 * 60 + 5) * minute, 1, 0.125f, 0, 5),
          testdata::Reading(day + (7 * 60 + 15) * minute, 1, 0.25f, 0, 5)},
         {{28, 2.25}, {29, kNoReading}}, // 1.5 and 3 kW over 10 of its 15 minutes
         15},
        {"10 minutes across a quarter hour's end",
         {testdata::Reading(day + (7 * 60 + 20) * minute, 1, 0.25f, 0, 10)},
         {{28, 1.5}, {29, 1.5}},
         15},
        {"a reading at 00:00 ends the day before",
         {testdata::Reading(day + 1, 1, 0.5f, 0, 15)},
         {{95, 2.0}},
         15},
        {"no interval or no number: missing",
         {testdata::Reading(day + 8 * 60 * minute, 1, 2.0f, 0, 0),
          testdata::Reading(day + 9 * 60 * minute, 1, std::nanf(""), 0, 15)},
         {{31, kNoReading}, {35, kNoReading}},
         15},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        TMonthFigureCache cache;
        testdata::WriteMonthFile(dir.path(), 1, 2023, 1, testdata::Rows(c.readings));
        const TDayProfile p = ComputeDayProfile(cache, dir.path(), 1, {2023, 1});
        const THeatMap h = ComputeHeatMap(cache, dir.path(), 1, {2023, 1});
        EXPECT_EQ(h.RowMinutes, c.rowMinutes);
        EXPECT_EQ(h.Rows, 1440 / c.rowMinutes);
        for (const auto& [q, kw] : c.cells) {
            EXPECT_TRUE(Same(p.Of(pdAll)[size_t(q)], kw)) << q << ": " << p.Of(pdAll)[size_t(q)];
            EXPECT_TRUE(Same(p.Of(pdWork)[size_t(q)], kw)) << q;
            EXPECT_TRUE(std::isnan(p.Of(pdWeekend)[size_t(q)])) << q;
            const int row = q * 15 / c.rowMinutes;
            EXPECT_TRUE(Same(h.Value(9, row), kw)) << q << ": " << h.Value(9, row);
        }
    }
}

TEST_F(DayProfileTest, OneReadServesProfileAndHeatMapAndAChangeIsReadAgain) {
    Profile(2024, 0);
    int64_t reads = cache.Reads();
    EXPECT_EQ(reads, 13); // the year's files and January's, for 31 December's last quarter
    Heat(2024, 0);
    Profile(2024, 3);
    EXPECT_EQ(cache.Reads(), reads);
    // The year's figures beside them in the same cache: each kept, neither read twice.
    ComputeYearFigures(cache, dir.path(), 1, 2024, ybMonth, false);
    reads = cache.Reads();
    ComputeYearFigures(cache, dir.path(), 1, 2024, ybMonth, false);
    Heat(2024, 0);
    EXPECT_EQ(cache.Reads(), reads);

    // Another program writes March anew: read again, its new readings shown.
    TZArray march = data.Month(2024, 3);
    for (TZData& r : march) r.E *= 2;
    testdata::AgeFile(testdata::WriteMonthFile(dir.path(), 1, 2024, 3, testdata::Rows(march)));
    const THeatMap h = Heat(2024, 3);
    EXPECT_EQ(cache.Reads(), reads + 1);
    EXPECT_EQ(h.Value(0, 0), 1.0);
    EXPECT_EQ(h.Value(30, 95), 0.5); // from April's file, unchanged
}

TEST_F(DayProfileTest, ADamagedFileIsNamedAndCountsAsNoReadings) {
    const QString path = dir.filePath(GetDataFileName(1, EncodeDate(2024, 3, 1)));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("not a month file");
    f.close();
    testdata::AgeFile(path);
    const TDayProfile p = Profile(2024, 3);
    ASSERT_EQ(p.Errors.size(), 1);
    EXPECT_TRUE(p.Errors[0].contains(QFileInfo(path).fileName())) << p.Errors[0].toStdString();
    // Only 31 March's last quarter hour, from April's file.
    EXPECT_EQ(p.Days, 1);
    EXPECT_EQ(p.Of(pdAll)[95], 0.5);
    EXPECT_TRUE(std::isnan(p.Of(pdAll)[0]));
    const THeatMap h = Heat(2024, 3);
    EXPECT_EQ(h.Errors, p.Errors);
    EXPECT_TRUE(std::isnan(h.Value(0, 0)));
}

} // namespace

// A month file read through a small buffer fills the same quarter hours as all its records at
// once, also where a piece ends next to the clock change (the reading before is carried over).
TEST_F(DayProfileTest, AFileReadInPiecesFillsTheSameQuarterHours) {
    const QTimeZone berlin("Europe/Berlin");
    for (int month : {3, 10}) {
        const QString path = dir.filePath(GetDataFileName(1, EncodeDate(2024, month, 1)));
        std::vector<TZData> records;
        ASSERT_TRUE(ReadMonthRecords(path, records));
        const auto changes = ClockChanges(2024, month, berlin);
        const TMonthCells whole = MonthCellsOf(records, 2024, month, changes);
        for (size_t piece : {size_t(1), size_t(7), size_t(1000)}) {
            SCOPED_TRACE(testing::Message() << "month " << month << ", pieces of " << piece);
            TCellFill fill(2024, month, changes);
            std::vector<TZData> buffer(piece);
            std::vector<TZData> seen;
            ASSERT_TRUE(ReadMonthRecords(path, buffer, [&](std::span<const TZData> r) {
                seen.insert(seen.end(), r.begin(), r.end());
                fill.Add(r);
            }));
            ASSERT_EQ(seen.size(), records.size());
            EXPECT_EQ(std::memcmp(seen.data(), records.data(), records.size() * sizeof(TZData)), 0);
            const TMonthCells cells = fill.Finish();
            EXPECT_EQ(cells.Interval, whole.Interval);
            ASSERT_EQ(cells.Cells.size(), whole.Cells.size());
            for (size_t i = 0; i < cells.Cells.size(); ++i) {
                EXPECT_EQ(cells.Cells[i].Energy, whole.Cells[i].Energy) << i;
                EXPECT_EQ(cells.Cells[i].Seconds, whole.Cells[i].Seconds) << i;
            }
        }
    }
}
