// strovia-cli started as a process: --version, and totals of one month file (5-minute
// readings), beside a bare QCoreApplication program built the same way.
// Goal: ratio (tool / bare program) at most 1.5 for each.
#include "BenchRatio.h"
#include "store/MonthStore.h"
#include "tests/support/MonthData.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <vector>

// Times whole process launches. Spawn starts a program and waits for its end; Run does this for
// the tool and for the bare program and stores both times and their quotient as counters. The
// benchmark loop gives the reported time, while the ratio comes from separate measurements after
// it. For the totals case TFolder first writes a data folder and a settings file.
extern char** environ;

namespace {

// Runs the program with its arguments, output to /dev/null; its exit code.
int Spawn(const std::vector<QByteArray>& args) {
    std::vector<char*> argv;
    // The pointers borrow the bytes held by args, which outlives the call; the null pointer added
    // below ends the list.
    for (const QByteArray& a : args) argv.push_back(const_cast<char*>(a.constData()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t io;
    posix_spawn_file_actions_init(&io);
    posix_spawn_file_actions_addopen(&io, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&io, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int started = posix_spawn(&pid, argv[0], &io, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&io);
    if (started != 0) return -1;
    int status = 0;
    // Waiting makes the measured time cover the child's whole life and leaves no zombie process
    // behind.
    waitpid(pid, &status, 0);
    // A child ended by a signal has no exit code and counts as -1, so Run sees a failure.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

struct TFolder {
    QTemporaryDir dir;
    QByteArray data, settings;
    TFolder() {
        TZArray readings;
        // 288 five-minute steps make a day, so 31 * 288 = 8928 readings run from 1 March 00:00 to
        // 31 March 23:55.
        for (int i = 0; i < 31 * 288; ++i)
            readings.push_back(
                testdata::Reading(EncodeDate(2024, 3, 1) + i * 5 * OneMinute, 1, 0.01f, 0.2f, 5));
        testdata::WriteMonthFile(dir.path(), 1, 2024, 3, testdata::Rows(readings));
        data = dir.path().toLocal8Bit();
        settings = dir.filePath(QStringLiteral("strovia.ini")).toLocal8Bit();
        QFile f(QString::fromLocal8Bit(settings));
        if (f.open(QIODevice::WriteOnly)) f.write("[Config]\n");
    }
};

void Run(benchmark::State& state, const std::vector<QByteArray>& tool) {
    const std::vector<QByteArray> bare{QByteArrayLiteral(STROVIA_BARE_APP)};
    for (auto _ : state) benchmark::DoNotOptimize(Spawn(tool));
    // The loop above drops the exit codes, so one more run checks that the tool works at all.
    if (Spawn(tool) != 0) state.SkipWithError("the tool failed");
    const double t = BestSecondsPerRun([&] { Spawn(tool); }, 10, 7);
    const double b = BestSecondsPerRun([&] { Spawn(bare); }, 10, 7);
    state.counters["tool_ms"] = t * 1e3;
    state.counters["bare_ms"] = b * 1e3;
    state.counters["ratio"] = t / b;
}

void BM_CliVersion(benchmark::State& state) {
    Run(state, {QByteArrayLiteral(STROVIA_CLI), QByteArrayLiteral("--version")});
}
BENCHMARK(BM_CliVersion)->Unit(benchmark::kMillisecond);

void BM_CliTotals(benchmark::State& state) {
    // Static, because the library may call this function several times: the folder is written once
    // and removed at exit.
    static const TFolder folder;
    Run(state, {QByteArrayLiteral(STROVIA_CLI), "--data", folder.data, "--settings",
                folder.settings, "totals", "--sensor", "1", "--month", "2024-03"});
}
BENCHMARK(BM_CliTotals)->Unit(benchmark::kMillisecond);

} // namespace
