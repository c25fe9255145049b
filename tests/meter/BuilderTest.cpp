// Readings of whole intervals from a register: values, stamps, gaps, falls, a clock going back.
#include "meter/core/ReadingBuilder.h"

#include <gtest/gtest.h>

namespace {

const TDateTime kDay = EncodeDate(2024, 3, 1);

TDateTime At(int h, int m, int s = 0) {
    return kDay + EncodeTime(h, m, s);
}

struct TSample {
    TDateTime T;
    double R;
    std::optional<double> P;
};

TZArray Feed(TReadingBuilder& b, const std::vector<TSample>& samples, int* falls = nullptr,
             int* back = nullptr) {
    TZArray out;
    for (const TSample& s : samples) {
        TReadingNotes n;
        if (auto r = b.Sample(s.T, s.R, s.P, &n)) out.push_back(*r);
        if (falls) *falls += n.RegisterFell;
        if (back) *back += n.ClockBack;
    }
    return out;
}

} // namespace

TEST(ReadingBuilder, IntervalsAlignedAndStampedAtTheirEnd) {
    TReadingBuilder b(3, 5, false);
    // Samples every 10 s from 11:58:20 to 12:16:00: the first reading begins at 12:00.
    std::vector<TSample> s;
    for (int i = 0; i <= 104; ++i) {
        const int secs = 11 * 3600 + 58 * 60 + 20 + 10 * i;
        s.push_back({kDay + secs / 86400.0, 100 + i * 0.001, i == 50 ? 3.5 : 1.0});
    }
    const TZArray r = Feed(b, s);
    ASSERT_EQ(r.size(), 3u);
    for (size_t i = 0; i < r.size(); ++i) {
        EXPECT_DOUBLE_EQ(r[i].Zeit, At(12, 5 * int(i + 1)));
        EXPECT_EQ(r[i].Nr, 3);
        EXPECT_EQ(r[i].Iv, 5);
        EXPECT_NEAR(r[i].E, 0.030, 1e-5); // 30 samples of 1 Wh each
    }
    EXPECT_FLOAT_EQ(r[0].P, 1.0f);
    EXPECT_FLOAT_EQ(r[1].P, 3.5f); // the sample at 12:06:40 lies in the second one
    EXPECT_FLOAT_EQ(r[2].P, 1.0f);
}

TEST(ReadingBuilder, GapFallAndClockBack) {
    TReadingBuilder b(1, 15, false);
    int falls = 0, back = 0;
    const TZArray r = Feed(b,
                           {{At(0, 0), 10.0, {}},
                            {At(0, 14), 10.5, {}},
                            {At(0, 15, 3), 10.6, {}}, // closes 00:15: E 0.6, no power: mean
                            {At(1, 20, 5), 12.6, {}}, // after a gap: 00:15 .. 01:15, 65 min
                            {At(1, 25), 0.5, {}},     // meter replaced
                            {At(1, 26), 0.4, {}},     // still falling: reported once
                            {At(1, 27), 0.9, {}},
                            {At(1, 10), 5.0, {}}, // clock back before 01:15: passed over
                            {At(1, 30), 1.0, {}}},
                           &falls, &back);
    ASSERT_EQ(r.size(), 3u);
    EXPECT_DOUBLE_EQ(r[0].Zeit, At(0, 15));
    EXPECT_NEAR(r[0].E, 0.6, 1e-6);
    EXPECT_NEAR(r[0].P, 0.6 * 4, 1e-5);
    EXPECT_DOUBLE_EQ(r[1].Zeit, At(1, 15));
    EXPECT_EQ(r[1].Iv, 60);
    EXPECT_NEAR(r[1].E, 2.0, 1e-6);
    EXPECT_DOUBLE_EQ(r[2].Zeit, At(1, 30));
    EXPECT_EQ(r[2].Iv, 15);
    EXPECT_NEAR(r[2].E, 0.6, 1e-6); // 0.5 after the fall (from 0.4 to 0.9), then 0.1
    EXPECT_GE(r[2].E, 0);
    EXPECT_EQ(falls, 1);
    EXPECT_EQ(back, 1);
}

TEST(ReadingBuilder, GasMeterReadingAndResume) {
    TReadingBuilder b(9, 60, true);
    b.Resume(At(10, 0), 500.0);
    const TZArray r =
        Feed(b, {{At(10, 30), 500.5, {}}, {At(11, 0), 501.0, {}}, {At(13, 0, 9), 503.0, {}}});
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[0].Iv, 60);
    EXPECT_FLOAT_EQ(r[0].E, 1.0f);
    EXPECT_FLOAT_EQ(r[0].P, 500.0f); // the reading before its consumption
    EXPECT_EQ(r[1].Iv, 120);
    EXPECT_FLOAT_EQ(r[1].P, 501.0f);
    EXPECT_DOUBLE_EQ(b.LastStamp(), At(13, 0));
}

TEST(ReadingBuilder, MidnightAlignsIntervalsThatDoNotDivideTheDay) {
    TReadingBuilder b(1, 7, false);
    const TZArray r = Feed(
        b, {{At(23, 48), 1, {}}, {At(23, 55), 2, {}}, {kDay + 1 + EncodeTime(0, 0, 5), 3, {}}});
    ASSERT_EQ(r.size(), 2u);
    EXPECT_DOUBLE_EQ(r[1].Zeit, kDay + 1);
    EXPECT_EQ(r[1].Iv, 5); // 23:55 to 00:00
}
