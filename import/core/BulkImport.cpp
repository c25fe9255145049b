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
#include <deque>
#include <limits>
#include <map>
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
// What a writing thread keeps from month to month, so that each month needs no new memory.
struct TMergeScratch {
    TZArray Block;
    TDataArray Data;
};

void MergeGroup(TBulkGroup& g, const TImportOptions& o, const QString& dataPath,
                const TBulkWriters& writers, TBulkMonth& m, TMergeScratch& scratch) {
    TZArray& block = scratch.Block;
    g.Readings(block);
    g.Pieces = {}; // its memory goes now
    TMonthState month;
    month.MData = std::move(scratch.Data);
    // Whatever way this ends, the list's memory serves the next month.
    struct TGiveBack {
        TMonthState& Month;
        TDataArray& To;
        ~TGiveBack() {
            To = std::move(Month.MData);
            To.clear();
        }
    } giveBack{month, scratch.Data};
    month.DataPath = dataPath;
    SetDisplayMode(month, g.Sensor);
    // Gas and water: with the running meter reading.
    if (const TResult<bool> loaded = LoadOwnMonth(month, g.From, g.Sensor); !loaded) {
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
    // What the file holds now: the save keeps only the readings of its month.
    const int selected = g.Month % 12 + 1;
    m.Replaced = replaced;
    m.Records = 0;
    m.Total = 0;
    double day = std::numeric_limits<double>::quiet_NaN();
    bool taken = false;
    for (const TSData& r : month.MData) {
        if (std::trunc(r.Data.Zeit) != day) {
            day = std::trunc(r.Data.Zeit);
            taken = MonthOf(r.Data.Zeit) == selected;
        }
        if (!taken) continue;
        ++m.Records;
        if (std::isfinite(r.Data.E)) m.Total += r.Data.E;
    }
}

// Month files are written by a few threads at once, so that waiting for the disk overlaps,
// while the file is still being read. At most `width` are under way or waiting; Write waits
// while that many are.
class TMonthWriters {
public:
    TMonthWriters(const TImportOptions& o, const QString& dataPath, const TBulkWriters& writers)
        : FOptions(o), FPath(dataPath), FWriters(writers) {
        for (int k = 0; k < FWidth; ++k) FPool.emplace_back([this] { Work(); });
    }
    ~TMonthWriters() {
        {
            std::lock_guard lock(FMu);
            FClosed = true;
        }
        FWork.notify_all();
        for (std::thread& t : FPool) t.join();
    }
    // line: the month's summary line, kept where it is until Drain.
    void Write(TBulkGroup&& g, TBulkMonth& line) {
        std::unique_lock lock(FMu);
        FFree.wait(lock, [&] { return FJobs.size() + size_t(FBusy) < size_t(FWidth); });
        FJobs.push_back({std::move(g), &line});
        lock.unlock();
        FWork.notify_one();
    }
    // Waits until every month handed on is written.
    void Drain() {
        std::unique_lock lock(FMu);
        FFree.wait(lock, [&] { return FJobs.empty() && FBusy == 0; });
    }

private:
    struct TJob {
        TBulkGroup Group;
        TBulkMonth* Line;
    };
    void Work() {
        TMergeScratch scratch;
        for (;;) {
            TJob job;
            {
                std::unique_lock lock(FMu);
                FWork.wait(lock, [&] { return !FJobs.empty() || FClosed; });
                if (FJobs.empty()) return;
                job = std::move(FJobs.front());
                FJobs.pop_front();
                ++FBusy;
            }
            if (job.Group.Again)
                MergeAgain(job.Group, *job.Line, scratch);
            else
                MergeGroup(job.Group, FOptions, FPath, FWriters, *job.Line, scratch);
            job = {}; // its readings go before the next month is taken
            {
                std::lock_guard lock(FMu);
                --FBusy;
            }
            FFree.notify_all(); // Write and Drain
        }
    }
    // A month written before all its lines were read, now merged whole into what its file
    // holds after the first time. The result is that of merging it once: the first time's
    // readings lie within the whole month's span and are replaced with the rest of it. The
    // line tells what merging it once would: the readings replaced are those the file had
    // before, not the first time's own.
    void MergeAgain(TBulkGroup& g, TBulkMonth& line, TMergeScratch& scratch) {
        const TBulkMonth first = line;
        line = Describe(g, FPath);
        MergeGroup(g, FOptions, FPath, FWriters, line, scratch);
        if (first.Skipped.isEmpty() && line.Skipped.isEmpty())
            line.Replaced = first.Replaced + line.Replaced - first.Taken;
    }

    const int FWidth = int(std::clamp(std::thread::hardware_concurrency(), 1u, 8u));
    const TImportOptions& FOptions;
    const QString FPath;
    const TBulkWriters& FWriters;
    std::mutex FMu;
    std::condition_variable FWork, FFree; // a month to write; room for one, or all done
    std::deque<TJob> FJobs;
    int FBusy = 0;
    bool FClosed = false;
    std::vector<std::thread> FPool;
};

bool BySensorAndMonth(const TBulkGroup& a, const TBulkGroup& b) {
    return a.Sensor != b.Sensor ? a.Sensor < b.Sensor : a.Month < b.Month;
}

} // namespace

