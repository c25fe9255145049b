// The check window in the main window: run from the menu, list, sort, cancel, and a double
// click that shows the finding on the power chart.
#include "check/CheckWindow.h"
#include "app/SzMain.h"
#include "check/FindingsModel.h"
#include "controls/ProgWind.h"
#include "tests/support/MainWindowFixture.h"
#include "tests/support/SystemSupport.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <memory>

namespace {

// Makes count readings 5 minutes apart with the counter at 0. The last lies (count - 1) * 5
// minutes after t: 12 readings from 10:00 end at 10:55.
std::vector<TZData> Readings(int sensor, TDateTime t, int count, float e = 0.1f) {
    std::vector<TZData> v;
    for (int i = 0; i < count; ++i) v.push_back(Reading(t + i * 5 * OneMinute, sensor, e, 0, 5));
    return v;
}

// Takes a by value, so appending b changes a copy and not the caller's vector.
std::vector<TZData> Join(std::vector<TZData> a, const std::vector<TZData>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Reads through the view's own model, so row counts in the order the list currently has, also
// after a sort.
QString Cell(const QTableView* t, int row, int column) {
    return t->model()->index(row, column).data().toString();
}

QStringList Column(const QTableView* t, int column) {
    QStringList out;
    for (int r = 0; r < t->model()->rowCount(); ++r) out << Cell(t, r, column);
    return out;
}

// Fixture for tests that run the check from the main window. A test writes its month files first,
// then starts the program with StartIn or StartShown, and only then calls OpenCheck, which needs
// W.
class CheckWindowTest : public MainWindowTest {
protected:
    // Sensor 1 in March with a gap from 10:55 to 12:00, sensor 2 complete, sensor 9 in
    // February with a gap from 10:05 to 11:00, and a file of sensor 3 that cannot be read.
    void WriteMonths() {
        WriteMonth(QStringLiteral("EM01-202403.dat"),
                   Join(Readings(1, EncodeDateTime(2024, 3, 5, 10, 0), 12),
                        Readings(1, EncodeDateTime(2024, 3, 5, 12, 0), 3)));
        WriteMonth(QStringLiteral("EM02-202403.dat"), Readings(2, EncodeDate(2024, 3, 1), 24));
        WriteMonth(QStringLiteral("EM09-202402.dat"),
                   Join(Readings(9, EncodeDateTime(2024, 2, 10, 10, 0), 2),
                        Readings(9, EncodeDateTime(2024, 2, 10, 11, 0), 2)));
        // Held by the fixture and not by this method, so that the file stays unreadable while the
        // test runs its checks.
        Unreadable = std::make_unique<testutil::TUnreadableFile>(DataFolder() +
                                                                 QLatin1String("/EM03-202403.dat"));
        ASSERT_TRUE(Unreadable->Unavailable().isEmpty()) << Unreadable->Unavailable().toStdString();
    }
    void TearDown() override {
        // A test may have stopped the program itself, so W can be null here. The program ends
        // before the file and the folder it works on are taken away.
        if (W) Stop();
        Unreadable.reset(); // before its folder goes
        MainWindowTest::TearDown();
    }
    std::unique_ptr<testutil::TUnreadableFile> Unreadable;
    // The menu action runs the check before trigger returns, so callers read the lists straight
    // away.
    TCheckWindow& OpenCheck() {
        W->itmCheck->trigger();
        QApplication::processEvents();
        return *W->CheckWindow;
    }
};

TEST_F(CheckWindowTest, MenuItemChecksTheDataFolderAndListsFindingsAndCoverage) {
    WriteMonths();
    StartIn("01.03.2024 00:00:00", 1);
    const QList<QAction*> items = W->mnuDaten->actions();
    // A submenu stands in its parent's action list as its menuAction, so this places the check
    // directly below the export submenu.
    EXPECT_EQ(items.indexOf(W->itmCheck), items.indexOf(W->mnuExport->menuAction()) + 1);
    EXPECT_EQ(W->itmCheck->text(), QStringLiteral("Daten prüfen .."));
    TCheckWindow& c = OpenCheck();
    EXPECT_TRUE(c.isVisible());
    EXPECT_FALSE(c.ProgressWindow->isVisible());
    EXPECT_EQ(c.windowTitle(), QStringLiteral("Daten prüfen"));

    const QTableView* f = c.lvwFindings;
    // Sensor 2 is complete and has no row; the unreadable file of sensor 3 has one, although the
    // summary below does not count it as a finding.
    EXPECT_EQ(Column(f, TFindingsModel::colSensor), (testutil::TTextList{"1", "3", "9"}));
    EXPECT_EQ(Column(f, TFindingsModel::colMonth),
              (testutil::TTextList{"03.2024", "03.2024", "02.2024"}));
    EXPECT_EQ(Column(f, TFindingsModel::colKind),
              (testutil::TTextList{"Lücke", "Nicht lesbar", "Lücke"}));
    EXPECT_EQ(Cell(f, 0, TFindingsModel::colFrom), QStringLiteral("05.03.2024 10:55:00"));
    EXPECT_EQ(Cell(f, 0, TFindingsModel::colTo), QStringLiteral("05.03.2024 12:00:00"));
    // From 10:55 to 12:00 are 65 minutes, 13 intervals of 5 minutes, so 12 readings are missing
    // between the two that exist.
    EXPECT_EQ(Cell(f, 0, TFindingsModel::colDetails),
              QStringLiteral("12 Messwerte fehlen (Intervall 5 min)"));
    EXPECT_TRUE(Cell(f, 1, TFindingsModel::colDetails).contains(QStringLiteral("EM03-202403.dat")));

    const QTableView* m = c.lvwMonths;
    EXPECT_EQ(Column(m, TMonthsModel::colSensor), (testutil::TTextList{"1", "2", "3", "9"}));
    EXPECT_EQ(Column(m, TMonthsModel::colRecords), (testutil::TTextList{"15", "24", "", "4"}));
    // Expected counts run from the first to the last reading, not over the whole month. Sensor 1:
    // 10:00 to 12:10 is 26 intervals, so 27 readings. Sensor 9: 10:00 to 11:05 is 13 intervals, so
    // 14.
    EXPECT_EQ(Column(m, TMonthsModel::colExpected), (testutil::TTextList{"27", "24", "", "14"}));
    // Percentages are cut and not rounded: 15 of 27 is 55.55.. and shows as 55,5, 4 of 14 is
    // 28.57.. and shows as 28,5. A month with gaps thus cannot round up to 100,0 %.
    EXPECT_EQ(Column(m, TMonthsModel::colCoverage),
              (testutil::TTextList{"55,5 %", "100,0 %", "nicht lesbar", "28,5 %"}));
    // The unreadable file is among the 4 files, but not among the 2 findings; it gets its own
    // sentence.
    EXPECT_EQ(c.lblSummary->text(),
              QStringLiteral("4 Monatsdateien geprüft, 2 Befunde. Eine Datei war nicht lesbar."));
}

TEST_F(CheckWindowTest, TimesSortByTimeAndTheShownMonthAlone) {
    WriteMonths();
    StartIn("01.03.2024 00:00:00", 1);
    TCheckWindow& c = OpenCheck();
    QHeaderView* h = c.lvwFindings->horizontalHeader();
    // Five pixels inside the left edge of the column's header section, as the viewport shows it,
    // so that the click sorts by this column.
    const QPoint at(h->sectionViewportPosition(TFindingsModel::colFrom) + 5, h->height() / 2);
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, at);
    // By text "05.03.2024" would come before "10.02.2024"; the file that was not read has no
    // time and sorts by its month.
    EXPECT_EQ(Column(c.lvwFindings, TFindingsModel::colFrom),
              (testutil::TTextList{"10.02.2024 10:05:00", "", "05.03.2024 10:55:00"}));

    QTest::mouseClick(c.rbShown, Qt::LeftButton);
    // The sensor and month in the label are those StartIn opened the main window with.
    EXPECT_EQ(testutil::Shown(c.rbShown->text()),
              QStringLiteral("Angezeigter Monat (Sensor 1, 03.2024)"));
    // The lists are read after another run, which applies the choice. Sensors 2, 3 and 9 then drop
    // out.
    QTest::mouseClick(c.btnRun, Qt::LeftButton);
    EXPECT_EQ(Column(c.lvwMonths, TMonthsModel::colSensor), (testutil::TTextList{"1"}));
    EXPECT_EQ(Column(c.lvwFindings, TFindingsModel::colKind), (testutil::TTextList{"Lücke"}));
}

TEST_F(CheckWindowTest, DoubleClickShowsSensorMonthAndRangeOnThePowerChart) {
    WriteMonths();
    StartIn("01.03.2024 00:00:00", 1);
    // Starts on the table page, so that the expected change to the chart page can be seen.
    W->PageControl->setCurrentWidget(W->tsTabelle);
    TCheckWindow& c = OpenCheck();
    // Row 2 is the gap of sensor 9 in the unsorted list. It differs from the open sensor 1 and
    // March 2024 in both sensor and month, so the double click has to load another file.
    const QModelIndex gap = c.lvwFindings->model()->index(2, TFindingsModel::colKind);
    ASSERT_EQ(gap.data().toString(), QStringLiteral("Lücke"));
    const QPoint at = c.lvwFindings->visualRect(gap).center();
    // A double click is a press, a release and the double click on the same cell.
    QTest::mouseClick(c.lvwFindings->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(c.lvwFindings->viewport(), Qt::LeftButton, {}, at);
    QApplication::processEvents();

    EXPECT_EQ(W->Sensor(), 9);
    EXPECT_EQ(W->PageControl->currentWidget(), W->tsDiagramm);
    // The range begins at the gap's start, the last reading before it, and not at the start of the
    // month.
    EXPECT_DOUBLE_EQ(W->Doc->ADt(), EncodeDateTime(2024, 2, 10, 10, 5));
    // The range kept its length of one hour, enough for the gap.
    EXPECT_DOUBLE_EQ(W->Doc->EDt(), EncodeDateTime(2024, 2, 10, 11, 5));
    EXPECT_TRUE(W->Doc->DataName().endsWith(QStringLiteral("/EM09-202402.dat")));
    // The 4 readings of the February file, which shows that its data was loaded and not just its
    // name set.
    EXPECT_EQ(W->Doc->MLen(), 4);
    // The index counts from 0, so 1 is February.
    EXPECT_EQ(W->cbxMonth->currentIndex(), 1);
}

TEST_F(CheckWindowTest, CancelOnTheProgressWindowStopsTheCheck) {
    WriteMonths();
    StartIn("01.03.2024 00:00:00", 1);
    TCheckWindow& c = *W->CheckWindow;
    // The trigger below does not return until the check has ended, so the click must be queued
    // before it. The timer fires when the check first handles events, which is before the first
    // file is done; hence 0 of 4 in the summary.
    QTimer::singleShot(0, &c, [&c] {
        auto* button = c.ProgressWindow->findChild<QPushButton*>(QStringLiteral("Button"));
        EXPECT_EQ(button->text(), QStringLiteral("Abbrechen"));
        QTest::mouseClick(button, Qt::LeftButton);
    });
    W->itmCheck->trigger();
    EXPECT_FALSE(c.ProgressWindow->isVisible());
    EXPECT_EQ(
        c.lblSummary->text(),
        QStringLiteral("Abbruch durch den Benutzer: 0 von 4 Monatsdateien geprüft, 0 Befunde."));
    EXPECT_EQ(c.lvwMonths->model()->rowCount(), 0);
}

// A new run says that it checks, over the emptied tables, and cannot be started twice at once.
TEST_F(CheckWindowTest, ANewRunShowsThatItChecksNotTheLastResult) {
    WriteMonths();
    StartIn("01.03.2024 00:00:00", 1);
    TCheckWindow& c = OpenCheck();
    // The comma matters: a result says "geprüft," while the text shown during a run has "geprüft"
    // without one, so the two cannot be confused.
    ASSERT_TRUE(c.lblSummary->text().contains(QStringLiteral("geprüft,")));
    QString during;
    // Start values are the opposite of what is expected during the run, so the test fails if the
    // timer never fires.
    bool runEnabled = true;
    int rows = -1;
    // Queued before the click, because the click returns only after the run. The lambda looks at
    // the window from inside the check.
    QTimer::singleShot(0, &c, [&] {
        during = c.lblSummary->text();
        runEnabled = c.btnRun->isEnabled();
        rows = c.lvwFindings->model()->rowCount();
    });
    QTest::mouseClick(c.btnRun, Qt::LeftButton);
    EXPECT_EQ(during, QString::fromUtf8("Die Monatsdateien werden geprüft …"));
    EXPECT_FALSE(runEnabled);
    EXPECT_EQ(rows, 0);
    EXPECT_TRUE(c.btnRun->isEnabled());
    EXPECT_TRUE(c.lblSummary->text().contains(QStringLiteral("geprüft,")));
}

TEST_F(CheckWindowTest, SpikeLimitsComeFromAndGoToTheSettings) {
    // 6 kWh in 5 minutes: 72 kW, a spike at 50 kW but not at 100 kW.
    WriteMonth(QStringLiteral("EM01-202403.dat"),
               Join(Readings(1, EncodeDate(2024, 3, 1), 2),
                    Readings(1, EncodeDate(2024, 3, 1) + 10 * OneMinute, 1, 6.0f)));
    // The first pass has no [Check] section and must use 50 kW, where 72 kW is a spike. The second
    // sets 100 kW, where it is none.
    for (const char* power : {"", "100"}) {
        const QString limit =
            *power ? QStringLiteral("[Check]\nMaxPower=%1\n").arg(QLatin1String(power)) : QString();
        WriteIni(QStringLiteral(
                     "[Config]\nSensor=1\nFrom=01.03.2024 00:00:00\nTo=02.03.2024 00:00:00\n") +
                 limit);
        // The program is started anew in each pass, so that it reads the settings just written.
        StartShown();
        const TCheckWindow& c = OpenCheck();
        EXPECT_EQ(Column(c.lvwFindings, TFindingsModel::colKind),
                  *power ? QStringList() : (testutil::TTextList{"Spitze"}))
            << power;
        // The settings are read back after the program has stopped, since that is when they are
        // expected in the file. The gas and water limits must be there too, although neither pass
        // wrote them.
        Stop();
        EXPECT_TRUE(ReadIni().contains(
            QStringLiteral("[Check]\nMaxPower=%1\nMaxGasFlow=20\nMaxWaterFlow=5\n")
                .arg(*power ? QLatin1String(power) : QLatin1String("50"))))
            << ReadIni().toStdString();
    }
}

} // namespace

namespace {

TEST_F(CheckWindowTest, EscapeClosesTheWindowFromItsLists) {
    WriteMonths();
    StartIn("01.03.2024 00:00:00", 1);
    TCheckWindow& c = OpenCheck();
    c.activateWindow();
    // Key presses reach a focused widget reliably only in an active window, so the test waits for
    // that first.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&c));
    for (QWidget* w : {static_cast<QWidget*>(c.lvwFindings), static_cast<QWidget*>(c.lvwMonths)}) {
        // The first list's Escape has closed the window, so it is opened again for the second
        // list.
        if (!c.isVisible()) OpenCheck();
        w->setFocus();
        QTest::keyClick(w, Qt::Key_Escape);
        EXPECT_FALSE(c.isVisible()) << w->objectName().toStdString();
    }
}

} // namespace
