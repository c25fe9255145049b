// Importing every sensor and month of a text file at once into the month files.
#include "BulkImport.h"

#include "import/core/BulkRead.h"
#include "import/core/Merge.h"
#include "import/core/TextImport.h"
#include "platform/FileWrite.h"
#include "store/MonthStore.h"
#include "util/FileUtils.h"

#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace {

double SumOfE(const TDataArray& d) {
    double sum = 0;
    for (const TSData& s : d)
        if (std::isfinite(s.Data.E)) sum += s.Data.E;
    return sum;
}

// The summary line of a group before its month file is touched.
TBulkMonth Describe(const TBulkGroup& g, const QString& dataPath) {
    TBulkMonth m;
    m.Sensor = g.Sensor;
    m.Month = g.From;
    m.FileName = AddPathDelim(dataPath) + GetDataFileName(g.Sensor, m.Month);
    m.Taken = int(g.Count);
    m.Unit = UnitOf(g.Sensor);
    return m;
}

// Merges one group into its month file; m says what happened. Runs on a worker thread: it
// touches nothing but the group, its line and its file. The month is loaded and saved as the
// window does it, so that a file another program changed meanwhile is not written over.
void MergeGroup(TBulkGroup& g, const TImportOptions& o, const QString& dataPath,
                const TBulkWriters& writers, TBulkMonth& m) {
    const TZArray block = g.Readings();
    g.Pieces = {}; // its memory goes now
    TMonthState month;
    month.DataPath = dataPath;
    SetDisplayMode(month, g.Sensor);
    // Gas and water: with the running meter reading.
    if (const TResult<bool> loaded = LoadMonth(month, true, g.From, g.Sensor); !loaded) {
        m.Skipped = loaded.error(); // no month file: it is kept
        return;
    }
    TMergeOptions mo;
    mo.Overwrite = true;
    const auto [lo, hi] =
        std::minmax_element(block.begin(), block.end(),
                            [](const TZData& a, const TZData& b) { return a.Zeit < b.Zeit; });
    mo.OverFrom = lo->Zeit;
    mo.OverTo = hi->Zeit;
    mo.RunningTotal = month.dm != dmStrom && o.Cols[dcPeakPower] == 0;
    int replaced = 0;
    // The group into the month as it is: on the first try, and again under the writers' lock
    // when another program wrote the file since it was loaded.
    const auto merge = [&](TMonthState& s) {
        s.MData.resize(size_t(s.MLen)); // the next month's readings play no part
        m.Records = s.MLen;
        replaced = 0;
        for (const TSData& r : s.MData)
            if (r.Data.Zeit >= mo.OverFrom && r.Data.Zeit <= mo.OverTo) ++replaced;
        return MergeReadings(s.MData, s.MLen, block, mo).Status == msInserted;
    };
    bool changed = merge(month);
    if (changed) {
        TSaveOptions so;
        so.WaitMs = writers.WaitMs;
        so.Waiting = writers.Waiting;
        so.Checksum = false;  // the state goes once saved
        so.Leftovers = false; // cleared once for the folder
        so.Reapply = [&](TMonthState& s) -> TResult<bool> { return changed = merge(s); };
        if (const TStatus saved = SaveMonth(month, g.Month % 12 + 1, so); !saved) {
            m.Skipped = saved.error();
            return;
        }
    }
    if (!changed) {
        // Nothing changed: the month's figures are those of its file.
        m.Skipped = QLatin1String(DuplicateText);
        m.Total = SumOfE(month.MData);
        return;
    }
    m.Replaced = replaced;
    m.Records = month.MLen;
    m.Total = SumOfE(month.MData);
}

// Month files are written by a few threads at once, so that waiting for the disk overlaps;
// at most `width` are under way, and none is started once progress asks to stop. Returns the
// number of groups merged (all of them unless stopped).
size_t MergeAll(std::vector<TBulkGroup>& groups, const TImportOptions& o, const QString& dataPath,
                const TBulkWriters& writers, std::vector<TBulkMonth>& months,
                const TBulkProgress& progress) {
    const int width = int(std::clamp(std::thread::hardware_concurrency(), 1u, 8u));
    std::mutex mu;
    std::condition_variable cv;
    size_t next = 0;    // the next group to hand out
    size_t granted = 0; // groups that may be handed out
    bool closed = false;
    int busy = 0;
    auto worker = [&] {
        for (;;) {
            size_t i;
            {
                std::unique_lock lock(mu);
                cv.wait(lock, [&] { return next < granted || closed; });
                if (next >= granted) return;
                i = next++;
                ++busy;
            }
            MergeGroup(groups[i], o, dataPath, writers, months[i]);
            {
                std::lock_guard lock(mu);
                --busy;
            }
            cv.notify_all();
        }
    };
    std::vector<std::thread> pool;
    for (int k = 0; k < width; ++k) pool.emplace_back(worker);
    for (size_t i = 0; i < groups.size(); ++i) {
        {
            std::unique_lock lock(mu);
            cv.wait(lock, [&] { return granted - next + size_t(busy) < size_t(width); });
        }
        if (progress && !progress(500 + int(i * 500 / groups.size()))) break;
        {
            std::lock_guard lock(mu);
            ++granted;
        }
        cv.notify_all();
    }
    {
        std::lock_guard lock(mu);
        closed = true;
    }
    cv.notify_all();
    for (std::thread& t : pool) t.join();
    return granted;
}

} // namespace

QString UnitOf(int sensor) {
    return DisplayModeOf(sensor) == dmStrom ? QStringLiteral("kWh") : QStringLiteral("m³");
}

TResult<TBulkOutcome> BulkImport(const QString& fileName, const TImportOptions& options,
                                 const QString& dataPath, const TBulkProgress& progress,
                                 const TBulkWriters& writers) {
    if (options.Cols[dcAdr] <= 0) return TError{QString::fromUtf8(BulkNeedsAddressText)};
    TBulkOutcome out;
    std::vector<TBulkGroup> groups;
    const TResult<bool> read =
        ReadBulkGroups(fileName, options, progress, groups, &out.BadAddressLines);
    if (!read) return TError{read.error()};
    if (!read.value()) { // stopped while reading: nothing was written
        out.Cancelled = true;
        return out;
    }
    std::sort(groups.begin(), groups.end(), [](const TBulkGroup& a, const TBulkGroup& b) {
        return a.Sensor != b.Sensor ? a.Sensor < b.Sensor : a.Month < b.Month;
    });
    for (const TBulkGroup& g : groups) out.Months.push_back(Describe(g, dataPath));
    // One listing of the folder for the leftovers of every month file to be written.
    QStringList targets;
    for (const TBulkMonth& m : out.Months) targets << QFileInfo(m.FileName).fileName();
    RemoveLeftoversOf(dataPath, targets);
    const size_t merged = MergeAll(groups, options, dataPath, writers, out.Months, progress);
    out.Cancelled = merged < groups.size();
    for (size_t i = merged; i < out.Months.size(); ++i)
        out.Months[i].Skipped = QString::fromUtf8(BulkCancelledText);
    if (progress && !out.Cancelled) progress(1000);
    return out;
}
