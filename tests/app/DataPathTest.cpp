// The data-folder command: F4 opens the folder chooser on the data folder, and the month is
// loaded from the folder chosen.
#include "controls/ShellDirDlg.h"
#include "controls/ShellTree.h"
#include "tests/support/MainWindowFixture.h"
#include "tests/support/SeamTest.h"
#include "util/FileUtils.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QTest>
#include <algorithm>

namespace {

class DataPathTest : public MainWindowTest {
protected:
    TfrmMain& StartInJanuary() {
        WriteIni(QStringLiteral(
            "[Config]\nSensor=1\nFrom=10.01.2024 00:00:00\nTo=11.01.2024 00:00:00\n"));
        TfrmMain& w = StartShown();
        QApplication::setActiveWindow(&w);
        return w;
    }
    void WriteMonthIn(const QString& folder, int readings) {
        std::vector<TZData> records;
        for (int i = 0; i < readings; ++i)
            records.push_back(Reading(EncodeDateTime(2024, 1, 10, i / 4, 15 * (i % 4)), 1));
        QDir().mkpath(folder);
        testutil::WriteFile(folder + QStringLiteral("/EM01-202401.dat"), MonthFile(records));
    }
    // F4; the chooser opens on the data folder and is answered with this folder (or cancel).
    void ChooseFolder(TfrmMain& w, const QString& folder) {
        QString opened;
        ModalSeam::Push([&](QDialog* d) {
            auto* box = d->findChild<QComboBox*>(QStringLiteral("cbxSelectedDir"));
            opened = box->currentText();
            EXPECT_EQ(d->windowTitle(), QStringLiteral("Datenverzeichnis"));
            if (folder.isEmpty()) return ModalSeam::Click(d, QStringLiteral("btbCancel"));
            box->setEditText(folder);
            return ModalSeam::Click(d, QStringLiteral("btbOK"));
        });
        const QString before = w.Doc->DataPath();
        QTest::keyClick(&w, Qt::Key_F4);
        EXPECT_EQ(ModalSeam::Pending(), 0);
        EXPECT_EQ(AddPathDelim(opened), AddPathDelim(before));
    }
};

TEST_F(DataPathTest, TheMonthComesFromTheChosenFolder) {
    const QString other = Home() + QStringLiteral("/other");
    WriteMonthIn(DataFolder(), 3);
    WriteMonthIn(other, 5);
    TfrmMain& w = StartInJanuary();
    ASSERT_EQ(w.Doc->MData().size(), 3u);

    ChooseFolder(w, other);
    EXPECT_EQ(w.Doc->DataPath(), other + QLatin1Char('/'));
    EXPECT_EQ(w.Doc->DataName(), other + QStringLiteral("/EM01-202401.dat"));
    EXPECT_EQ(w.Doc->MData().size(), 5u);

    // The same folder again, or cancel: nothing is read anew. (What is in memory is marked by
    // a record dropped there; a file changed on disk would be followed by the window anyway.)
    w.Doc->ChangeReadings([](TDataArray& MData, int& MLen) {
        MData.pop_back();
        MLen = std::min(MLen, int(MData.size()));
        return true;
    });
    ChooseFolder(w, other);
    ChooseFolder(w, QString());
    EXPECT_EQ(w.Doc->DataPath(), other + QLatin1Char('/'));
    EXPECT_EQ(w.Doc->MData().size(), 4u);

    ChooseFolder(w, DataFolder());
    EXPECT_EQ(w.Doc->MData().size(), 3u);
    Stop();
    EXPECT_TRUE(ReadIni().contains(QStringLiteral("Path=") + DataFolder() + QLatin1Char('/')));
}

TEST_F(DataPathTest, TheDataFolderIsNeverDeletedFromTheChooser) {
    const QString other = Home() + QStringLiteral("/other");
    WriteMonthIn(other, 3);
    TfrmMain& w = StartInJanuary();
    ChooseFolder(w, other);
    ASSERT_EQ(w.Doc->DataPath(), other + QLatin1Char('/'));
    ModalSeam::Push([&](QDialog* d) {
        auto* dlg = DialogAs<TShellDirDialog>(d);
        if (!dlg) return int(QDialog::Rejected);
        EXPECT_TRUE(dlg->Tree()->SetPath(other));
        // Should a question come, it is cancelled; the refusal is acknowledged.
        ModalSeam::Push([](QDialog* box) {
            ModalSeam::Click(box, QStringLiteral("btnCancel"));
            return ModalSeam::Click(box, QStringLiteral("btnOK"));
        });
        d->findChild<QAction*>(QStringLiteral("itmDelete"))->trigger();
        return ModalSeam::Click(d, QStringLiteral("btbCancel"));
    });
    QTest::keyClick(&w, Qt::Key_F4);
    EXPECT_EQ(ModalSeam::Pending(), 0);
    EXPECT_TRUE(ModalSeam::Log().last().endsWith(
        QStringLiteral("Das Verzeichnis:\r\n%1\r\ndarf nicht gelöscht werden!").arg(other)));
    EXPECT_TRUE(QFileInfo::exists(other + QStringLiteral("/EM01-202401.dat")));
}

// While the configured folder cannot be reached it stays in the settings; a folder chosen with
// F4 takes its place, a cancelled chooser does not.
TEST_F(DataPathTest, AnUnreachableFolderIsKeptUntilAnotherIsChosen) {
    const QString documents = Home() + QStringLiteral("/Documents");
    QDir().mkpath(documents);
    testutil::WriteFile(documents + QStringLiteral("/Platte"), "kein Ordner");
    const QString unmounted = documents + QStringLiteral("/Platte/Strovia");
    const QString other = Home() + QStringLiteral("/other");
    QDir().mkpath(other);
    struct {
        const char* what;
        QString chosen; // empty: cancel
        QString written;
    } const cases[] = {{"cancelled", QString(), unmounted}, {"chosen", other, other}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WriteIni(QStringLiteral("[Config]\nPath=%1\nFrom=10.01.2024 00:00:00\n").arg(unmounted));
        ModalSeam::PushResult(QDialog::Accepted);
        TfrmMain& w = StartShown();
        QApplication::setActiveWindow(&w);
        EXPECT_EQ(AddPathDelim(w.Doc->DataPath()), AddPathDelim(documents));
        ChooseFolder(w, c.chosen);
        Stop();
        EXPECT_TRUE(ReadIni().contains(QStringLiteral("Path=") + c.written))
            << ReadIni().toStdString();
    }
}

} // namespace
