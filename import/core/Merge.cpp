// Merging a block of new readings into the readings of a month.
#include "Merge.h"

#include <algorithm>
#include <cmath>

namespace {
bool Overwritten(const TMergeOptions& o, TDateTime t) {
    return o.Overwrite && t >= o.OverFrom && t <= o.OverTo;
}
} // namespace

TMergeResult MergeReadings(TDataArray& mdata, int& mlen, const TZArray& block,
                           const TMergeOptions& options) {
    TMergeResult r;
    if (block.empty()) return r;
    const int len = std::clamp(mlen, 0, int(mdata.size()));
    const TDateTime first = block.front().Zeit;

    // Find the place on the list as it will be after the overwrite, without changing it yet.
    int p = 0;
    int at = -1; // index in mdata of the reading at that place
    for (int i = 0; i < len; ++i) {
        const TDateTime t = mdata[size_t(i)].Data.Zeit;
        if (Overwritten(options, t)) continue;
        if (!(t < first)) {
            at = i;
            break;
        }
        ++p;
    }
    r.Position = p;
    if (at >= 0 && std::abs(mdata[size_t(at)].Data.Zeit - first) < OneSecond) {
        r.Status = msDuplicate;
        return r;
    }

    mdata.resize(size_t(len)); // the next month's readings go
    if (options.Overwrite)
        std::erase_if(mdata, [&](const TSData& d) { return Overwritten(options, d.Data.Zeit); });
    // In place: a bulk import merges millions of readings.
    const auto at0 = mdata.insert(mdata.begin() + p, block.size(), TSData{});
    for (size_t k = 0; k < block.size(); ++k) at0[ptrdiff_t(k)].Data = block[k];
    mlen = int(mdata.size());

    if (options.RunningTotal) {
        for (size_t j = size_t(std::max(p - 1, 0)); j + 1 < mdata.size(); ++j)
            mdata[j + 1].Data.P = mdata[j].Data.P + mdata[j].Data.E;
    }
    r.Status = msInserted;
    return r;
}
