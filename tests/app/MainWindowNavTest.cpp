// The main window's navigation on the real widgets: month, year, today, sensor, kind of meter,
// units, the update button and the Enter key.
#include "app/HelpWindow.h"
#include "app/SzMain.h"
#include "controls/NumberEd.h"
#include "controls/ProgWind.h"
#include "tests/support/MainWindowFixture.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <QTextBrowser>
#include <QTimeEdit>
#include <QTimer>
#include <QToolButton>

namespace {

// Each test writes its month files first and then starts the window, because the first activation
// already loads the month of the start.
class MainWindowNavTest : public MainWindowTest {
protected:
    // Starts shown with this range and sensor.
    TfrmMain& StartAt(const char* from, const char* to, int sensor = 1) {
        // The ranges are written with a decimal comma. GRange and WRange differ, so a test can
        // tell from the value shown which of the two was taken.
        WriteIni(QStringLiteral("[Config]\nSensor=%1\nGRange=150,0\nWRange=2,0\nFrom=%2\nTo=%3\n")
                     .arg(sensor)
                     .arg(QLatin1String(from), QLatin1String(to)));
        TfrmMain& w = StartShown();
        QApplication::setActiveWindow(&w);
        return w;
    }
    QString FileOf(const char* name) const {
        return DataFolder() + QLatin1Char('/') + QLatin1String(name);
    }
    // Adds one raw record behind those already there. The month file must exist: opening for
    // append would otherwise create one without the signature that MonthFile puts in front. The
    // file is closed on return, so the bytes are on disk before the caller loads again.
    void AppendReading(const char* name, const TZData& r) {
        QFile f(FileOf(name));
        ASSERT_TRUE(f.open(QIODevice::Append));
        f.write(reinterpret_cast<const char*>(&r), sizeof r);
    }
};

TEST_F(MainWindowNavTest, TheFirstActivationLoadsTheMonthOfTheStart) {
    WriteMonth(QStringLiteral("EM01-202401.dat"),
               {Reading(EncodeDate(2024, 1, 2), 1), Reading(EncodeDate(2024, 1, 3), 1)});
    WriteMonth(QStringLiteral("EM01-202402.dat"), {Reading(EncodeDate(2024, 2, 1), 1)});
    TfrmMain& w = StartAt("31.01.2024 10:30:00", "31.01.2024 12:30:00");
    EXPECT_EQ(w.Doc->DataName(), FileOf("EM01-202401.dat"));
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Strovia [") + w.Doc->DataName() + QLatin1Char(']'));
    EXPECT_EQ(w.Doc->MLen(), 2);
    // The following month is loaded along with the displayed one: two January readings plus one of
    // February make 3, while MLen stays at 2.
    EXPECT_EQ(w.Doc->MData().size(), 3u);
    EXPECT_EQ(w.cbxMonth->currentText(), QStringLiteral("Januar"));
    EXPECT_EQ(w.edtYear->Value(), 2024);
    EXPECT_EQ(w.PageControl->currentIndex(), 0);
}

// The day is cut to the length of the target month: 31 January becomes 29 February in 2024 and 28
// February in 2023, and 29 February 2024 becomes 28 February 2025. btnFirstMonth and btnLastMonth
// go to January and December of the same year, whereas btnPriorMonth may leave the year, as from
// 15.01.2024 to 15.12.2023.
TEST_F(MainWindowNavTest, NavigationButtonsMoveTheStartAndKeepTimeAndLength) {
    struct {
        const char* from;
        QToolButton* TfrmMain::*button;
        TDateTime expected;
        const char* file;
    } const cases[] = {
        {"31.01.2024 10:30:00", &TfrmMain::btnNextMonth, EncodeDateTime(2024, 2, 29, 10, 30),
         "EM01-202402.dat"},
        {"31.01.2023 10:30:00", &TfrmMain::btnNextMonth, EncodeDateTime(2023, 2, 28, 10, 30),
         "EM01-202302.dat"},
        {"15.03.2024 10:30:00", &TfrmMain::btnLastMonth, EncodeDateTime(2024, 12, 15, 10, 30),
         "EM01-202412.dat"},
        {"31.03.2024 06:00:00", &TfrmMain::btnFirstMonth, EncodeDateTime(2024, 1, 31, 6, 0),
         "EM01-202401.dat"},
        {"31.03.2024 06:00:00", &TfrmMain::btnPriorMonth, EncodeDateTime(2024, 2, 29, 6, 0),
         "EM01-202402.dat"},
        {"15.01.2024 06:00:00", &TfrmMain::btnPriorMonth, EncodeDateTime(2023, 12, 15, 6, 0),
         "EM01-202312.dat"},
        {"29.02.2024 23:45:00", &TfrmMain::btnNextYear, EncodeDateTime(2025, 2, 28, 23, 45),
         "EM01-202502.dat"},
        {"10.05.2024 00:00:00", &TfrmMain::btnPriorYear, EncodeDateTime(2023, 5, 10, 0, 0),
         "EM01-202305.dat"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.from);
        TfrmMain& w = StartAt(c.from, "01.01.2000 00:00:00");
        // The end given above lies before each start in the table, so the length is taken from
        // what the document made of it, not from the settings text.
        const double length = w.Doc->EDt() - w.Doc->ADt();
        QTest::mouseClick(w.*c.button, Qt::LeftButton);
        // Moments are fractions of days in floating point, so they are compared within a second
        // instead of exactly.
        EXPECT_NEAR(w.Doc->ADt(), c.expected, OneSecond);
        EXPECT_NEAR(w.Doc->EDt() - w.Doc->ADt(), length, OneSecond);
        EXPECT_EQ(w.Doc->DataName(), FileOf(c.file));
        // The list counts from 0 and MonthOf from 1: February is index 1.
        EXPECT_EQ(w.cbxMonth->currentIndex(), MonthOf(c.expected) - 1);
        EXPECT_EQ(w.edtYear->Value(), YearOf(c.expected));
        EXPECT_EQ(w.Chart->dtpZAnfang->time(), DateTimeToQDateTime(c.expected).time());
        // The old window has to be gone before the next round writes its settings; ending later,
        // it could write its own over them.
        Stop();
    }
}

TEST_F(MainWindowNavTest, MonthListYearFieldAndToday) {
    TfrmMain& w = StartAt("31.03.2024 08:15:00", "31.03.2024 09:15:00");
    w.cbxMonth->setCurrentIndex(1);
    // Setting the index from code does not emit activated, which Qt keeps for a choice by the
    // user, so the signal is sent by hand.
    Q_EMIT w.cbxMonth->activated(1);
    EXPECT_NEAR(w.Doc->ADt(), EncodeDateTime(2024, 2, 29, 8, 15), OneSecond);

    // Typing a year and leaving the field with Enter.
    w.edtYear->setFocus();
    // The old year is selected so that the typed digits replace it instead of being added to it.
    w.edtYear->selectAll();
    QTest::keyClicks(w.edtYear, QStringLiteral("2021"));
    QTest::keyClick(w.edtYear, Qt::Key_Return);
    EXPECT_FALSE(w.edtYear->hasFocus());
    // The day is cut once more: 29 February does not exist in 2021, so the start falls on the
    // 28th, still at 08:15.
    EXPECT_NEAR(w.Doc->ADt(), EncodeDateTime(2021, 2, 28, 8, 15), OneSecond);
    EXPECT_EQ(w.Doc->DataName(), FileOf("EM01-202102.dat"));

    QTest::mouseClick(w.btnToday, Qt::LeftButton);
    // Today replaces the date alone; the time of 08:15 and the length of one hour come through all
    // the moves above.
    EXPECT_NEAR(w.Doc->ADt(), Date() + EncodeTime(8, 15), OneSecond);
    EXPECT_NEAR(w.Doc->EDt() - w.Doc->ADt(), OneHour, OneSecond);
}

// The same place in another kind lies a multiple of eight away: 10 goes to 18 for water and 18
// goes to 2 for electricity.
TEST_F(MainWindowNavTest, KindButtonsPickTheSensorAtTheSamePlace) {
    TfrmMain& w = StartAt("10.05.2024 00:00:00", "11.05.2024 00:00:00", 10);
    QTest::mouseClick(w.rbW, Qt::LeftButton);
    EXPECT_EQ(w.Sensor(), 18);
    EXPECT_EQ(w.Doc->dm(), dmWasser);
    EXPECT_EQ(w.Doc->DataName(), FileOf("EM18-202405.dat"));
    QTest::mouseClick(w.rbS, Qt::LeftButton);
    EXPECT_EQ(w.Sensor(), 2);
    EXPECT_TRUE(w.rbS->isChecked());
    // Sensor 16 is the edge case: a plain step of eight would give 24, but 23 is expected.
    w.edtSensor->setValue(16);
    QTest::mouseClick(w.rbW, Qt::LeftButton);
    EXPECT_EQ(w.Sensor(), 23);
    // The kind already shown: nothing changes.
    const QString loaded = w.Doc->DataName();
    QTest::mouseClick(w.rbW, Qt::LeftButton);
    EXPECT_EQ(w.Sensor(), 23);
    EXPECT_EQ(w.Doc->DataName(), loaded);
}

TEST_F(MainWindowNavTest, UnitsFollowTheSensor) {
    TfrmMain& w = StartAt("10.05.2024 00:00:00", "11.05.2024 00:00:00", 3);
    // Sensor 12 counts as gas, so the range must be the 150 of GRange; sensor 20 further down
    // takes the 2 of WRange.
    w.edtSensor->setValue(12);
    for (QLabel* l : {w.Chart->lblUnit2, w.Table->lblUnit3, w.Table->lblUnit4, w.Table->lblUnit5,
                      w.Table->lblUnit6})
        EXPECT_EQ(l->text(), QStringLiteral("m³")) << l->objectName().toStdString();
    EXPECT_EQ(w.Chart->lblUnit1->text(), QStringLiteral("m³/h"));
    // The label changes with the kind: a sum for gas, the highest power for electricity. That is
    // why lblUnit4 shows kW for sensor 1 while its neighbours show kWh.
    EXPECT_EQ(w.Table->lblLastCol->text(), QStringLiteral("Summe:"));
    EXPECT_DOUBLE_EQ(w.Chart->edtYRange->Value(), 150.0);
    EXPECT_TRUE(w.rbG->isChecked());
    EXPECT_EQ(w.Doc->DataName(), FileOf("EM12-202405.dat"));

    w.edtSensor->setValue(20);
    EXPECT_DOUBLE_EQ(w.Chart->edtYRange->Value(), 2.0);

    w.edtSensor->setValue(1);
    EXPECT_EQ(w.Table->lblUnit5->text(), QStringLiteral("kWh"));
    EXPECT_EQ(w.Table->lblUnit6->text(), QStringLiteral("kWh"));
    EXPECT_EQ(w.Table->lblUnit4->text(), QStringLiteral("kW"));
    EXPECT_EQ(w.Table->lblLastCol->text(), QStringLiteral("Max.Leistung:"));
    // This value comes from neither range in the settings text, which shows that the water range
    // of the step before is not carried over.
    EXPECT_DOUBLE_EQ(w.Chart->edtYRange->Value(), 1.0);
}

TEST_F(MainWindowNavTest, UpdateRereadsBothMonthFiles) {
    WriteMonth(QStringLiteral("EM01-202401.dat"), {Reading(EncodeDate(2024, 1, 2), 1)});
    WriteMonth(QStringLiteral("EM01-202402.dat"), {Reading(EncodeDate(2024, 2, 2), 1)});
    TfrmMain& w = StartAt("10.01.2024 00:00:00", "11.01.2024 00:00:00");
    // One reading from each of the two files. The appended ones must not appear before the update
    // button is pressed.
    ASSERT_EQ(w.Doc->MData().size(), 2u);
    AppendReading("EM01-202401.dat", Reading(EncodeDate(2024, 1, 3), 1));
    AppendReading("EM01-202402.dat", Reading(EncodeDate(2024, 2, 3), 1));
    // Refreshing with the month unchanged keeps what is in memory; the count stays at 2 although
    // both files have grown.
    w.RefreshView();
    EXPECT_EQ(w.Doc->MData().size(), 2u);
    QTest::mouseClick(w.btnUpdate, Qt::LeftButton);
    EXPECT_EQ(w.Doc->MLen(), 2);
    // Both files were read again: two readings of January and two of February. Rereading the
    // displayed month alone would give 3.
    EXPECT_EQ(w.Doc->MData().size(), 4u);
}

TEST_F(MainWindowNavTest, ANavigationArrivingDuringALoadWaitsForItsEnd) {
    WriteMonth(QStringLiteral("EM01-202401.dat"), {Reading(EncodeDate(2024, 1, 2), 1)});
    WriteMonth(QStringLiteral("EM01-202402.dat"),
               {Reading(EncodeDate(2024, 2, 2), 1), Reading(EncodeDate(2024, 2, 3), 1)});
    WriteMonth(QStringLiteral("EM01-202403.dat"), {Reading(EncodeDate(2024, 3, 2), 1)});
    TfrmMain& w = StartAt("10.01.2024 00:00:00", "11.01.2024 00:00:00");
    // Runs while the load lets the window paint.
    QTimer::singleShot(0, &w, [&w] { w.btnNextMonthClick(); });
    // The timer fires inside this call, in the middle of loading January. The step to February has
    // to be put off and still be done by the time the call returns, or January's and February's
    // readings could get mixed.
    w.btnUpdateClick();
    EXPECT_EQ(w.Doc->DataName(), FileOf("EM01-202402.dat"));
    EXPECT_EQ(w.Doc->MLen(), 2);
    // Two readings of February and one of March, none left over from January.
    EXPECT_EQ(w.Doc->MData().size(), 3u);
    EXPECT_EQ(w.cbxMonth->currentIndex(), 1);
}

TEST_F(MainWindowNavTest, TheProgressWindowShowsWhileAMonthWithDataLoads) {
    WriteMonth(QStringLiteral("EM01-202401.dat"), {Reading(EncodeDate(2024, 1, 2), 1)});
    TfrmMain& w = StartAt("10.01.2024 00:00:00", "11.01.2024 00:00:00");
    w.ProgressDelayMs = 0; // a load this small ends before the window would show otherwise
    // The start values are those of a watch that never ran: a timer that does not fire during the
    // load leaves visible at false and fails the check.
    struct Seen {
        bool visible = false;
        QString title, action;
        int max = -1;
    };
    // The timer writes into seen later, so the object handed over must live until the events have
    // been processed. The watch has to be set before the load, because the load does not return
    // until it is finished.
    auto watch = [&w](Seen& seen) {
        QTimer::singleShot(0, &w, [&w, &seen] {
            TProgressWindow* p = w.ProgressWindow;
            seen.visible = p->isVisible();
            seen.title = p->windowTitle();
            seen.action = p->findChild<QLabel*>(QStringLiteral("ActionLabel"))->text();
            seen.max = p->findChild<QProgressBar*>()->maximum();
        });
    };
    Seen loading;
    watch(loading);
    w.btnUpdateClick();
    EXPECT_TRUE(loading.visible);
    EXPECT_EQ(loading.title, QStringLiteral("Daten laden"));
    EXPECT_EQ(loading.action, QStringLiteral("Monat: 01.2024"));
    // The maximum equals the size of January's file: 16 bytes of signature and one record of 20.
    // February has no file and adds nothing.
    EXPECT_EQ(loading.max, 16 + 20);
    EXPECT_FALSE(w.ProgressWindow->isVisible());
    // Hiding the progress window must hand the activation back to the main window.
    EXPECT_TRUE(w.isActiveWindow());

    Seen empty; // March has no files at all: no progress window
    watch(empty);
    w.Chart->dtpDAnfang->setDate(QDate(2024, 3, 10));
    w.dtpDAnfangChange();
    EXPECT_EQ(w.Doc->DataName(), FileOf("EM01-202403.dat"));
    EXPECT_FALSE(empty.visible);

    // On the table page the rows are made under the window too, and it paints: the watch set
    // while the month loads runs while the rows are made.
    w.PageControl->setCurrentWidget(w.tsTabelle);
    Seen building;
    // Two timers in a row: the first fires during the load and sets the second, which fires at the
    // next chance to paint. A single watch would catch the load and its title instead.
    QTimer::singleShot(0, &w, [&] { watch(building); });
    w.Chart->dtpDAnfang->setDate(QDate(2024, 1, 10));
    w.dtpDAnfangChange();
    EXPECT_TRUE(building.visible);
    EXPECT_EQ(building.title, QStringLiteral("Datentabelle erstellen"));
    EXPECT_EQ(building.action, QStringLiteral("Monat: 01.2024"));
    // The maximum now counts rows, and January has one reading.
    EXPECT_EQ(building.max, 1);
    EXPECT_FALSE(w.ProgressWindow->isVisible());
}

// A load that ends within the delay shows no progress window, on the chart page and on the
// table page, and the month is shown all the same.
TEST_F(MainWindowNavTest, AQuickLoadShowsNoProgressWindow) {
    WriteMonth(QStringLiteral("EM01-202401.dat"), {Reading(EncodeDate(2024, 1, 2), 1)});
    WriteMonth(QStringLiteral("EM01-202402.dat"),
               {Reading(EncodeDate(2024, 2, 2), 1), Reading(EncodeDate(2024, 2, 3), 1)});
    TfrmMain& w = StartAt("10.01.2024 00:00:00", "11.01.2024 00:00:00");
    // One hour, far longer than the load can take, so the result does not depend on the speed of
    // the machine.
    w.ProgressDelayMs = 60 * 60 * 1000;
    for (QWidget* page : {w.tsDiagramm, w.tsTabelle}) {
        w.PageControl->setCurrentWidget(page);
        // Back to January, so that the second round has February to load again; without this the
        // click would go on to March.
        w.btnFirstMonthClick();
        bool shown = false;
        QTimer::singleShot(0, &w, [&] { shown = w.ProgressWindow->isVisible(); });
        QTest::mouseClick(w.btnNextMonth, Qt::LeftButton);
        // Lets the timer fire here at the latest, while the variable it writes to still exists in
        // this round.
        QApplication::processEvents();
        EXPECT_FALSE(shown);
        EXPECT_FALSE(w.ProgressWindow->isVisible());
        EXPECT_EQ(w.Doc->DataName(), FileOf("EM01-202402.dat"));
        EXPECT_EQ(w.Doc->MLen(), 2);
        EXPECT_TRUE(w.isActiveWindow());
    }
    // The last round ran on the table page, so its field must show February's two readings.
    EXPECT_EQ(w.Table->findChild<QLineEdit*>(QStringLiteral("edtNumberOfSets"))->text(),
              QStringLiteral("2"));
}

TEST_F(MainWindowNavTest, ReturningFromADialogRefreshesTheViewReturningFromElsewhereDoesNot) {
    TfrmMain& w = StartAt("10.01.2024 00:00:00", "11.01.2024 00:00:00");
    // A start date the view has not taken up yet.
    w.Doc->SetStartDate(EncodeDate(2024, 3, 10));
    // Deactivation with no window of the program taking over stands for a switch to another
    // program. Coming back from there leaves January on display although the document already has
    // a date in March.
    QApplication::setActiveWindow(nullptr); // another program
    QApplication::setActiveWindow(&w);
    EXPECT_EQ(w.Doc->DataName(), FileOf("EM01-202401.dat"));
    // The dialog is a child of the window but lives on the stack. It is destroyed at the end of
    // the test, before the window, and so is not deleted twice.
    QDialog dialog(&w);
    QApplication::setActiveWindow(&dialog);
    QApplication::setActiveWindow(&w);
    EXPECT_EQ(w.Doc->DataName(), FileOf("EM01-202403.dat"));
}

TEST_F(MainWindowNavTest, EnterMovesTheFocusOnAndShiftEnterBack) {
    TfrmMain& w = StartAt("10.01.2024 00:00:00", "11.01.2024 00:00:00");
    w.Chart->dtpDAnfang->setFocus();
    ASSERT_TRUE(w.Chart->dtpDAnfang->hasFocus());
    // Return and the keypad's Enter are different keys in Qt; one is tried forwards, the other
    // backwards with Shift.
    QTest::keyClick(w.Chart->dtpDAnfang, Qt::Key_Return);
    EXPECT_TRUE(w.Chart->dtpZAnfang->hasFocus());
    QTest::keyClick(w.Chart->dtpZAnfang, Qt::Key_Enter, Qt::ShiftModifier);
    EXPECT_TRUE(w.Chart->dtpDAnfang->hasFocus());
}

TEST_F(MainWindowNavTest, CtrlPageKeysChangeThePageFromAnywhereInTheWindow) {
    TfrmMain& w = StartAt("10.01.2024 00:00:00", "11.01.2024 00:00:00");
    // The focus starts in a field outside the pages, so the window has to see the keys before the
    // field uses them up.
    w.edtSensor->setFocus();
    ASSERT_EQ(w.PageControl->currentWidget(), w.tsDiagramm);
    const int last = w.PageControl->count() - 1;
    struct Step {
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        int page;
    } steps[] = {{Qt::Key_PageDown, Qt::ControlModifier, 1},
                 {Qt::Key_Tab, Qt::ControlModifier, 2},
                 {Qt::Key_PageUp, Qt::ControlModifier, 1},
                 {Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, 0},
                 {Qt::Key_PageUp, Qt::ControlModifier, last}};
    for (const Step& s : steps) {
        // The focus is asked for anew at each step, since a page change may move it.
        QTest::keyClick(QApplication::focusWidget(), s.key, s.mods);
        EXPECT_EQ(w.PageControl->currentIndex(), s.page) << s.key;
    }
}

TEST_F(MainWindowNavTest, HelpShowsTheGermanHelpAndClosesWithTheWindow) {
    TfrmMain& w = StartAt("10.01.2024 00:00:00", "11.01.2024 00:00:00");
    QTest::keyClick(&w, Qt::Key_F1);
    // Finding the help among the window's children also shows that it is owned by the window and
    // destroyed with it.
    auto* help = w.findChild<THelpWindow*>();
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(help->isVisible());
    EXPECT_TRUE(help->Browser->toPlainText().contains(QStringLiteral("Messwerte-Tabelle")));
    EXPECT_TRUE(help->Browser->toPlainText().contains(QStringLiteral("Zeitverlauf")));
}

TEST_F(MainWindowNavTest, VersionBoxNamesTheCompiledInVersion) {
    TStartInfo start;
    // The version box shows the date of the program file, so the running test program is named
    // here instead of the made-up path that Start uses.
    start.ProgramFile = QCoreApplication::applicationFilePath();
    W = std::make_unique<TfrmMain>(start);
    // The answer must be waiting before the trigger, which does not return until the box is
    // closed.
    ModalSeam::PushResult(QDialog::Accepted);
    W->itmVersion->trigger();
    ASSERT_EQ(ModalSeam::Log().size(), 1);
    const QString text = ModalSeam::Log().first();
    const QString date =
        QFileInfo(start.ProgramFile).lastModified().date().toString(QStringLiteral("dd.MM.yyyy"));
    EXPECT_TRUE(text.contains(QStringLiteral("Strovia (Vers. %1.%2.%3) - ")
                                  .arg(STROVIA_VERSION_MAJOR)
                                  .arg(STROVIA_VERSION_MINOR)
                                  .arg(STROVIA_VERSION_PATCH) +
                              date))
        << text.toStdString();
}

} // namespace
