// Navigation arithmetic on plain values.
#include "app/core/Navigation.h"
#include "tests/support/TestUtil.h"

#include <gtest/gtest.h>

namespace {

struct MonthCase {
    TDateTime from;
    int months; // moved by IncMonth
    TDateTime expected;
};

TEST(NavigationTest, MovingByMonthsClampsTheDayAndKeepsTheTime) {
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
    EXPECT_DOUBLE_EQ(ReplaceMonth(2, march), EncodeDateTime(2024, 2, 29, 8, 15));
    EXPECT_DOUBLE_EQ(ReplaceYear(2023, EncodeDateTime(2024, 2, 29, 1, 0)),
                     EncodeDateTime(2023, 2, 28, 1, 0));
    EXPECT_DOUBLE_EQ(ReplaceYear(2030, march), EncodeDateTime(2030, 3, 31, 8, 15));
}

TEST(NavigationTest, MovingTheStartKeepsTheLength) {
    const TTimeRange old{EncodeDateTime(2024, 1, 10, 6, 0), EncodeDateTime(2024, 1, 12, 18, 0)};
    const TTimeRange r = MoveRangeStart(old, EncodeDateTime(2024, 3, 5, 23, 59), EncodeTime(7, 45));
    EXPECT_NEAR(r.Start, EncodeDateTime(2024, 3, 5, 7, 45), 1e-9);
    EXPECT_NEAR(r.End - r.Start, old.End - old.Start, 1e-9);
}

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
