// Navigation arithmetic on plain values.
#include "logic/Navigation.h"
#include "tests/support/TestUtil.h"

#include <gtest/gtest.h>

namespace {

// Checks calendar arithmetic on TDateTime values and the correction of a picked range end, with
// plain values and no window. The tests share no state; most walk a table of inputs and expected
// results, so a new case is one more row. Calendar moves are compared with EXPECT_DOUBLE_EQ, while
// results that come from adding or subtracting day fractions get a small tolerance.
struct MonthCase {
    TDateTime from;
    int months; // moved by IncMonth
    TDateTime expected;
};

TEST(NavigationTest, MovingByMonthsClampsTheDayAndKeepsTheTime) {
    // A day the target month lacks becomes that month's last day: 31 January plus one month is 28
    // February in 2023 but 29 February in 2024. Negative counts follow the same rule, so 29
    // February 2024 minus 12 months is 28 February 2023.
    const MonthCase cases[] = {
        {EncodeDateTime(2023, 1, 31, 10, 30), 1, EncodeDateTime(2023, 2, 28, 10, 30)},
        {EncodeDateTime(2024, 1, 31, 10, 30), 1, EncodeDateTime(2024, 2, 29, 10, 30)},
        {EncodeDateTime(2024, 12, 15, 6, 0), 1, EncodeDateTime(2025, 1, 15, 6, 0)},
        {EncodeDateTime(2024, 3, 31, 0, 0), -1, EncodeDateTime(2024, 2, 29, 0, 0)},
        {EncodeDateTime(2024, 2, 29, 12, 0), -12, EncodeDateTime(2023, 2, 28, 12, 0)},
    };
    for (const MonthCase& c : cases) EXPECT_DOUBLE_EQ(IncMonth(c.from, c.months), c.expected);
}

TEST(NavigationTest, ReplaceMonthAndYear) {
    const TDateTime march = EncodeDateTime(2024, 3, 31, 8, 15);
    EXPECT_DOUBLE_EQ(ReplaceMonth(12, march), EncodeDateTime(2024, 12, 31, 8, 15));
    EXPECT_DOUBLE_EQ(ReplaceMonth(1, march), EncodeDateTime(2024, 1, 31, 8, 15));
    // March 31 has no counterpart in February, so the day falls to 29, as 2024 is a leap year;
    // 8:15 stays.
    EXPECT_DOUBLE_EQ(ReplaceMonth(2, march), EncodeDateTime(2024, 2, 29, 8, 15));
    EXPECT_DOUBLE_EQ(ReplaceYear(2023, EncodeDateTime(2024, 2, 29, 1, 0)),
                     EncodeDateTime(2023, 2, 28, 1, 0));
    EXPECT_DOUBLE_EQ(ReplaceYear(2030, march), EncodeDateTime(2030, 3, 31, 8, 15));
}

TEST(NavigationTest, MovingTheStartKeepsTheLength) {
    const TTimeRange old{EncodeDateTime(2024, 1, 10, 6, 0), EncodeDateTime(2024, 1, 12, 18, 0)};
    // The day comes from the second argument and the time of day from the third, so the 23:59 is
    // dropped for 7:45. The old length of two days and twelve hours puts the new end at 7 March
    // 19:45.
    const TTimeRange r = MoveRangeStart(old, EncodeDateTime(2024, 3, 5, 23, 59), EncodeTime(7, 45));
    EXPECT_NEAR(r.Start, EncodeDateTime(2024, 3, 5, 7, 45), 1e-9);
    EXPECT_NEAR(r.End - r.Start, old.End - old.Start, 1e-9);
}

// The end pickers after a change: what they show and the end they give.
TEST(NavigationTest, ThePickedEndIsCorrectedAgainstTheStart) {
    // Two rules meet here. An end not after the start moves to the start's day with the picked
    // time, and if that is still not later, to one hour after the start: 10:17 gives 11:17, and
    // 23:30 gives 0:30 of the next day. An end more whole days away than the start's month has
    // days is pulled back to that many days: from 2 February 2026 it is 28 days, to 2 March.
    struct {
        const char* what;
        TDateTime start;
        QDate date;
        QTime time;
        QDate shownDate;
        QTime shownTime; // invalid: the end time picker keeps what it showed
        TDateTime end;
    } const cases[] = {
        {"later the same month", EncodeDateTime(2026, 3, 10, 10, 17), QDate(2026, 3, 20),
         QTime(8, 0), QDate(2026, 3, 20), QTime(), EncodeDateTime(2026, 3, 20, 8, 0)},
        {"seconds are not shown", EncodeDateTime(2026, 3, 10, 10, 17), QDate(2026, 3, 11),
         QTime(12, 30, 42), QDate(2026, 3, 11), QTime(), EncodeDateTime(2026, 3, 11, 12, 30)},
        {"before the start, time not later", EncodeDateTime(2026, 3, 10, 10, 17), QDate(2026, 3, 8),
         QTime(10, 17), QDate(2026, 3, 10), QTime(11, 17), EncodeDateTime(2026, 3, 10, 11, 17)},
        {"before the start, time later", EncodeDateTime(2026, 3, 10, 10, 17), QDate(2026, 3, 8),
         QTime(14, 0), QDate(2026, 3, 10), QTime(), EncodeDateTime(2026, 3, 10, 14, 0)},
        {"the start itself", EncodeDateTime(2026, 3, 10, 10, 17), QDate(2026, 3, 10), QTime(10, 17),
         QDate(2026, 3, 10), QTime(11, 17), EncodeDateTime(2026, 3, 10, 11, 17)},
        {"one hour over midnight", EncodeDateTime(2026, 3, 10, 23, 30), QDate(2026, 3, 9),
         QTime(0, 30), QDate(2026, 3, 11), QTime(0, 30), EncodeDateTime(2026, 3, 11, 0, 30)},
        {"more days than February", EncodeDateTime(2026, 2, 2, 10, 17), QDate(2026, 3, 14),
         QTime(10, 17), QDate(2026, 3, 2), QTime(), EncodeDateTime(2026, 3, 2, 10, 17)},
        {"more days than a leap February", EncodeDateTime(2028, 2, 2, 10, 17), QDate(2028, 3, 14),
         QTime(10, 17), QDate(2028, 3, 2), QTime(), EncodeDateTime(2028, 3, 2, 10, 17)},
        {"exactly 28 days", EncodeDateTime(2026, 2, 2, 10, 17), QDate(2026, 3, 2), QTime(10, 17),
         QDate(2026, 3, 2), QTime(), EncodeDateTime(2026, 3, 2, 10, 17)},
        {"29 whole days", EncodeDateTime(2026, 2, 2, 10, 17), QDate(2026, 3, 3), QTime(10, 17),
         QDate(2026, 3, 2), QTime(), EncodeDateTime(2026, 3, 2, 10, 17)},
        // Only whole days count: 28 days and 22 hours stay.
        {"28 whole days and some hours", EncodeDateTime(2026, 2, 2, 10, 17), QDate(2026, 3, 3),
         QTime(9, 0), QDate(2026, 3, 3), QTime(), EncodeDateTime(2026, 3, 3, 9, 0)},
        {"more days than March", EncodeDateTime(2026, 3, 5, 8, 0), QDate(2026, 4, 10), QTime(8, 0),
         QDate(2026, 4, 5), QTime(), EncodeDateTime(2026, 4, 5, 8, 0)},
    };
    for (const auto& c : cases) {
        const TRangeEnd r = CorrectRangeEnd(c.start, c.date, c.time);
        EXPECT_EQ(r.Date, c.shownDate) << c.what;
        // TimeSet is expected only where the table holds a valid time; otherwise Time is not
        // compared.
        EXPECT_EQ(r.TimeSet, c.shownTime.isValid()) << c.what;
        if (c.shownTime.isValid()) {
            EXPECT_EQ(r.Time, c.shownTime) << c.what;
        }
        // A tenth of a second is tight enough to catch the 42 picked seconds if they slipped into
        // the end.
        EXPECT_NEAR(r.End, c.end, OneSecond / 10) << c.what;
    }
}

// Sensors come in groups of eight: from 1 for dmStrom, from 9 for dmGas, from 17 for dmWasser.
// Sensor 10 is second in its group, so it maps to 18 or 2. The last group ends at 23, so places 7
// and 8 both land there: 8 and 16 give 23 instead of 24.
TEST(NavigationTest, KindButtonKeepsThePlaceInTheGroupOfEight) {
    struct {
        TDisplayMode wanted;
        int sensor, expected;
    } const cases[] = {{dmWasser, 10, 18}, {dmStrom, 10, 2}, {dmWasser, 16, 23}, {dmGas, 1, 9},
                       {dmGas, 23, 15},    {dmStrom, 17, 1}, {dmWasser, 8, 23},  {dmGas, 8, 16}};
    for (const auto& c : cases)
        EXPECT_EQ(SensorForMode(c.wanted, c.sensor), c.expected) << c.sensor;
}

} // namespace
