// Reading a sensor table of 100,000 rows through the reader child, against mdb-export of the
// same table in the same run. Goal: ratio (reader / mdb-export) at most 1.
#include "BenchRatio.h"
#include "import/core/MdbImport.h"
#include "platform/MdbReader.h"
#include "tests/support/JetDatabase.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

const QString& BigDatabase() {
    static QTemporaryDir dir;
    static const QString file = [] {
        std::vector<jetdb::TSensorRow> rows;
        rows.reserve(100000);
        for (int i = 0; i < 100000; ++i)
            rows.push_back({EncodeDate(2023, 1, 1) + i * 5 * OneMinute, 0.01 * (i % 97), i * 0.5});
        const QString f = dir.filePath(QStringLiteral("big.mdb"));
        jetdb::WriteDatabase(f, {jetdb::SensorNamesTable({{5, QStringLiteral("Strom")}}),
                                 jetdb::SensorTable(5, rows)});
        return f;
    }();
    return file;
}

int ReadWithReader() {
    SetMdbReaderProgram(QStringLiteral(STROVIA_BINARY_DIR "/strovia-mdbread"));
    const TResult<TMdbTable> r =
        MdbReadTable(BigDatabase(), QStringLiteral("Sensor5"), SensorDataFields());
    return r ? r->RowCount() : -1;
}

qsizetype ReadWithMdbExport() {
    QProcess p;
    p.start(QStandardPaths::findExecutable(QStringLiteral("mdb-export")),
            {BigDatabase(), QStringLiteral("Sensor5")});
    p.waitForFinished(-1);
    return p.readAllStandardOutput().size();
}

void BM_MdbExportSensorTable100k(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(ReadWithMdbExport());
}
BENCHMARK(BM_MdbExportSensorTable100k)->Unit(benchmark::kMillisecond);

void BM_MdbReadSensorTable100k(benchmark::State& state) {
    if (ReadWithReader() != 100000) state.SkipWithError("reader failed");
    for (auto _ : state) benchmark::DoNotOptimize(ReadWithReader());
    const double baseline = BestSecondsPerRun([] { ReadWithMdbExport(); }, 3, 3);
    const double own = BestSecondsPerRun([] { ReadWithReader(); }, 3, 3);
    state.counters["ratio"] = own / baseline;
}
BENCHMARK(BM_MdbReadSensorTable100k)->Unit(benchmark::kMillisecond);

} // namespace
