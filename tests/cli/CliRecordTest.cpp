// record as a process: the device missing and reported in German, telegrams read from a
// pseudo-terminal, and SIGTERM ending it with 0.
#include "CliFixture.h"

#include "tests/support/MeterFrames.h"
#include "tests/support/SystemSupport.h"
#include "tests/support/TestRun.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QThread>

namespace {

// Keeps the record command running as a child process while the test feeds it and follows its
// messages. StartRecord launches it, ErrorSays gathers standard error until a text turns up, and
// Stop ends it and collects the rest; all of it adds to one buffer, so earlier messages stay
// searchable. Calls that must be refused end by themselves and go through Cli instead.
class CliRecord : public CliTest {
protected:
    void StartRecord(const QString& device) {
        QProcessEnvironment env = testutil::ToolEnvironment(Home());
        P.setProcessEnvironment(env);
        P.start(QStringLiteral(STROVIA_BINARY_DIR "/strovia-cli"),
                {QStringLiteral("record"), QStringLiteral("--device"), device,
                 QStringLiteral("--protocol"), QStringLiteral("dsmr"), QStringLiteral("-s"),
                 QStringLiteral("3")});
        ASSERT_TRUE(P.waitForStarted());
    }
    // Waits until standard error holds text.
    bool ErrorSays(const char* text) {
        QElapsedTimer t;
        t.start();
        // Reading empties the pipe and a message may arrive in pieces, so the search runs over
        // everything gathered so far. It gives up after 10 seconds.
        while (!Err.contains(text) && t.elapsed() < 10000) {
            // The short wait is only a pause between polls: it watches the current read channel,
            // which is standard output by default, while the text comes on standard error.
            P.waitForReadyRead(100);
            Err += P.readAllStandardError();
        }
        return Err.contains(text);
    }
    int Stop() {
        P.terminate(); // SIGTERM
        EXPECT_TRUE(P.waitForFinished(5000));
        Err += P.readAllStandardError();
        // A process killed by the signal counts as a crash and gives -1, so a 0 shows that the
        // tool caught SIGTERM and ended in order.
        return P.exitStatus() == QProcess::NormalExit ? P.exitCode() : -1;
    }
    QProcess P;
    QByteArray Err;
};

} // namespace

TEST_F(CliRecord, MissingDeviceReportedAndSigtermEndsWithZero) {
    StartRecord(Home() + QStringLiteral("/ttyNone"));
    EXPECT_TRUE(ErrorSays("lässt sich nicht öffnen")) << Err.toStdString();
    EXPECT_TRUE(Err.contains("Neuer Versuch alle 5 Sekunden")) << Err.toStdString();
    EXPECT_EQ(Stop(), 0) << Err.toStdString();
}

TEST_F(CliRecord, ReadsTelegramsAndCountsBrokenOnes) {
    testutil::TPseudoTerminal pty;
    if (!pty.Unavailable().isEmpty()) GTEST_SKIP() << pty.Unavailable().toStdString();
    StartRecord(pty.DeviceName());
    // Gives the child time to open the terminal before bytes are sent.
    QThread::msleep(300);
    const testmeter::TMeterReading r{1234.5, 0, 0.5};
    // One good telegram, then a broken one: the count of 1 shows that the good one was not taken
    // for broken.
    QByteArray s = testmeter::DsmrTelegram(5, Now(), r) + testmeter::BrokenDsmr(Now(), r);
    ASSERT_TRUE(pty.Write(s));
    EXPECT_TRUE(ErrorSays("1 Rahmen mit falscher Prüfsumme")) << Err.toStdString();
    EXPECT_EQ(Stop(), 0) << Err.toStdString();
    // The closing line is written on shutdown, so it can be looked for only after Stop has read
    // the remaining output.
    EXPECT_TRUE(Err.contains("Beendet; 1 Rahmen")) << Err.toStdString();
}

TEST_F(CliRecord, WrongCalls) {
    // No device, an unknown protocol, sml with the gas sensor 9, and sml with --gas-sensor. The
    // last three name a device that exists, so the refusal has to come from the arguments.
    for (const QStringList& args :
         {QStringList{QStringLiteral("--protocol"), QStringLiteral("dsmr"), QStringLiteral("-s"),
                      QStringLiteral("3")},
          QStringList{QStringLiteral("--device"), QStringLiteral("/dev/null"),
                      QStringLiteral("--protocol"), QStringLiteral("m-bus"), QStringLiteral("-s"),
                      QStringLiteral("3")},
          QStringList{QStringLiteral("--device"), QStringLiteral("/dev/null"),
                      QStringLiteral("--protocol"), QStringLiteral("sml"), QStringLiteral("-s"),
                      QStringLiteral("9")},
          QStringList{QStringLiteral("--device"), QStringLiteral("/dev/null"),
                      QStringLiteral("--protocol"), QStringLiteral("sml"), QStringLiteral("-s"),
                      QStringLiteral("3"), QStringLiteral("--gas-sensor"), QStringLiteral("9")}}) {
        const TCliRun run = Cli(QStringList{QStringLiteral("record")} + args);
        EXPECT_EQ(run.Code, 2) << args.join(u' ').toStdString();
    }
}
