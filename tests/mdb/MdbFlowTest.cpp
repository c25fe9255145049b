// The database import in the program, driven as a person would: F6, the file in the chooser,
// a sensor, "Sensordaten anzeigen", OK; the month file's bytes are checked afterwards.
#include "MdbTestSupport.h"
#include "import/ImportMdb.h"
#include "tests/support/MainWindowFixture.h"
#include "tests/support/SeamTest.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

using namespace jetdb;

namespace {

class MdbFlowTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        UseBuiltReader();
    }
    // Sensor 5 is the second name in the list, and its first row belongs to February. That row is
    // 5 minutes before the first March row while the March rows are 15 apart, so an interval taken
    // from the wrong pair would show.
    QString Database() {
        const QString path = Home() + QStringLiteral("/Documents/ep.mdb");
        QDir().mkpath(QFileInfo(path).absolutePath());
        EXPECT_TRUE(WriteDatabase(
            path, {SensorNamesTable({{2, QStringLiteral("Heizung")}, {5, QStringLiteral("Herd")}}),
                   SensorTable(5, {{EncodeDateTime(2024, 2, 29, 23, 55), 8, 8},
                                   {EncodeDateTime(2024, 3, 1, 0, 0), 125, 1.5},
                                   {EncodeDateTime(2024, 3, 1, 0, 15), 0.25, 2}})}));
        return path;
    }
    // Returns the month file's raw bytes, so that comparisons cover the whole file and not only
    // the values the program reads from it.
    QByteArray MonthBytes(const char* name) const {
        return testutil::ReadFile(DataFolder() + QLatin1Char('/') + QLatin1String(name));
    }
    static void AnswerChooser(const QString& path) {
        // The path is captured by value because the handler runs only later, when F6 opens the
        // chooser.
        ModalSeam::Push([path](QDialog* d) {
            auto* edit = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            if (!edit) return int(QDialog::Rejected);
            edit->setText(path);
            QMetaObject::invokeMethod(d, "accept");
            return d->result();
        });
    }
    // Shows the second sensor of the database and presses OK.
    static void AnswerWindow() {
        ModalSeam::Push([](QDialog* d) {
            auto* dlg = DialogAs<TImportMdbDialog>(d);
            if (!dlg) return int(QDialog::Rejected);
            dlg->DBGridSensor->setCurrentIndex(dlg->DataSource2->index(1, 0));
            QTest::mouseClick(dlg->btSelectSensor, Qt::LeftButton);
            return ModalSeam::Click(d, QStringLiteral("OKBtn"));
        });
    }
    // The whole import runs inside the key click, since its dialogs are modal. All answers must
    // therefore be queued before this is called, and the results can be checked as soon as it
    // returns.
    void PressF6(TfrmMain& w) {
        // The shortcut belongs to the main window, so that window has to be the active one when
        // the key arrives.
        QApplication::setActiveWindow(&w);
        QTest::keyClick(&w, Qt::Key_F6);
        QApplication::processEvents();
    }
};

} // namespace

TEST_F(MdbFlowTest, F6TakesTheMonthIntoTheWindowsSensorAndRefusesItTwice) {
    // This reading of the same month and sensor, at 12:00, is there before the import and must
    // survive it.
    const TZData kept = Reading(EncodeDateTime(2024, 3, 1, 12, 0), 3, 1.0f, 2.0f, 15);
    WriteMonth(QStringLiteral("EM03-202403.dat"), {kept});
    TfrmMain& w = StartIn("01.03.2024 00:00:00", 3);
    ASSERT_EQ(w.Doc->MLen(), 1);
    const QString db = Database();

    AnswerChooser(db);
    AnswerWindow();
    PressF6(w);
    // An empty queue proves that every expected dialog really appeared; the same check follows
    // each F6 in these tests.
    ASSERT_EQ(ModalSeam::Pending(), 0);
    // Sensor 5 of the database becomes sensor 3; its values stay as stored, Iv from the
    // first two rows of March.
    const QByteArray after =
        MonthFile({Reading(EncodeDateTime(2024, 3, 1, 0, 0), 3, 125, 1.5, 15),
                   Reading(EncodeDateTime(2024, 3, 1, 0, 15), 3, 0.25, 2, 15), kept});
    EXPECT_EQ(MonthBytes("EM03-202403.dat"), after);
    EXPECT_EQ(w.Doc->MLen(), 3);
    EXPECT_EQ(w.MdbName, db);

    // The second time the file is opened at once; the month is there already.
    AnswerWindow();
    // No chooser answer is queued this time, since MdbName already names an existing file. This
    // answer is for the message that refuses the second import.
    ModalSeam::PushResult(QDialog::Accepted);
    PressF6(w);
    ASSERT_EQ(ModalSeam::Pending(), 0);
    EXPECT_TRUE(
        ModalSeam::Log().last().contains(QStringLiteral("Diese Daten wurden bereits importiert!")));
    EXPECT_TRUE(ModalSeam::Log().last().startsWith(QStringLiteral("Strovia")));
    // Identical bytes show that the refused import neither doubled readings nor changed the
    // existing ones.
    EXPECT_EQ(MonthBytes("EM03-202403.dat"), after);
    EXPECT_EQ(w.Doc->MLen(), 3);

    // The database file is remembered in the settings.
    Stop();
    EXPECT_TRUE(ReadIni().contains(QStringLiteral("MdbFile=") + db));
}

