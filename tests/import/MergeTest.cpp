// Merging a block of readings into the month, as both imports do.
#include "ImportFixture.h"

namespace {
TDateTime T(int h, int n, int s = 0) {
    return EncodeDateTime(2024, 3, 1, h, n, s);
}
} // namespace

// The block goes in as a whole and keeps its own order: 00:30 before 00:15 stays that way between
// 00:00 and 01:00. The last case shows that readings two seconds apart count as different times.
TEST(Merge, BlockGoesToItsPlaceInFileOrder) {
    struct Case {
        const char* name;
        std::vector<TDateTime> month, block, want;
    } cases[] = {
        {"middle",
         {T(0, 0), T(1, 0)},
         {T(0, 30), T(0, 15)},
         {T(0, 0), T(0, 30), T(0, 15), T(1, 0)}},
        {"front", {T(1, 0)}, {T(0, 0)}, {T(0, 0), T(1, 0)}},
        {"end", {T(0, 0)}, {T(2, 0), T(3, 0)}, {T(0, 0), T(2, 0), T(3, 0)}},
        {"empty month", {}, {T(2, 0)}, {T(2, 0)}},
        {"two seconds apart", {T(0, 0, 2)}, {T(0, 0)}, {T(0, 0), T(0, 0, 2)}},
    };
    for (const Case& c : cases) {
        TZArray month, block;
        for (TDateTime t : c.month) month.push_back(Reading(t, 1, 1, 1));
        for (TDateTime t : c.block) block.push_back(Reading(t, 1, 2, 2));
        TDataArray data = Rows(month);
        // This row lies past len, as rows of the next month do. The wanted lists do not contain
        // it, so a merge that inserts has to drop it from data.
        data.push_back(TSData{Reading(EncodeDate(2024, 4, 1), 1, 1, 1), false});
        int len = int(month.size());
        const TMergeResult r = MergeReadings(data, len, block);
        EXPECT_EQ(r.Status, msInserted) << c.name;
        EXPECT_EQ(Times(data), c.want) << c.name;
        EXPECT_EQ(len, int(c.want.size())) << c.name;
    }
}

TEST(Merge, RefusedMergeLeavesListAsItWas) {
    // The block's only reading is the file's last time and meets one stored half a second
    // later, which the overwrite keeps; the reading inside the span must still be there when
    // the merge is refused.
    const TZArray month = {Reading(T(0, 0), 1, 1, 1), Reading(T(0, 45), 1, 1, 1),
                           Reading(T(1, 0) + 0.5 * OneSecond, 1, 1, 1)};
    TDataArray data = Rows(month);
    data.push_back(TSData{Reading(EncodeDate(2024, 4, 1), 1, 1, 1), false});
    const TDataArray before = data;
    int len = 3;
    TMergeOptions o;
    // The span from 00:30 to 01:00 covers the reading at 00:45 but not the one half a second after
    // 01:00. That one is close enough to the new 01:00 to count as a duplicate, so 00:45 must not
    // have been removed by then.
    o.Overwrite = true;
    o.OverFrom = T(0, 30);
    o.OverTo = T(1, 0);
    const TMergeResult r = MergeReadings(data, len, {Reading(T(1, 0), 1, 5, 5)}, o);
    EXPECT_EQ(r.Status, msDuplicate);
    EXPECT_EQ(len, 3);
    EXPECT_EQ(Times(data), Times(before));

    // An empty block is refused too, even with Overwrite set, and the span is not cleared.
    EXPECT_EQ(MergeReadings(data, len, {}, o).Status, msEmpty);
    EXPECT_EQ(Times(data), Times(before));
}

// Both ends of the span are included: 00:15 and 00:30 go and the new 00:15 takes their place at
// index 1, so the length is 4 - 2 + 1 = 3.
TEST(Merge, OverwriteRemovesTheSpanFirst) {
    TDataArray data = Rows({Reading(T(0, 0), 1, 1, 1), Reading(T(0, 15), 1, 1, 1),
                            Reading(T(0, 30), 1, 1, 1), Reading(T(0, 45), 1, 1, 1)});
    int len = 4;
    TMergeOptions o;
    o.Overwrite = true;
    o.OverFrom = T(0, 15);
    o.OverTo = T(0, 30);
    const TMergeResult r = MergeReadings(data, len, {Reading(T(0, 15), 1, 2, 2)}, o);
    ASSERT_EQ(r.Status, msInserted);
    EXPECT_EQ(r.Position, 1);
    EXPECT_EQ(Times(data), (std::vector<TDateTime>{T(0, 0), T(0, 15), T(0, 45)}));
    EXPECT_EQ(len, 3);
}

// Each total is the total before it plus the value of that earlier reading. The new row gets 100 +
// 1 = 101, and the stored row after it is recalculated from 0 to 101 + 0.5 = 101.5.
TEST(Merge, RunningTotalFromTheReadingBeforeTheBlock) {
    TDataArray data = Rows({Reading(T(0, 0), 9, 1, 100), Reading(T(0, 30), 9, 2, 0)});
    int len = 2;
    TMergeOptions o;
    o.RunningTotal = true;
    MergeReadings(data, len, {Reading(T(0, 15), 9, 0.5f, 0)}, o);
    ASSERT_EQ(len, 3);
    EXPECT_FLOAT_EQ(data[1].Data.P, 101);
    EXPECT_FLOAT_EQ(data[2].Data.P, 101.5f);

    // At the front the block's own first reading keeps its value.
    data = Rows({Reading(T(1, 0), 9, 1, 0)});
    len = 1;
    // No reading comes before the block, so its 50 stays as the starting total and the old row
    // becomes 50 + 3 = 53.
    MergeReadings(data, len, {Reading(T(0, 0), 9, 3, 50)}, o);
    EXPECT_FLOAT_EQ(data[0].Data.P, 50);
    EXPECT_FLOAT_EQ(data[1].Data.P, 53);
}
