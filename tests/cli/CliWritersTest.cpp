// Several writers on one data folder at once, as real processes: two bulk imports of the two
// halves of the same months, and the window editing while the tool imports. Nothing one of
// them wrote is undone by another.
#include "CliFixture.h"
#include "tests/support/TestRun.h"

#include "app/TableModel.h"
#include "controls/NumberEd.h"
#include "platform/DateFormat.h"
#include "store/MonthStore.h"

#include <QDateTime>
#include <QDir>
#include <QProcess>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QThread>

#include <map>
#include <memory>

namespace {

const QStringList kOptions{QStringLiteral("--separator=semicolon"), QStringLiteral("--decimal=,"),
                           QStringLiteral("--first-line=2"), QStringLiteral("--columns=1,2,3,0")};

class CliWritersTest : public CliTest {
protected:
    // The tool started, not waited for.
    std::unique_ptr<QProcess> Start(const QStringList& args) const {
        auto p = std::make_unique<QProcess>();
        QProcessEnvironment env = testutil::ToolEnvironment(Home());
        p->setProcessEnvironment(env);
        p->setWorkingDirectory(Home());
        p->start(QStringLiteral(STROVIA_BINARY_DIR "/strovia-cli"), args);
        EXPECT_TRUE(p->waitForStarted());
        return p;
    }
    static int Finish(QProcess& p) {
        if (p.state() != QProcess::NotRunning) {
            EXPECT_TRUE(p.waitForFinished(60000));
        }
        if (p.exitCode() != 0) ADD_FAILURE() << p.readAllStandardError().toStdString();
        return p.exitCode();
    }
    // Every file of the data folder but the month files and the writers' lock file.
    QStringList Strays() const {
        QStringList out;
        for (const QString& n : QDir(DataFolder()).entryList(QDir::Files | QDir::Hidden))
            if (!n.endsWith(QLatin1String(".dat")) || n.startsWith(QLatin1Char('.')))
                if (n != QLatin1String(WritersLockName)) out << n;
        return out;
    }
    std::map<QString, QByteArray> MonthFiles() const {
        std::map<QString, QByteArray> m;
        for (const QString& n : QDir(DataFolder()).entryList({QStringLiteral("EM*.dat")}))
            m[n] = MonthBytes(n);
        return m;
    }
};

// Hourly readings of sensors 1 and 5 in March and April 2024, days from..to, E from the day.
QByteArray Half(int from, int to, int salt) {
    QByteArray b = "Zeit;Adresse;Wert\n";
    for (int month : {3, 4})
        for (int day = from; day <= std::min(to, month == 4 ? 30 : 31); ++day)
            for (int hour = 0; hour < 24; ++hour)
                for (int sensor : {1, 5})
                    b += QStringLiteral("%1.%2.2024 %3:00;%4;%5,25\n")
                             .arg(day, 2, 10, QLatin1Char('0'))
                             .arg(month, 2, 10, QLatin1Char('0'))
                             .arg(hour, 2, 10, QLatin1Char('0'))
                             .arg(sensor)
                             .arg(day * 100 + hour + salt)
                             .toLatin1();
    return b;
}

TEST_F(CliWritersTest, TwoBulkImportsAtOnceKeepBothHalvesOfEveryMonth) {
    const QString a = TextFile(QStringLiteral("a.csv"), Half(1, 15, 0));
    const QString b = TextFile(QStringLiteral("b.csv"), Half(16, 31, 0));
    const QString before = TextFile(QStringLiteral("old.csv"), Half(10, 20, 7));
    const auto all = [&](const QString& f) {
        return QStringList{QStringLiteral("import"), f, QStringLiteral("--all")} + kOptions;
    };
    const auto fresh = [&] {
        QDir(DataFolder()).removeRecursively();
        QDir().mkpath(DataFolder());
        // Existing month files, with readings that the halves replace.
        ASSERT_EQ(Cli(all(before)).Code, 0);
    };
    // One after the other, in either order: the same files.
    fresh();
    ASSERT_EQ(Cli(all(a)).Code, 0);
    ASSERT_EQ(Cli(all(b)).Code, 0);
    const std::map<QString, QByteArray> expected = MonthFiles();
    ASSERT_EQ(expected.size(), 4u);
    fresh();
    ASSERT_EQ(Cli(all(b)).Code, 0);
    ASSERT_EQ(Cli(all(a)).Code, 0);
    ASSERT_EQ(MonthFiles(), expected);

    // At once, the second one started a little later each time.
    for (int delayMs : {0, 0, 1, 2, 3, 5, 8, 12, 20, 30}) {
        SCOPED_TRACE(delayMs);
        fresh();
        const bool bFirst = delayMs % 2 == 1;
        auto first = Start(all(bFirst ? b : a));
        QThread::msleep(ulong(delayMs));
        auto second = Start(all(bFirst ? a : b));
        EXPECT_EQ(Finish(*first), 0);
        EXPECT_EQ(Finish(*second), 0);
        EXPECT_EQ(MonthFiles(), expected);
        EXPECT_EQ(Strays(), QStringList());
    }
}

// A new consumption for a row of the table page, yes to the question.
void EditEnergy(TfrmMain& w, int row, const QString& typed) {
    w.Table->lvwData->scrollTo(w.Table->TableModel->index(row, 0));
    QTest::mouseClick(w.Table->lvwData->viewport(), Qt::LeftButton, {},
                      w.Table->lvwData->visualRect(w.Table->TableModel->index(row, 1)).center());
    w.Table->edtEnergy->selectAll();
    QTest::keyClicks(w.Table->edtEnergy, typed);
    QTest::mouseClick(w.Table->btnSetValues, Qt::LeftButton);
}

TEST_F(CliWritersTest, EveryEditInTheWindowWhileTheToolImportsIsInTheFileOrRefused) {
    const TDateTime march = EncodeDate(2024, 3, 1);
    const QString name = GetDataFileName(3, march);
    std::vector<TZData> month;
    for (int h = 0; h < 31 * 24; ++h) month.push_back(Reading(march + h / 24.0, 3, 1.0f, 0, 60));
    WriteMonth(name, month);
    // The tool re-imports days 16 to 31, each time from a minute earlier on the 15th (after
    // its last reading), so that each import replaces the one before.
    QStringList files;
    for (int i = 1; i <= 12; ++i) {
        QByteArray csv = QStringLiteral("15.03.2024 23:%1;3;%2,5\n").arg(59 - i).arg(i).toLatin1();
        for (int h = 15 * 24; h < 31 * 24; ++h)
            csv += QStringLiteral("%1;3;%2,5\n")
                       .arg(FormatDateTime(QStringLiteral("dd.mm.yyyy hh:nn"), march + h / 24.0))
                       .arg(i)
                       .toLatin1();
        files << TextFile(QStringLiteral("t%1.csv").arg(i), csv);
    }
    TfrmMain& w = StartIn("01.03.2024 00:00:00", 3);
    w.PageControl->setCurrentWidget(w.tsTabelle);
    ASSERT_EQ(w.Doc->MLen(), 31 * 24);
    // The window only shows the month: it holds no lock.
    EXPECT_TRUE(LockMonthFile(MonthPath(name), 0).value().Held());

    QStringList loop;
    for (const QString& f : files)
        loop << QStringLiteral("\"$0\" import '%1' --sensor=3 --decimal=, || exit 1; sleep 0.03")
                    .arg(f);
    auto tool = std::make_unique<QProcess>();
    {
        QProcessEnvironment env = testutil::ToolEnvironment(Home());
        tool->setProcessEnvironment(env);
    }
    tool->start(QStringLiteral("sh"), {QStringLiteral("-c"), loop.join(QLatin1Char('\n')),
                                       QStringLiteral(STROVIA_BINARY_DIR "/strovia-cli")});
    ASSERT_TRUE(tool->waitForStarted());

    // Each question answered as it comes: yes to the edit, OK to a notice.
    const auto answer = [] {
        ModalSeam::Push([](QDialog* d) {
            const bool question = d->findChild<QPushButton*>(QStringLiteral("btnYes")) != nullptr;
            return ModalSeam::Click(d,
                                    question ? QStringLiteral("btnYes") : QStringLiteral("btnOK"));
        });
    };
    const QString refused =
        QStringLiteral(
            "Fehler|Die Datei %1 wurde außerhalb des Programms geändert und neu geladen.")
            .arg(MonthPath(name));
    std::map<int, float> kept; // row (days 1 to 15) -> the consumption the window wrote
    int edits = 0, refusals = 0;
    for (int k = 0; tool->state() != QProcess::NotRunning || edits < 5; ++k, ++edits) {
        while (ModalSeam::Pending() < 2) answer();
        const qsizetype logged = ModalSeam::Log().size();
        const int row = (k * 37) % (15 * 24);
        const float value = 100.0f + float(k);
        EditEnergy(w, row, QString::number(int(value)));
        const QStringList asked = ModalSeam::Log().mid(logged);
        ASSERT_FALSE(asked.isEmpty());
        if (asked.contains(refused)) {
            ++refusals;
        } else {
            ASSERT_EQ(asked.size(), 1) << asked.join(QLatin1Char('\n')).toStdString();
            kept[row] = value;
        }
        if (k > 400) break;
    }
    ASSERT_EQ(Finish(*tool), 0);
    TDataArray data;
    ASSERT_TRUE(LoadDataFile(MonthPath(name), data));
    // Days 1 to 15 with the window's edits, then the last import's readings.
    ASSERT_EQ(data.size(), size_t(31 * 24 + 1));
    for (const auto& [row, value] : kept) EXPECT_FLOAT_EQ(data[size_t(row)].Data.E, value) << row;
    for (size_t i = 15 * 24; i < data.size(); ++i) ASSERT_FLOAT_EQ(data[i].Data.E, 12.5f) << i;
    EXPECT_EQ(Strays(), QStringList());
    RecordProperty("edits", edits);
    RecordProperty("refused", refusals);
}

// A month file that is a link is not written; an export file the user named through a link
// is, as a shell redirection writes it; an export's own leftovers go as a month file's do.
TEST_F(CliWritersTest, LinksAndTheExportsLeftovers) {
    const TDateTime march = EncodeDate(2024, 3, 1);
    const QString outside = Home() + QStringLiteral("/elsewhere");
    QDir().mkpath(outside);
    const QString victim = outside + QStringLiteral("/victim.dat");
    testutil::WriteFile(victim, MonthFile({Reading(march, 3, 0.5f)}));
    const QByteArray bytes = testutil::ReadFile(victim);
    const QString name = GetDataFileName(3, march);
    QDir().mkpath(DataFolder());
    ASSERT_TRUE(QFile::link(victim, MonthPath(name)));
    const QString csv = TextFile(QStringLiteral("m.csv"), "02.03.2024 00:00;3;1,5\n");
    const TCliRun refused = Cli({QStringLiteral("import"), csv, QStringLiteral("--sensor=3"),
                                 QStringLiteral("--decimal=,")});
    EXPECT_EQ(refused.Code, 1);
    EXPECT_TRUE(QString::fromUtf8(refused.Err)
                    .contains(QStringLiteral("Die Datei %1 ist eine Verknüpfung und wird nicht "
                                             "überschrieben.")
                                  .arg(MonthPath(name))))
        << refused.Err.toStdString();
    EXPECT_EQ(testutil::ReadFile(victim), bytes);
    EXPECT_EQ(QDir(outside).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("victim.dat")});
    // It is read as before.
    const TCliRun totals = Cli({QStringLiteral("totals"), QStringLiteral("--sensor=3"),
                                QStringLiteral("--month=2024-03")});
    EXPECT_EQ(totals.Code, 0);
    EXPECT_TRUE(totals.Out.contains("Datensätze: 1")) << totals.Out.toStdString();