TEST_F(MdbFlowTest, AMonthFileItCouldNotReadIsNeverWrittenOver) {
    QByteArray damaged = MonthFile({Reading(EncodeDateTime(2024, 3, 1, 12, 0), 3, 1.0f, 2.0f)});
    // A single changed byte at the start is enough for the file to be refused as a month file,
    // although the rest is intact.
    damaged[0] = 'e';
    QDir().mkpath(DataFolder());
    testutil::WriteFile(DataFolder() + QStringLiteral("/EM03-202403.dat"), damaged);
    TfrmMain& w = StartIn("01.03.2024 00:00:00", 3);
    AnswerChooser(Database());
    AnswerWindow();
    // This answers the refusal that comes after OK in the import window: the readings were
    // collected, but they must not replace the unreadable file.
    ModalSeam::PushClick(QStringLiteral("btnOK"));
    PressF6(w);
    ASSERT_EQ(ModalSeam::Pending(), 0);
    EXPECT_TRUE(ModalSeam::Log().last().endsWith(
        QStringLiteral("Die Datei %1/EM03-202403.dat hat kein gültiges Monatsformat und wird "
                       "nicht überschrieben.")
            .arg(DataFolder())))
        << ModalSeam::Log().last().toStdString();
    // The damaged bytes must still be there unchanged, and the document must not hold the imported
    // readings either.
    EXPECT_EQ(MonthBytes("EM03-202403.dat"), damaged);
    EXPECT_EQ(w.Doc->MLen(), 0);
}

TEST_F(MdbFlowTest, DamagedRememberedFileLeavesTheMonthAlone) {
    const TZData kept = Reading(EncodeDateTime(2024, 3, 1, 12, 0), 3, 1.0f, 2.0f, 15);
    WriteMonth(QStringLiteral("EM03-202403.dat"), {kept});
    const QString damaged = Home() + QStringLiteral("/damaged.mdb");
    QByteArray bytes = BuildDatabase({SensorNamesTable({{5, QStringLiteral("Herd")}})});
    // Only the first 4196 bytes are written, so the file exists and can be opened but ends too
    // early.
    testutil::WriteFile(damaged, bytes.left(4096 + 100));
    // With MdbFile set, F6 goes straight to this file without a chooser. Its error box comes
    // before the import window, which is why the plain answer is queued first.
    WriteIni(QStringLiteral("[Config]\nSensor=3\nFrom=01.03.2024 00:00:00\nTo=01.03.2024 "
                            "00:00:00\nMdbFile=%1\n")
                 .arg(damaged));
    TfrmMain& w = StartShown();

    ModalSeam::PushResult(QDialog::Accepted); // the error about the file
    ModalSeam::Push([](QDialog* d) {
        auto* dlg = DialogAs<TImportMdbDialog>(d);
        if (!dlg) return int(QDialog::Rejected);
        // The window still opens after the error, with an empty sensor list, so that another file
        // could be chosen.
        EXPECT_EQ(dlg->DataSource2->rowCount(), 0);
        return ModalSeam::Click(d, QStringLiteral("CancelBtn"));
    });
    PressF6(w);
    ASSERT_EQ(ModalSeam::Pending(), 0);
    EXPECT_TRUE(ModalSeam::Log().first().contains(damaged));
    EXPECT_EQ(MonthBytes("EM03-202403.dat"), MonthFile({kept}));
    // Cancelling keeps the remembered path, even though that file could not be read.
    EXPECT_EQ(w.MdbName, damaged);
}
