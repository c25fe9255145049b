// A bulk import killed at random moments: every month file is then its old or its new self,
// whole, never a mix or a half-written file.
#include "CliFixture.h"
#include "tests/support/TestRun.h"

#include "store/MonthStore.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QThread>

#include <map>
#include <random>

namespace {

const QStringList kOptions{QStringLiteral("--separator=semicolon"), QStringLiteral("--decimal=,"),
                           QStringLiteral("--first-line=2"), QStringLiteral("--columns=1,2,3,4")};

class CliKillTest : public CliTest {
protected:
    // Six sensors over three months at 15 minutes.
    QByteArray Export() const {
        QByteArray csv = "Zeit;Adresse;Wert;Spitze\n";
        for (int i = 0; i < 91 * 96; ++i) {
            const QByteArray when = QDateTime(QDate(2024, 1, 1), QTime(0, 0))
                                        .addSecs(qint64(i) * 900)
                                        .toString(QStringLiteral("dd.MM.yyyy HH:mm"))
                                        .toLatin1();
            for (const int sensor : {1, 2, 5, 9, 12, 17})
                csv += when + ';' + QByteArray::number(sensor) + ";0," +
                       QByteArray::number((i * 7 + sensor) % 90 + 10) + ";1," +
                       QByteArray::number(i % 10) + '\n';
        }
        return csv;
    }
    // Every month file of a folder by name.
    static std::map<QString, QByteArray> Files(const QString& folder) {
        std::map<QString, QByteArray> m;
        for (const QString& n : QDir(folder).entryList({QStringLiteral("EM*.dat")}, QDir::Files))
            m[n] = testutil::ReadFile(folder + QLatin1Char('/') + n);
        return m;
    }
    // The old month files: two readings of other values in each month of the export.
    static void WriteOld(const QString& folder) {
        QDir(folder).removeRecursively();
        QDir().mkpath(folder);
        for (const int sensor : {1, 2, 5, 9, 12, 17})
            for (int m = 1; m <= 3; ++m) {
                const TDateTime t = EncodeDate(2024, m, 3);
                testdata::WriteMonthFile(
                    folder, sensor, 2024, m,
                    {testdata::Row(t, sensor, 5, 5), testdata::Row(t + 0.5, sensor, 6, 6)});
            }
    }
    QStringList Args(const QString& csv, const QString& folder) const {
        return QStringList{QStringLiteral("--data"), folder, QStringLiteral("import"), csv,
                           QStringLiteral("--all")} +
               kOptions;
    }
};

TEST_F(CliKillTest, EveryMonthFileIsOldOrNewWhole) {
    const QString csv = TextFile(QStringLiteral("export.csv"), Export());
    const QString ref = Home() + QStringLiteral("/ref"), work = Home() + QStringLiteral("/work");
    WriteOld(ref);
    const std::map<QString, QByteArray> before = Files(ref);
    QElapsedTimer clock;
    clock.start();
    ASSERT_EQ(Cli(Args(csv, ref)).Code, 0);
    const qint64 took = std::max<qint64>(clock.elapsed(), 20);
    const std::map<QString, QByteArray> after = Files(ref);
    ASSERT_EQ(after.size(), before.size());
    for (const auto& [name, bytes] : after) ASSERT_NE(bytes, before.at(name)) << name.toStdString();

    std::mt19937 random(20241221);
    std::uniform_real_distribution<double> jitter(0, 1);
    int oldSeen = 0, newSeen = 0;
    for (int round = 0; round < 8; ++round) {
        WriteOld(work);
        // Moments from the start to past the end of an import as long as the first.
        const qint64 at = qint64(double(took) * (round + jitter(random)) / 6);
        QProcess p;
        QProcessEnvironment env = testutil::ToolEnvironment(Home());
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(STROVIA_BINARY_DIR "/strovia-cli"), Args(csv, work));
        ASSERT_TRUE(p.waitForStarted());
        QThread::msleep(static_cast<unsigned long>(at));
        p.kill();
        p.waitForFinished();
        for (const auto& [name, bytes] : Files(work)) {
            SCOPED_TRACE("killed after " + std::to_string(at) + " ms: " + name.toStdString());
            ASSERT_TRUE(before.count(name));
            const bool isOld = bytes == before.at(name), isNew = bytes == after.at(name);
            EXPECT_TRUE(isOld || isNew);
            oldSeen += isOld;
            newSeen += isNew;
        }
    }
    // The moments reach from before the first write to after the last.
    RecordProperty("old", oldSeen);
    RecordProperty("new", newSeen);
    EXPECT_GT(oldSeen, 0);
}

} // namespace