    // The export through a link the user named ends in the file it points to.
    const QString target = outside + QStringLiteral("/maerz.csv");
    testutil::WriteFile(target, "alt");
    const QString link = Home() + QStringLiteral("/export.csv");
    ASSERT_TRUE(QFile::link(target, link));
    // A leftover of a killed export, and one that may still be written.
    const QString dead = outside + QStringLiteral("/.maerz.csv.strovia-4711");
    const QString young = outside + QStringLiteral("/.maerz.csv.strovia-4712");
    testutil::WriteFile(dead, "x");
    testutil::WriteFile(young, "x");
    QFile f(dead);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addSecs(-3600),
                              QFileDevice::FileModificationTime));
    f.close();
    const TCliRun exported = Cli({QStringLiteral("export"), QStringLiteral("--sensor=3"),
                                  QStringLiteral("--month=2024-03"), QStringLiteral("-o"), link});
    ASSERT_EQ(exported.Code, 0) << exported.Err.toStdString();
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_TRUE(testutil::ReadFile(target).contains("\"2024-03-01 00:00\",\"3\",\"0,500\""));
    EXPECT_FALSE(QFileInfo::exists(dead));
    EXPECT_TRUE(QFileInfo::exists(young));
    EXPECT_EQ(QDir(Home()).entryList({QStringLiteral(".export*")}, QDir::Files | QDir::Hidden),
              QStringList());
}

} // namespace
