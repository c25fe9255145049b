// Merging a meter's readings into month files beside other writers.
#include "MonthWrite.h"

#include <QFileInfo>
#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr double kSecond = 1.0 / 86400;

bool SameMonthRecords(const TMonthState& a, const TMonthState& b) {
    if (a.MLen != b.MLen) return false;
    for (int i = 0; i < a.MLen; ++i) {
        TZData x = a.MData[size_t(i)].Data;
        // Gas and water: every load derives the meter reading of all but the first record.
        if (a.dm != dmStrom && i > 0) x.P = b.MData[size_t(i)].Data.P;
        if (std::memcmp(&x, &b.MData[size_t(i)].Data, sizeof(TZData)) != 0) return false;
    }
    return true;
}

} // namespace

int MergeMeterReadings(TMonthState& state, const TZArray& block, bool replace,
                       std::optional<TDateTime> after) {
    state.MData.resize(size_t(state.MLen)); // the next month's readings go
    if (block.empty()) return 0;
    TDataArray& d = state.MData;
    if (replace) {
        // The block's earliest and latest times: the repeated hour of autumn may open it.
        double from = block.front().Zeit, to = from;
        for (const TZData& r : block) from = std::min(from, r.Zeit), to = std::max(to, r.Zeit);
        from -= kSecond / 2, to += kSecond / 2;
        std::erase_if(d, [&](const TSData& s) { return s.Data.Zeit >= from && s.Data.Zeit <= to; });
    }
    // Each reading goes after the one before it: where the clocks went back, by its time alone
    // it would meet the first of two readings of one wall time and be taken for it.
    std::optional<size_t> prev;
    if (after)
        for (size_t i = d.size(); i-- > 0;)
            if (std::abs(d[i].Data.Zeit - *after) < kSecond) {
                prev = i;
                break;
            }
    int taken = 0;
    for (const TZData& r : block) {
        const auto from = d.begin() + (prev ? ptrdiff_t(*prev + 1) : 0);
        auto at = std::lower_bound(from, d.end(), r.Zeit - kSecond,
                                   [](const TSData& s, double t) { return s.Data.Zeit < t; });
        if (at == d.end() || at->Data.Zeit >= r.Zeit + kSecond) { // not there already
            TSData s;
            s.Data = r;
            at = d.insert(at, s);
            ++taken;
        }
        prev = size_t(at - d.begin());
    }
    state.MLen = int(d.size());
    return taken;
}

TResult<TMonthWritten> WriteMeterReadings(const QString& dataPath, int sensor, const TZArray& block,
                                          bool replace, std::optional<TDateTime> after) {
    TMonthWritten w;
    if (block.empty()) return w;
    const TDateTime month = StartOfTheMonth(block.front().Zeit);
    TMonthState state;
    state.DataPath = dataPath;
    SetDisplayMode(state, sensor);
    if (!LoadMonth(state, true, month, sensor) && QFileInfo::exists(state.DataName))
        return TError{NotMonthFileText(state.DataName)};
    // What the merge makes of the month as it is now: on the load's copy, and again under the
    // writers' lock when another writer changed the file in between.
    auto merge = [&](TMonthState& now) {
        TMonthState before = now;
        before.MData.resize(size_t(before.MLen));
        w.Taken = MergeMeterReadings(now, block, replace, after);
        w.InFile = now.MLen;
        w.Changed = !SameMonthRecords(now, before);
        return w.Changed;
    };
    if (!merge(state)) return w;
    TSaveOptions options;
    options.Reapply = [&](TMonthState& now) -> TResult<bool> { return merge(now); };
    if (TStatus saved = SaveMonth(state, MonthOf(month), options); !saved)
        return TError{saved.error()};
    return w;
}
