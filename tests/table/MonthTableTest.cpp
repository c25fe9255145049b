// Totals, day stepping, record edits and the meter reading on plain month lists.
#include "logic/MonthTable.h"
#include "tests/support/MonthData.h"
#include "tests/support/TestUtil.h"

#include <gtest/gtest.h>
#include <limits>

using testdata::Join;
using testdata::Series;

namespace {

// 1 and 2 March 2024 in 5-minute steps, then 3 March 00:00: 577 records.
TDataArray MarchDays() {
    // A day has 288 steps of 5 minutes, so record 288 is 2 March 00:00 and record 576 is 3 March
    // 00:00.
    return Series(EncodeDate(2024, 3, 1), 2 * 288 + 1, 5);
}

// Both ends of the range are inclusive. Midnight's record closes one day and opens the next, so
// record 288 belongs to both ranges.
TEST(MonthTable, DayRangeCoversTheDayUpToTheFirstRecordOfTheNext) {
    const TDataArray d = MarchDays();
    const int mlen = static_cast<int>(d.size());
    struct Case {
        int a, first, last;
    } cases[] = {
        {0, 1, 288},     // record 0 counts as 1 March, but is never added
        {100, 1, 288},   // 1 March 00:05 .. 2 March 00:00: 288 records
        {288, 288, 576}, // 2 March 00:00 .. 3 March 00:00: 289 records
        {500, 288, 576}, //
        {576, 576, 576}, // the last day runs to the month's last record
    };
    for (const Case& c : cases) {
        const TDayRange r = DayRange(d, mlen, c.a);
        EXPECT_EQ(r.first, c.first) << "a=" << c.a;
        EXPECT_EQ(r.last, c.last) << "a=" << c.a;
    }
    // 0.1 has no exact binary form, hence a tolerance instead of equality.
    EXPECT_NEAR(DayTotal(d, mlen, 300), 289 * 0.1f, 1e-4);
    EXPECT_NEAR(DayTotal(d, mlen, 5), 288 * 0.1f, 1e-4);
}

// The list holds 15 records but the month length passed in is 10. One April record slipping in
// would add 100 and show at once.
TEST(MonthTable, DayTotalNeverReachesIntoTheFollowingMonthOrPastTheList) {
    // 31 March, then April's records behind the month.
    TDataArray d = Join(Series(EncodeDate(2024, 3, 31), 10, 60, 1, 1.0f),
                        Series(EncodeDate(2024, 4, 1), 5, 60, 1, 100.0f));
    // Records 1 to 9 count, 1.0 each. MonthTotal below also takes record 0 and so comes to 10.
    EXPECT_DOUBLE_EQ(DayTotal(d, 10, 4), 9.0);
    EXPECT_DOUBLE_EQ(DayTotal(d, 10, 9), 9.0);
    // A month of one record has no record 1 to count.
    EXPECT_DOUBLE_EQ(DayTotal(d, 1, 0), 0.0);
    EXPECT_DOUBLE_EQ(DayTotal(d, 0, 0), 0.0);
    EXPECT_DOUBLE_EQ(MonthTotal(d, 0), 0.0);
    EXPECT_DOUBLE_EQ(MonthTotal(d, 10), 10.0);
}

// The functions return a record index, or -1 when there is nowhere to go. With hourly records, day
// n of the month starts at index (n - 1) * 24.
TEST(MonthTable, DaySteppingFindsTheFirstRecordOfTheTargetDay) {
    // April 2024 (30 days), hourly from 1 April 00:00.
    const TDataArray d = Series(EncodeDate(2024, 4, 1), 30 * 24, 60);
    const int mlen = static_cast<int>(d.size());
    // Record 658, 28 April 10:00.
    const int on28th = 27 * 24 + 10;
    EXPECT_EQ(DaysForwardTarget(d, mlen, on28th, 5), -1); // 3 May is not in the list
    EXPECT_EQ(DaysForwardTarget(d, mlen, on28th, 1), 28 * 24);
    EXPECT_EQ(DaysForwardTarget(d, mlen, 5, 5), 5 * 24);    // the 6th from 00:00
    EXPECT_EQ(DaysBackTarget(d, mlen, on28th, 5), 22 * 24); // first record of the 23rd
    // Record 30 is 2 April 06:00, so one day back is 1 April, whose first record is index 0.
    EXPECT_EQ(DaysBackTarget(d, mlen, 30, 1), 0);           // the 1st reaches back to record 1
    EXPECT_EQ(DaysBackTarget(d, mlen, 10, 1), -1);          // 31 March is not in the list
    // An index equal to the month length means that no record is current, and stepping from there
    // finds nothing in either direction.
    EXPECT_EQ(DaysBackTarget(d, mlen, mlen, 1), -1);
    EXPECT_EQ(DaysForwardTarget(d, mlen, mlen, 1), -1);
    // A target day whose only record is the month's last one cannot be reached.
    EXPECT_EQ(DaysForwardTarget(Series(EncodeDate(2024, 4, 29), 25, 60), 25, 3, 1), -1);
}

// Blanks around the text are accepted and a lone number is the hour. The point in "10.15" is
// refused because the German form separates with a colon.
TEST(MonthTable, TimeOfDayReadsTheLocaleForm) {
    const TFormatSettings fs = GermanFormatSettings();
    struct Case {
        const char* text;
        bool ok;
        int h, m, s;
    } cases[] = {
        {"09:00", true, 9, 0, 0},  {"9", true, 9, 0, 0},      {" 23:59:30 ", true, 23, 59, 30},
        {"24:00", false, 0, 0, 0}, {"10:60", false, 0, 0, 0}, {"10.15", false, 0, 0, 0},
        {"", false, 0, 0, 0},      {"1a:00", false, 0, 0, 0}, {"10:15:00:00", false, 0, 0, 0},
    };
    for (const Case& c : cases) {
        // t is only looked at after a success, so the table's zeros for refused texts mean
        // nothing.
        TDateTime t = -1;
        EXPECT_EQ(TryStrToTime(QString::fromUtf8(c.text), fs, t), c.ok) << c.text;
        if (c.ok) {
            EXPECT_DOUBLE_EQ(t, EncodeTime(c.h, c.m, c.s)) << c.text;
        }
    }
}

// Energy and last value are taken over in all three cases, even when the time text is unreadable
// and the old time stays.
TEST(MonthTable, RecordEditKeepsTheDateAndTakesTheTimeOnlyWhenChanged) {
    const TFormatSettings fs = GermanFormatSettings();
    const TDateTime old = EncodeDateTime(2024, 3, 12, 10, 15);
    struct Case {
        bool changed;
        const char* text;
        TDateTime expected;
    } cases[] = {
        {true, "09:00", EncodeDateTime(2024, 3, 12, 9, 0)},
        {true, "kaputt", old},
        {false, "09:00", old},
    };
    for (const Case& c : cases) {
        TZData rec;
        rec.Zeit = old;
        // 0.375 and 1234.5 are exact in float, so storing them loses nothing.
        ApplyRecordEdit(rec, {c.changed, QString::fromUtf8(c.text), 0.375, 1234.5}, fs);
        EXPECT_DOUBLE_EQ(rec.Zeit, c.expected) << c.text;
        EXPECT_FLOAT_EQ(rec.E, 0.375f);
        EXPECT_FLOAT_EQ(rec.P, 1234.5f);
    }
}

// When the previous month ends on its last day, the start value is its last reading plus that
// record's consumption: 120.5 + 0.25 = 120.75. Otherwise, and with an empty previous month, it is
// the first reading of the month itself, 77.
TEST(MonthTable, MeterStartValueComesFromAPreviousMonthEndingOnItsLastDay) {
    const TDataArray march = Series(EncodeDate(2024, 3, 1), 3, 60, 17, 0.5f, 77.0f);
    const TDataArray to29th = Series(EncodeDateTime(2024, 2, 29, 23, 0), 1, 60, 17, 0.25f, 120.5f);
    const TDataArray to28th = Series(EncodeDateTime(2024, 2, 28, 23, 0), 1, 60, 17, 0.25f, 120.5f);
    EXPECT_DOUBLE_EQ(MeterStartValue(to29th, 29, march, 3), 120.75);
    EXPECT_DOUBLE_EQ(MeterStartValue(to28th, 29, march, 3), 77.0);
    EXPECT_DOUBLE_EQ(MeterStartValue({}, 29, march, 3), 77.0);
}

// Each reading is the one before plus the consumption of the record before: 130, then 130 + 0.5,
// then 130.5 + 1.25. April's record lies beyond the month length of 3 and keeps its 5.
TEST(MonthTable, MeterReadingRunsThroughTheMonthOnly) {
    TDataArray d = Join(Series(EncodeDate(2024, 3, 1), 3, 60, 17, 0.5f, 0.0f),
                        Series(EncodeDate(2024, 4, 1), 1, 60, 17, 0.5f, 5.0f));
    d[1].Data.E = 1.25f;
    SetMeterReading(d, 3, 130.0);
    EXPECT_FLOAT_EQ(d[0].Data.P, 130.0f);
    EXPECT_FLOAT_EQ(d[1].Data.P, 130.5f);
    EXPECT_FLOAT_EQ(d[2].Data.P, 131.75f);
    EXPECT_FLOAT_EQ(d[3].Data.P, 5.0f);
}

// Infinite and undefined consumptions add nothing. Records 0, 1 and 5 are left, 0.5 each, for a
// month total of 1.5; the day total leaves out record 0 as well.
TEST(MonthTable, DamagedReadingsCountAsMissingAndShowAsTheyAre) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    TDataArray d = Series(EncodeDate(2024, 3, 1), 6, 60, 1, 0.5f, 0.0f);
    d[2].Data.E = inf;
    d[3].Data.E = nan;
    d[4].Data.E = -inf;
    EXPECT_DOUBLE_EQ(MonthTotal(d, 6), 1.5);
    EXPECT_DOUBLE_EQ(DayTotal(d, 6, 3), 1.0); // records 1 to 5
    SetMeterReading(d, 6, 10.0);
    // The reading reaches 11 at record 2 and stands still over the three damaged ones. Record 5's
    // own 0.5 would only show in a record after it.
    for (int i = 2; i < 6; ++i) EXPECT_FLOAT_EQ(d[size_t(i)].Data.P, 11.0f) << i;
    EXPECT_EQ(RecordText(d[2].Data, 2), QStringLiteral("INF"));
    EXPECT_EQ(RecordText(d[3].Data, 2), QStringLiteral("NAN"));
    EXPECT_EQ(RecordText(d[4].Data, 2), QStringLiteral("-INF"));
}

// 3e6 is a finite day number and is still refused, so a test for NaN and infinity alone would not
// do. The two leading blanks belong to the column's text.
TEST(MonthTable, ATimeOutsideTheCalendarShowsAsInvalid) {
    TZData r;
    for (double t : {std::numeric_limits<double>::quiet_NaN(),
                     std::numeric_limits<double>::infinity(), -3.7e34, 3e6}) {
        r.Zeit = t;
        EXPECT_EQ(RecordText(r, 0), QStringLiteral("  ungültig")) << t;
    }
    r.Zeit = EncodeDateTime(2024, 3, 5, 7, 12);
    EXPECT_EQ(RecordText(r, 0), QStringLiteral("  05.03.24 07:12"));
}

} // namespace