QString UnitOf(int sensor) {
    return DisplayModeOf(sensor) == dmStrom ? QStringLiteral("kWh") : QStringLiteral("m³");
}

TResult<TBulkOutcome> BulkImport(const QString& fileName, const TImportOptions& options,
                                 const QString& dataPath, const TBulkProgress& progress,
                                 const TBulkWriters& writers, qint64 stretchBytes) {
    if (options.Cols[dcAdr] <= 0) return TError{QString::fromUtf8(BulkNeedsAddressText)};
    TBulkOutcome out;
    // The summary lines, kept in place while the writers fill them in, one per month.
    std::deque<TBulkMonth> lines;
    std::map<std::pair<int, int>, TBulkMonth*> lineOf;
    TResult<bool> read = true;
    {
        TMonthWriters pool(options, dataPath, writers);
        const auto write = [&](TBulkGroup& g) {
            TBulkMonth*& line = lineOf[{g.Sensor, g.Month}];
            if (!line) line = &lines.emplace_back(Describe(g, dataPath));
            pool.Write(std::move(g), *line);
        };
        // Months are written as the reading moves past them (an export in time order).
        TBulkReader reader(fileName, options, stretchBytes);
        std::vector<TBulkGroup> rest;
        read = reader.Read(progress, rest, [&](std::vector<TBulkGroup>& finished) {
            std::sort(finished.begin(), finished.end(), BySensorAndMonth);
            for (TBulkGroup& g : finished) write(g);
        });
        out.BadAddressLines = reader.BadAddressLines();
        pool.Drain();
        if (read && read.value()) {
            // Months written before their last line are merged again, whole.
            read = reader.ReadAgain([&](std::vector<TBulkGroup>& again) {
                for (TBulkGroup& g : again) write(g);
            });
            pool.Drain();
        }
        if (read && read.value()) {
            std::sort(rest.begin(), rest.end(), BySensorAndMonth);
            for (size_t i = 0; i < rest.size(); ++i) {
                if (progress && !progress(500 + int(i * 500 / rest.size()))) {
                    out.Cancelled = true;
                    for (size_t j = i; j < rest.size(); ++j)
                        lines.emplace_back(Describe(rest[j], dataPath)).Skipped =
                            QString::fromUtf8(BulkCancelledText);
                    break;
                }
                write(rest[i]);
            }
        }
    } // every month handed on is written
    if (!read) return TError{read.error()};
    if (!read.value()) out.Cancelled = true; // stopped while reading: the months written stay
    out.Months.assign(lines.begin(), lines.end());
    std::sort(out.Months.begin(), out.Months.end(), [](const TBulkMonth& a, const TBulkMonth& b) {
        return a.Sensor != b.Sensor ? a.Sensor < b.Sensor : a.Month < b.Month;
    });
    // One listing of the folder for the leftovers of every month file written.
    QStringList targets;
    for (const TBulkMonth& m : out.Months) targets << QFileInfo(m.FileName).fileName();
    RemoveLeftoversOf(dataPath, targets);
    if (progress && !out.Cancelled) progress(1000);
    return out;
}
