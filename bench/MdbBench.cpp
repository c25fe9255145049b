// Reading a sensor table of 100,000 rows through the reader child, against mdb-export of the
// same table in the same run. Goal: ratio (reader / mdb-export) at most 1.
#include "BenchRatio.h"
#include "bench/BenchApp.h"
#include "import/ImportMdb.h"
#include "import/core/MdbImport.h"
#include "platform/MdbReader.h"
#include "tests/support/JetDatabase.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTableView>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <malloc.h>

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

namespace {

// Resident memory of this process in MB.
double ResidentMb() {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024;
    return 0;
}

// The database window on a sensor table of 1.05 million rows: the memory it holds while it
// shows them (shownMB) and what stays after it closes (keptMB). Goal: ratio (keptMB / shownMB)
// at most 0.1.
void BM_MdbWindowGivesItsRowsBack(benchmark::State& state) {
    BenchApp();
    SetMdbReaderProgram(QStringLiteral(STROVIA_BINARY_DIR "/strovia-mdbread"));
    static QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("huge.mdb"));
    if (!QFile::exists(file)) {
        std::vector<jetdb::TSensorRow> rows;
        rows.reserve(1050000);
        for (int i = 0; i < 1050000; ++i)
            rows.push_back({EncodeDate(2014, 1, 1) + i * 5 * OneMinute, 0.01 * (i % 97), i * 0.5});
        jetdb::WriteDatabase(file, {jetdb::SensorNamesTable({{5, QStringLiteral("Strom")}}),
                                    jetdb::SensorTable(5, rows)});
    }
    TImportMdbDialog dlg;
    double shownMb = 0;
    auto showAndClose = [&](const QString& f) {
        dlg.OpenDatabase(f);
        dlg.DBGridSensor->setCurrentIndex(dlg.DataSource2->index(0, 0));
        dlg.btSelectSensorClick();
        const int shown = dlg.DataSource1->rowCount();
        shownMb = ResidentMb();
        dlg.done(QDialog::Rejected);
        return shown;
    };
    showAndClose(BigDatabase()); // the window's own first-use costs are not counted
    malloc_trim(0);              // nor the heap left over from writing the file
    double before = 0, after = 0;
    for (auto _ : state) {
        before = ResidentMb();
        if (showAndClose(file) != 1050000) state.SkipWithError("reading failed");
        after = ResidentMb();
    }
    state.counters["shownMB"] = shownMb - before;
    state.counters["keptMB"] = after - before;
    state.counters["ratio"] = (after - before) / std::max(1.0, shownMb - before);
}
BENCHMARK(BM_MdbWindowGivesItsRowsBack)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace
