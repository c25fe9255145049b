// Runs the built strovia-cli as a process in the test's home folder.
#include "CliFixture.h"
#include "tests/support/TestRun.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace {

// Starts the tool as a child process with a controlled environment, waits for it, and hands back
// its exit code and both output streams. The Cli variants differ in what they pass to RunProcess:
// extra variables, standard input, or a wrapping command that remounts a folder read-only first.
// Nothing is shared between calls except the files under the home and its sibling temp folder.
const QString kTool = QStringLiteral(STROVIA_BINARY_DIR "/strovia-cli");

TCliRun RunProcess(const QString& program, const QStringList& args, const QString& home,
                   const QByteArray* input = nullptr, const QStringList& vars = {}) {
    QProcess p;
    QProcessEnvironment env = testutil::ToolEnvironment(home);
    // Its temporary files stay in the test's folder too, beside the home, whose contents some
    // tests compare.
    const QString tmp = QFileInfo(home).absolutePath() + QStringLiteral("/cli-tmp");
    QDir().mkpath(tmp);
    for (const char* v : {"TMPDIR", "TMP", "TEMP"}) env.insert(QString::fromLatin1(v), tmp);
    // Applied last, so a caller's variable wins over the defaults and the temp folder above. Only
    // the first "=" splits: "A=b=c" sets A to "b=c".
    for (const QString& v : vars) env.insert(v.section(u'=', 0, 0), v.section(u'=', 1));
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(home);
    p.start(program, args);
    if (input) {
        p.write(*input);
        // Gives the tool its end of input; without it, a read to the end would keep waiting.
        p.closeWriteChannel();
    }
    TCliRun run;
    // False after 60 seconds or when the program could not start. The run then keeps Code -1 and
    // empty output, and the test is marked failed but goes on.
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit) {
        ADD_FAILURE() << "strovia-cli did not end normally (" << p.errorString().toStdString()
                      << "): " << args.join(QLatin1Char(' ')).toStdString();
        p.kill();
        p.waitForFinished();
        return run;
    }
    run.Code = p.exitCode();
    run.Out = p.readAllStandardOutput();
    run.Err = p.readAllStandardError();
    return run;
}

} // namespace

TCliRun CliTest::Cli(const QStringList& args) const {
    return RunProcess(kTool, args, Home());
}

TCliRun CliTest::CliWithEnv(const QStringList& args, const QStringList& vars) const {
    return RunProcess(kTool, args, Home(), nullptr, vars);
}

TCliRun CliTest::CliWithInput(const QStringList& args, const QByteArray& input) const {
    return RunProcess(kTool, args, Home(), &input);
}

TCliRun CliTest::CliWithReadOnly(const QString& folder, const QStringList& args) const {
    const QString unshare = QStandardPaths::findExecutable(QStringLiteral("unshare"));
    if (unshare.isEmpty()) return {};
    // The mount lives only as long as the process in its own namespace.
    QStringList a{QStringLiteral("--user"),
                  QStringLiteral("--map-root-user"),
                  QStringLiteral("--mount"),
                  QStringLiteral("sh"),
                  QStringLiteral("-c"),
                  QStringLiteral("mount --bind -o ro \"$0\" \"$0\" || exit 99; exec \"$@\""),
                  folder,
                  kTool};
    // sh takes folder as $0 and the tool with its arguments as "$@"; exec then makes the tool's
    // exit code that of the whole run.
    TCliRun run = RunProcess(unshare, a + args, Home());
    if (run.Code == 99 || (run.Code != 0 && run.Err.contains("unshare"))) return {};
    return run;
}

QString CliTest::TextFile(const QString& name, const QByteArray& text) const {
    const QString path = Home() + QLatin1Char('/') + name;
    testutil::WriteFile(path, text);
    return path;
}
