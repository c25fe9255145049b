// The full scale's steps on plain values: the step by decade, the limit below which going down
// stops, and sums of tenths that meet the decade limits exactly.
#include "logic/Charts.h"

#include <gtest/gtest.h>
#include <limits>

namespace {

TEST(YRangeStepTest, StepsByDecade) {
    struct {
        double from;
        bool up;
        double to; // -1: no step
    } const cases[] = {
        {0.1, true, 0.2},  {1.9, true, 2},    {2, true, 3},       {19, true, 20},
        {20, true, 30},    {199, true, 209},  {200, true, 300},   {1000, true, 1100},
        {0.15, false, -1}, {0.1, false, -1},  {0.16, false, 0.1}, {0.2, false, 0.1},
        {2, false, 1.9},   {2.5, false, 1.5}, {3, false, 2},      {20, false, 19},
        {21, false, 11},   {200, false, 190}, {201, false, 101},  {1000, false, 900},
    };
    for (const auto& c : cases) {
        const std::optional<double> v = StepYRange(c.from, c.up);
        if (c.to < 0) {
            EXPECT_FALSE(v.has_value()) << c.from << (c.up ? " up" : " down");
            continue;
        }
        ASSERT_TRUE(v.has_value()) << c.from << (c.up ? " up" : " down");
        EXPECT_DOUBLE_EQ(*v, c.to) << c.from << (c.up ? " up" : " down");
    }
    EXPECT_FALSE(StepYRange(std::numeric_limits<double>::quiet_NaN(), false).has_value());
}

// Nineteen tenths from 0.1 are 2 exactly, so that the next step up is 1 and down is 0.1 again.
TEST(YRangeStepTest, RepeatedStepsMeetTheLimitsExactly) {
    double v = 0.1;
    for (int i = 0; i < 19; ++i) v = *StepYRange(v, true);
    EXPECT_EQ(v, 2.0);
    EXPECT_EQ(*StepYRange(v, true), 3.0);
    EXPECT_EQ(*StepYRange(v, false), 1.9);
    for (int i = 0; i < 18; ++i) v = *StepYRange(v, false);
    EXPECT_EQ(v, 0.2);
}

} // namespace
