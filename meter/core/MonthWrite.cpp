// Merging a meter's readings into month files beside other writers.
#include "MonthWrite.h"

#include <QFileInfo>
#include <algorithm>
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

int MergeMeterReadings(TMonthState& state, const TZArray& block, bool replace) {
    state.MData.resize(size_t(state.MLen)); // the next month's readings go
    if (block.empty()) return 0;
    TDataArray& d = state.MData;
    if (replace) {
        const double from = block.front().Zeit - kSecond / 2, to = block.back().Zeit + kSecond / 2;
        std::erase_if(d, [&](const TSData& s) { return s.Data.Zeit >= from && s.Data.Zeit <= to; });
    }
    int taken = 0;
    for (const TZData& r : block) {
        auto at = std::lower_bound(d.begin(), d.end(), r.Zeit - kSecond,
                                   [](const TSData& s, double t) { return s.Data.Zeit < t; });
        if (at != d.end() && at->Data.Zeit < r.Zeit + kSecond) continue; // there already
        TSData s;
        s.Data = r;
        d.insert(at, s);
        ++taken;
    }
    state.MLen = int(d.size());
    return taken;
}

TResult<TMonthWritten> WriteMeterReadings(const QString& dataPath, int sensor, const TZArray& block,
                                          bool replace) {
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
        w.Taken = MergeMeterReadings(now, block, replace);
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
