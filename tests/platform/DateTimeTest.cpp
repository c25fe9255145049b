// Date-times: encoding and decoding, months, weekdays and times outside the calendar.
#include "platform/DateTime.h"
#include "tests/support/TestUtil.h"

#include <limits>
#include <tuple>

// Pins down date-times as doubles that count days from 30 December 1899, with the time of day in
// the fraction. Encoding and decoding are checked against known numbers first, then month steps,
// weekdays and month lengths build on them. Values outside the calendar decode as day 0, and the
// other functions must then answer as they do for that day.
TEST(DateTime, EncodeDecodeRoundTrip) {
    struct Case {
        int y, m, d, h, n, s;
        double value;
    } cases[] = {
        {1899, 12, 30, 0, 0, 0, 0.0},
        {1900, 1, 1, 0, 0, 0, 2.0},
        {2024, 3, 1, 0, 15, 0, 45352.0 + 15.0 / 1440.0},
        {2024, 2, 29, 12, 0, 0, 45351.5},
        {1899, 12, 29, 6, 0, 0, -1.25},
    };
    // Before day 0 the fraction still runs forwards within its day: -1.25 is day -1 plus a quarter
    // of a day, so 29 December at 06:00.
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(EncodeDateTime(c.y, c.m, c.d, c.h, c.n, c.s), c.value) << c.y << c.m;
        int y, m, d, h, n, s, ms;
        DecodeDateTime(c.value, y, m, d, h, n, s, ms);
        EXPECT_EQ(std::tie(y, m, d, h, n, s), std::tie(c.y, c.m, c.d, c.h, c.n, c.s));
    }
}

TEST(DateTime, IncMonthClampsTheDay) {
    EXPECT_DOUBLE_EQ(IncMonth(EncodeDate(2024, 1, 31)), EncodeDate(2024, 2, 29));
    EXPECT_DOUBLE_EQ(IncMonth(EncodeDate(2023, 1, 31)), EncodeDate(2023, 2, 28));
    EXPECT_DOUBLE_EQ(IncMonth(EncodeDate(2024, 12, 15)), EncodeDate(2025, 1, 15));
    EXPECT_DOUBLE_EQ(IncMonth(EncodeDate(2024, 1, 15), -1), EncodeDate(2023, 12, 15));
    // The day is clamped from 31 to 29, but the time of day must survive the step.
    EXPECT_DOUBLE_EQ(IncMonth(EncodeDateTime(2024, 3, 31, 10, 30), -1),
                     EncodeDateTime(2024, 2, 29, 10, 30));
}

TEST(DateTime, DayOfWeekAndMonthLengths) {
    EXPECT_EQ(DayOfWeek(EncodeDate(2024, 3, 1)), 6); // a Friday
    // Weekdays count from Sunday as 1, so day 0, a Saturday, is 7.
    EXPECT_EQ(DayOfWeek(EncodeDate(1899, 12, 30)), 7);
    EXPECT_EQ(DaysInAMonth(2024, 2), 29);
    // Century years are leap years only when 400 divides them: 1900 is not, 2000 is.
    EXPECT_EQ(DaysInAMonth(1900, 2), 28);
    EXPECT_EQ(DaysInAMonth(2000, 2), 29);
}

TEST(DateTime, TimesOutsideTheCalendarDecodeAsTheEpoch) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    for (double dt : {nan, inf, -inf, -3.7e34, 1e300, MaxDateTime + 1, MinDateTime - 1.5}) {
        EXPECT_FALSE(IsValidDateTime(dt)) << dt;
        int y, m, d, h, n, s, ms;
        DecodeDateTime(dt, y, m, d, h, n, s, ms);
        EXPECT_EQ(std::make_tuple(y, m, d, h, n, s, ms), std::make_tuple(1899, 12, 30, 0, 0, 0, 0))
            << dt;
        EXPECT_EQ(DayOfWeek(dt), 7) << dt;
        EXPECT_DOUBLE_EQ(DateOf(dt), 0) << dt;
        // The step starts from the decoded day 0: 30 December 1899 plus one month.
        EXPECT_DOUBLE_EQ(IncMonth(dt), EncodeDate(1900, 1, 30)) << dt;
    }
    // The calendar's own ends stay dates.
    struct Case {
        double dt;
        int y, m, d, h, n;
    } edges[] = {{MaxDateTime + 0.5, 9999, 12, 31, 12, 0}, {MinDateTime - 0.25, 1, 1, 1, 6, 0}};
    // MaxDateTime is the start of its day, so noon on it is still valid while MaxDateTime + 1 is
    // not. At the lower end the fraction again runs forwards: MinDateTime - 0.25 is 06:00 on the
    // first day.
    for (const Case& c : edges) {
        EXPECT_TRUE(IsValidDateTime(c.dt));
        int y, m, d, h, n, s, ms;
        DecodeDateTime(c.dt, y, m, d, h, n, s, ms);
        EXPECT_EQ(std::make_tuple(y, m, d, h, n), std::make_tuple(c.y, c.m, c.d, c.h, c.n));
    }
}
