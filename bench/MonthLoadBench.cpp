// Loading a month of 1-minute readings with its following month (two files of 44,640 records),
// beside reading the same bytes in one block. Goal: ratio (load / raw read) at most 3, for
// electricity and for gas (which adds the running meter reading, a chain of dependent sums).
#include "BenchRatio.h"
#include "store/MonthStore.h"
#include "tests/support/MonthData.h"

#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

constexpr int kRecords = 31 * 1440;
constexpr int kSensor = 9;

struct TMonthFiles {
    QTemporaryDir dir;
    QString first, second;
    TDateTime date = EncodeDate(2024, 3, 1);

    TMonthFiles() {
        first = Write(date);
        second = Write(IncMonth(date, 1));
    }
    QString Write(TDateTime month) const {
        const QString name = dir.filePath(GetDataFileName(kSensor, month));
        TZArray records;
        records.reserve(kRecords);
        for (int i = 0; i < kRecords; ++i)
            records.push_back(testdata::Reading(month + i * OneMinute, kSensor,
                                                0.001f * float(i % 13), 1000.0f, 1));
        QFile f(name);
        if (f.open(QIODevice::WriteOnly)) f.write(testdata::MonthFile(records));
        f.flush();
        // Written long before it is read, as month files are: one written in the last seconds
        // is also checksummed while it loads, so that a save can tell a change made right after.
        f.setFileTime(QDateTime::currentDateTime().addDays(-1), QFileDevice::FileModificationTime);
        return name;
    }
    void ReadRaw() const {
        for (const QString& name : {first, second}) {
            QFile f(name);
            if (!f.open(QIODevice::ReadOnly)) continue;
            const QByteArray bytes = f.readAll();
            benchmark::DoNotOptimize(bytes.constData());
        }
    }
    // The main window keeps one month state for the program's life, as here.
    void Load(TMonthState& s, TDisplayMode dm) const {
        s.DataPath = dir.path();
        s.dm = dm;
        (void)LoadMonth(s, true, date, kSensor);
        benchmark::DoNotOptimize(s.MData.data());
    }
};

const TMonthFiles& Files() {
    static const TMonthFiles files;
    return files;
}

void BM_MonthLoadRawRead(benchmark::State& state) {
    const TMonthFiles& f = Files();
    for (auto _ : state) f.ReadRaw();
    state.SetBytesProcessed(state.iterations() * 2 * (16 + 20 * int64_t(kRecords)));
}
BENCHMARK(BM_MonthLoadRawRead)->Unit(benchmark::kMicrosecond);

void BM_MonthLoad(benchmark::State& state) {
    const TMonthFiles& f = Files();
    const TDisplayMode dm = static_cast<TDisplayMode>(state.range(0));
    TMonthState s;
    for (auto _ : state) f.Load(s, dm);
    state.SetBytesProcessed(state.iterations() * 2 * (16 + 20 * int64_t(kRecords)));
    const double raw = BestSecondsPerRun([&] { f.ReadRaw(); });
    const double load = BestSecondsPerRun([&] { f.Load(s, dm); });
    state.counters["raw_us"] = raw * 1e6;
    state.counters["ratio"] = load / raw;
}
BENCHMARK(BM_MonthLoad)->Arg(dmStrom)->Arg(dmGas)->Unit(benchmark::kMicrosecond);

} // namespace
