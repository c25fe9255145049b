// The database import window on generated files, driven through its controls.
#include "import/ImportMdb.h"
#include "MdbTestSupport.h"
#include "controls/ModalSeam.h"
#include "controls/MsgBoxes.h"
#include "controls/ProgWind.h"
#include "import/core/MdbImport.h"
#include "tests/support/KeyTest.h"
#include "tests/support/SeamTest.h"
#include "tests/support/TestUtil.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <cmath>
#include <limits>
#include <tuple>

using namespace jetdb;

namespace {

// Every time in these tests lies in 2024, a leap year, so At(2, 29, 23, 45) is a valid last
// reading of February.
TDateTime At(int month, int day, int h, int m) {
    return EncodeDateTime(2024, month, day, h, m);
}

// Sensor 7 holds rows of February, March and April; Sensor5 of March only.
std::vector<TTable> EnergyDb() {
    // Each sensor row is time, Data_edit, Data_max. The April row of sensor 7 stands between two
    // March rows on purpose: code that stopped at the first row outside the month would return two
    // readings where the tests expect three.
    return {SensorNamesTable({{5, QStringLiteral("Strom Küche")}, {7, QStringLiteral("Gas")}}),
            SensorTable(5, {{At(3, 2, 10, 0), 1, 2}, {At(3, 2, 10, 5), 3, 4}}),
            SensorTable(7, {{At(2, 29, 23, 45), 9, 9},
                            {At(3, 1, 0, 0), 125, 0.5},
                            {At(3, 1, 0, 15), 2.5, 126.25},
                            {At(4, 1, 0, 0), 7, 7},
                            {At(3, 1, 0, 30), 0, 1e-3}})};
}

// Every dialog is answered by a handler queued with ModalSeam::Push before Execute is called.
// Handlers are used up in the order the dialogs appear, and a box that opens while the import
// window's handler is still running takes the next one. The log gains an entry per dialog, the
// import window included, so tests check both its size and its order.
class ImportMdb : public SeamTest {
protected:
    void SetUp() override {
        UseBuiltReader();
        SeamTest::SetUp();
        Db = WriteDb(Dir, QStringLiteral("ep.mdb"), EnergyDb());
    }
    // Selects the sensor row of the grid, as a click would.
    static void PickSensor(TImportMdbDialog* d, int row) {
        d->DBGridSensor->setCurrentIndex(d->DataSource2->index(row, 0));
    }
    // Handlers test the result for null and answer Rejected, so an unexpected dialog ends in a
    // failed expectation later on and not in a null dereference.
    static TImportMdbDialog* Of(QDialog* d) { return DialogAs<TImportMdbDialog>(d); }
    bool LogHas(const QString& text) const {
        for (const QString& l : ModalSeam::Log())
            if (l.contains(text)) return true;
        return false;
    }

    QTemporaryDir Dir;
    QString Db;
    // One dialog object serves every Execute call of a test, so in the looping tests anything left
    // over from one round would show in the next. As the last member it is destroyed before Dir,
    // and the temporary files outlive it.
    TImportMdbDialog Dlg;
};

} // namespace

TEST_F(ImportMdb, TakesTheDisplayedMonthUnderTheWindowsSensor) {
    ModalSeam::Push([](QDialog* d) {
        auto* dlg = Of(d);
        if (!dlg) return int(QDialog::Rejected);
        // The caption names the target, sensor 3 and the month of the date given to Execute (10
        // March), whatever sensor is picked from the database.
        EXPECT_EQ(dlg->laHinweis->text(),
                  QStringLiteral("Importiere Daten für Sensor 3, März 2024"));
        EXPECT_EQ(dlg->DataSource2->rowCount(), 2);
        EXPECT_EQ(dlg->DataSource2->index(1, 1).data().toString(), QStringLiteral("Gas"));
        PickSensor(dlg, 1);
        QTest::mouseClick(dlg->btSelectSensor, Qt::LeftButton);
        // The grid shows all five rows of the table, whatever their month. The month is applied
        // only when OK collects the readings, which leaves three.
        EXPECT_EQ(dlg->DataSource1->rowCount(), 5);
        EXPECT_EQ(dlg->DataSource1->index(2, 0).data().toString(),
                  QStringLiteral("01.03.2024 00:15"));
        // Row 2 holds 126.25 as its second value; the grid writes it with a decimal comma.
        EXPECT_EQ(dlg->DataSource1->index(2, 2).data().toString(), QStringLiteral("126,25"));
        return ModalSeam::Click(d, QStringLiteral("OKBtn"));
    });
    QString name = Db;
    TZArray data;
    ASSERT_TRUE(Dlg.Execute(name, 3, At(3, 10, 12, 0), data));
    EXPECT_EQ(name, Db);
    ASSERT_EQ(data.size(), 3u);
    const TDateTime times[] = {At(3, 1, 0, 0), At(3, 1, 0, 15), At(3, 1, 0, 30)};
    for (size_t i = 0; i < data.size(); ++i) {
        // The readings come from table Sensor7 but must carry the number passed to Execute.
        EXPECT_EQ(int(data[i].Nr), 3);
        // The first two March rows are at 00:00 and 00:15, which gives 15 for all three readings.
        EXPECT_EQ(int(data[i].Iv), 15);
        EXPECT_EQ(TDateTime(data[i].Zeit), times[i]);
    }
    EXPECT_EQ(float(data[0].E), 125.0f); // taken over as stored, no unit or scale
    // 125 and 126.25 have exact binary forms, so comparing for equality holds even after narrowing
    // from double to float.
    EXPECT_EQ(float(data[1].P), 126.25f);
}

TEST_F(ImportMdb, EnterAndSpacePressTheFocusedButtonEnterOkElsewhere) {
    // Only Accepted makes the test expect true from Execute and three readings. The -98 of the
    // last case falls on the other side, so there Execute must return false and data stay empty.
    const struct {
        keytest::TKeyCase press;
        bool shown; // the sensor's rows were shown with the button first
    } cases[] = {
        {{"CancelBtn", Qt::Key_Return, QDialog::Rejected}, true},
        {{"CancelBtn", Qt::Key_Enter, QDialog::Rejected}, true},
        {{"CancelBtn", Qt::Key_Space, QDialog::Rejected}, true},
        {{"OKBtn", Qt::Key_Space, QDialog::Accepted}, true},
        {{"DBGridData", Qt::Key_Return, QDialog::Accepted}, true},
        // Enter on the button shows the rows instead of taking the empty window.
        {{"btSelectSensor", Qt::Key_Return, -98}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(keytest::Name(c.press));
        // A handler that never gets to count the rows leaves -1, which fails the check for 5 after
        // Execute.
        int rows = -1;
        ModalSeam::Push([&](QDialog* d) {
            auto* dlg = Of(d);
            if (!dlg) return int(QDialog::Rejected);
            d->activateWindow();
            // Key presses depend on keyboard focus, so the window has to be active before any of
            // them is sent.
            EXPECT_TRUE(QTest::qWaitForWindowActive(d));
            PickSensor(dlg, 1);
            // The last case skips this step so that the grid is still empty when Enter is pressed;
            // the five rows counted afterwards can then come only from that key press.
            if (c.shown) {
                EXPECT_TRUE(keytest::TabTo(dlg->btSelectSensor));
                QTest::keyClick(dlg->btSelectSensor, Qt::Key_Space);
                rows = dlg->DataSource1->rowCount();
            }
            const int r = keytest::PressOn(d, QString::fromLatin1(c.press.button), c.press.key);
            // When the key closes the window, the count taken before the press has to stand. When
            // the window stays open, as with Enter on btSelectSensor, this is the only place the
            // count is taken.
            if (d->isVisible()) rows = dlg->DataSource1->rowCount(); // closing empties the grids
            return r;
        });
        QString name = Db;
        TZArray data;
        EXPECT_EQ(Dlg.Execute(name, 3, At(3, 10, 12, 0), data),
                  c.press.result == QDialog::Accepted);
        EXPECT_EQ(rows, 5);
        EXPECT_EQ(data.size(), c.press.result == QDialog::Accepted ? 3u : 0u);
    }
}

TEST_F(ImportMdb, CollectingFollowsTheIntervalRule) {
    // Iv lists the expected interval of each collected reading, so its length also checks how many
    // rows were taken. Within a case the interval is the same for all of them.
    struct TCase {
        const char* Name;
        std::vector<TSensorRow> Rows;
        TDateTime Month;
        std::vector<int> Iv; // of the collected readings
    };
    // The added second matters in "seconds dropped": the rows are 599 seconds apart, 599 + 1 = 600
    // seconds make exactly 10 minutes, while 599 alone would be cut to 9. In "before the first
    // reading" the distance is -300 + 1 = -299 seconds, whose whole minutes without the sign are
    // 4.
    const std::vector<TCase> cases{
        {"one row keeps 5", {{At(3, 1, 0, 0), 1, 1}}, At(3, 5, 0, 0), {5}},
        // A row of another month between the first two of the month sets Iv on the way.
        {"other month between",
         {{At(3, 1, 0, 0), 1, 1}, {At(4, 1, 0, 0), 1, 1}, {At(3, 1, 0, 10), 1, 1}},
         At(3, 5, 0, 0),
         {10, 10}},
        // The second added before the distance is taken: 4:59 minutes.
        {"before the first reading",
         {{At(3, 1, 1, 0), 1, 1}, {At(3, 1, 0, 55), 1, 1}, {At(3, 1, 1, 5), 1, 1}},
         At(3, 5, 0, 0),
         {4, 4, 4}},
        {"seconds dropped",
         {{At(3, 1, 0, 0), 1, 1}, {At(3, 1, 0, 0) + 599 * OneSecond, 1, 1}},
         At(3, 5, 0, 0),
         {10, 10}},
        {"no row of the month", {{At(4, 1, 0, 0), 1, 1}}, At(3, 5, 0, 0), {}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // Each case writes c.mdb anew and reads it back through the reader, so the rule is tested
        // on times that have been through the file format, not on the doubles typed above.
        const QString file = WriteDb(Dir, QStringLiteral("c.mdb"), {SensorTable(5, c.Rows)});
        const TResult<TMdbTable> r =
            MdbReadTable(file, QStringLiteral("Sensor5"), SensorDataFields());
        ASSERT_TRUE(r) << r.error().toStdString();
        const TResult<TZArray> got = CollectMdbReadings(r.value(), 9, c.Month);
        // A month without rows is a success with an empty list, not an error; the last case relies
        // on that. It is the window that turns an empty list into a message.
        ASSERT_TRUE(got) << got.error().toStdString();
        std::vector<int> iv;
        for (const TZData& z : got.value()) iv.push_back(z.Iv);
        EXPECT_EQ(iv, c.Iv);
    }
}

TEST_F(ImportMdb, OkBeforeShowingASensorAndAnEmptyMonthKeepTheWindowOpen) {
    // The window's handler is queued first and the two mrOk answers after it, because the message
    // boxes open from inside this handler, one for each refused press of OK.
    ModalSeam::Push([](QDialog* d) {
        auto* dlg = Of(d);
        if (!dlg) return int(QDialog::Rejected);
        QTest::mouseClick(dlg->OKBtn, Qt::LeftButton);
        EXPECT_TRUE(dlg->isVisible());
        // Sensor5 has no rows in May.
        // A double click is a press, a release and the double click on the same cell.
        const QPoint cell = dlg->DBGridSensor->visualRect(dlg->DataSource2->index(0, 0)).center();
        // An item view takes mouse events on its viewport, and visualRect gives viewport
        // coordinates, so the clicks go there and not to the grid itself.
        QTest::mouseClick(dlg->DBGridSensor->viewport(), Qt::LeftButton, {}, cell);
        QTest::mouseDClick(dlg->DBGridSensor->viewport(), Qt::LeftButton, {}, cell);
        // The double click alone loads the rows, without btSelectSensor. Both are shown although
        // they belong to March and the target month is May.
        EXPECT_EQ(dlg->DataSource1->rowCount(), 2);
        QTest::mouseClick(dlg->OKBtn, Qt::LeftButton);
        EXPECT_TRUE(dlg->isVisible());
        return ModalSeam::Click(d, QStringLiteral("CancelBtn"));
    });
    ModalSeam::PushResult(mrOk);
    ModalSeam::PushResult(mrOk);
    QString name = Db;
    // The list starts with one reading so that a cancelled import can be seen to leave the
    // caller's data alone; an empty list could not show that.
    TZArray data{TZData{}};
    EXPECT_FALSE(Dlg.Execute(name, 5, At(5, 1, 0, 0), data));
    EXPECT_EQ(data.size(), 1u);
    // Entry 0 is the import window, entries 1 and 2 are the boxes of the two refused OK presses.
    ASSERT_EQ(ModalSeam::Log().size(), 3);
    EXPECT_TRUE(ModalSeam::Log()[1].contains(QStringLiteral("Kein Sensor ausgewählt!")));
    EXPECT_TRUE(ModalSeam::Log()[2].contains(QStringLiteral("Keine passenden Daten gefunden!")));
}

TEST_F(ImportMdb, NoFileAndCancelledChooserShowsNothing) {
    // The named file does not exist, so the chooser is the first dialog to appear. Rejecting it
    // must end Execute without opening the import window and without changing name.
    ModalSeam::PushResult(QDialog::Rejected);
    QString name = Dir.filePath(QStringLiteral("gone.mdb"));
    TZArray data;
    EXPECT_FALSE(Dlg.Execute(name, 5, At(3, 1, 0, 0), data));
    EXPECT_EQ(name, Dir.filePath(QStringLiteral("gone.mdb")));
    ASSERT_EQ(ModalSeam::Log().size(), 1); // only the file chooser
}

TEST_F(ImportMdb, BadFilesAndTablesGiveErrorsAndTheWindowStaysUsable) {
    const QString garbage = Dir.filePath(QStringLiteral("garbage.mdb"));
    testutil::WriteFile(garbage, QByteArray(9000, '\x5a'));
    const QString noNames =
        WriteDb(Dir, QStringLiteral("nonames.mdb"), {SensorTable(5, {{At(3, 1, 0, 0), 1, 1}})});
    // The table has the time field but neither Data_edit nor Data_max. The error is expected to
    // name Data_edit.
    TTable wrongFields{QStringLiteral("Sensor5"),
                       {{QStringLiteral("Time_rounded"), TColType::DateTime},
                        {QStringLiteral("Data"), TColType::Double}},
                       {{At(3, 1, 0, 0), 1.0}}};
    // Row 0 of the sensor list leads to the table with the wrong fields, row 1 to sensor number 0,
    // which cannot name a table. One file thus gives two different errors.
    const QString badSensor = WriteDb(
        Dir, QStringLiteral("badsensor.mdb"),
        {SensorNamesTable({{5, QStringLiteral("a")}, {0, QStringLiteral("b")}}), wrongFields});
    // The path is captured by value because the handler runs long after choose has returned. It
    // types the path into the chooser's edit field and accepts, as a person would.
    auto choose = [](const QString& file) {
        ModalSeam::Push([file](QDialog* d) {
            auto* edit = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            EXPECT_NE(edit, nullptr);
            if (!edit) return int(QDialog::Rejected);
            edit->setText(file);
            QMetaObject::invokeMethod(d, "accept");
            return d->result();
        });
    };

    // The queue has to match the dialogs one by one: error for the garbage file, import window,
    // chooser for noNames and its error, chooser for badSensor and its two errors, chooser for Db.
    // A box more or less would hand every later answer to the wrong dialog.
    ModalSeam::PushResult(mrOk); // the damaged file named in MdbName
    ModalSeam::Push([&](QDialog* d) {
        auto* dlg = Of(d);
        if (!dlg) return int(QDialog::Rejected);
        EXPECT_EQ(dlg->DataSource2->rowCount(), 0);
        QTest::mouseClick(dlg->btnSelectMdb, Qt::LeftButton); // no "Sensornames"
        // The path of the chosen file is displayed even though the file has no sensor list to
        // offer.
        EXPECT_EQ(dlg->edDbFile->text(), noNames);
        QTest::mouseClick(dlg->btnSelectMdb, Qt::LeftButton); // table without the fields
        PickSensor(dlg, 0);
        QTest::mouseClick(dlg->btSelectSensor, Qt::LeftButton);
        // A failed read leaves the data grid closed, so there are no rows that OK could take.
        EXPECT_FALSE(dlg->DataSource1->IsOpen());
        PickSensor(dlg, 1); // sensor number 0
        QTest::mouseClick(dlg->btSelectSensor, Qt::LeftButton);
        QTest::mouseClick(dlg->btnSelectMdb, Qt::LeftButton); // a good file at last
        // Row 1 of Db is sensor 7, whose three March rows are the ones collected at the end.
        PickSensor(dlg, 1);
        QTest::mouseClick(dlg->btSelectSensor, Qt::LeftButton);
        return ModalSeam::Click(d, QStringLiteral("OKBtn"));
    });
    choose(noNames);
    ModalSeam::PushResult(mrOk);
    choose(badSensor);
    ModalSeam::PushResult(mrOk);
    ModalSeam::PushResult(mrOk);
    choose(Db);

    QString name = garbage;
    TZArray data;
    EXPECT_TRUE(Dlg.Execute(name, 7, At(3, 1, 0, 0), data));
    // The caller gets back the path of the file finally used, not the damaged one it passed in.
    EXPECT_EQ(name, Db);
    EXPECT_EQ(data.size(), 3u);
    EXPECT_TRUE(LogHas(QStringLiteral("keine lesbare MS-Access-Datenbank")));
    EXPECT_TRUE(LogHas(QStringLiteral("keine Tabelle \"Sensornames\"")));
    EXPECT_TRUE(LogHas(QStringLiteral("kein Feld \"Data_edit\"")));
    EXPECT_TRUE(LogHas(QStringLiteral("Ungültige Sensornummer \"0\"")));
}

TEST_F(ImportMdb, SensorNumbersThatNameATable) {
    // Number is compared only when Ok is true; for a refused value the test says nothing about the
    // output argument.
    struct TCase {
        TMdbValue V;
        bool Ok;
        int Number;
    };
    auto i = [](int64_t n) { return TMdbValue{mkInteger, n, 0, {}}; };
    auto f = [](double d) { return TMdbValue{mkFloat, 0, d, {}}; };
    auto t = [](const char* s) { return TMdbValue{mkText, 0, 0, QString::fromLatin1(s)}; };
    // The accepted range is 1 to 65535. 65536 would become 0 if simply narrowed to uint16_t, so it
    // has to be refused before the conversion. A float passes only when it is whole (12.0 but not
    // 12.5), and a text only when all of it is the number: "17" gives 17, while "5;" is refused
    // and not read as 5.
    const std::vector<TCase> cases{
        {i(1), true, 1},      {i(65535), true, 65535}, {i(0), false, 0},
        {i(65536), false, 0}, {i(-5), false, 0},       {f(12.0), true, 12},
        {f(12.5), false, 0},  {t("17"), true, 17},     {t("5 OR 1=1"), false, 0},
        {t("5;"), false, 0},  {t(""), false, 0},       {TMdbValue{}, false, 0},
    };
    for (const TCase& c : cases) {
        uint16_t n = 0;
        EXPECT_EQ(SensorNumberOf(c.V, n), c.Ok) << c.V.Int << " " << c.V.Text.toStdString();
        if (c.Ok) {
            EXPECT_EQ(n, c.Number);
        }
    }
    EXPECT_EQ(SensorTableName(42), QStringLiteral("Sensor42"));
}

TEST_F(ImportMdb, RowsColumnsFitTheWindow) {
    ModalSeam::Push([](QDialog* d) {
        auto* dlg = Of(d);
        if (!dlg) return int(QDialog::Rejected);
        PickSensor(dlg, 1);
        QTest::mouseClick(dlg->btSelectSensor, Qt::LeftButton);
        // Layout and resize events that are still pending have to be handled first, otherwise the
        // widths measured below could be those from before the rows arrived.
        QCoreApplication::processEvents();
        // Every caption and every row's text in view without scrolling sideways.
        const QHeaderView* h = dlg->DBGridData->horizontalHeader();
        const int view = dlg->DBGridData->viewport()->width();
        // The sections together must not be wider than the visible area, or the grid would scroll
        // sideways.
        EXPECT_LE(h->length(), view);
        const QFontMetrics fm(dlg->DBGridData->font());
        for (int c = 0; c < 3; ++c) {
            // The size hint covers the caption; the loop below it checks the cell texts, which
            // must be strictly narrower than their column.
            EXPECT_GE(h->sectionSize(c), h->sectionSizeHint(c)) << c;
            for (int r = 0; r < dlg->DataSource1->rowCount(); ++r)
                EXPECT_GT(h->sectionSize(c),
                          fm.horizontalAdvance(dlg->DataSource1->index(r, c).data().toString()))
                    << r << ", " << c;
        }
        EXPECT_EQ(dlg->DataSource1->index(0, 0).data().toString(),
                  QStringLiteral("29.02.2024 23:45"));
        return ModalSeam::Click(d, QStringLiteral("CancelBtn"));
    });
    TZArray data;
    QString name = Db;
    EXPECT_FALSE(Dlg.Execute(name, 3, At(3, 1, 0, 0), data));
}

TEST_F(ImportMdb, AbbrechenOfTheProgressWindowEndsAReadAtOnce) {
    // libmdb loops on the looping file as soon as it reads the catalog; a sensor table whose
    // read never ends is a stand-in child that hangs on it.
    const QString loop = Dir.filePath(QStringLiteral("loop.mdb"));
    testutil::WriteFile(loop, BuildDatabaseWithPropertyLoop(EnergyDb()));
    const QString hanging = Dir.filePath(QStringLiteral("hanging-reader"));
    // The script looks at its second argument: for Sensor5 it sleeps 600 seconds, otherwise it
    // passes all arguments on to the real reader, so the sensor list still loads. With exec the
    // shell is replaced by the sleep or the reader, and ending the child leaves no second process
    // behind. The reader's path is filled in here, before the loop puts this script in its place.
    testutil::WriteFile(hanging,
                        QStringLiteral("#!/bin/sh\n[ \"$2\" = Sensor5 ] && exec sleep 600\n"
                                       "exec '%1' \"$@\"\n")
                            .arg(MdbReaderProgram())
                            .toUtf8());
    // WriteFile creates a plain file; without the execute permission the script could not be
    // started as a program.
    QFile::setPermissions(hanging, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    struct TCase {
        const char* Name;
        QString File;
        QString Reader;
        bool ShowSensor; // read by "Sensordaten anzeigen", else when the file opens
    };
    const std::vector<TCase> cases{{"opening a looping file", loop, MdbReaderProgram(), false},
                                   {"showing a sensor", Db, hanging, true}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        SetMdbReaderProgram(c.Reader);
        // The read may last 60 seconds but the test allows only 15, so a pass cannot come from the
        // time limit.
        Dlg.Limits.TimeoutMs = 60000; // only the button can end it in time
        int cancels = 0;
        QTimer canceller;
        // The timer ticks while Execute is waiting for the reader, which works only if that wait
        // keeps handling events. Ticks that find no visible progress window do nothing.
        QObject::connect(&canceller, &QTimer::timeout, [&] {
            TProgressWindow* p = Dlg.ProgressWindow;
            if (!p->isVisible()) return;
            // While the child works the window paints and only the progress window takes input.
            EXPECT_EQ(p->windowTitle(), QStringLiteral("Datenbank lesen"));
            EXPECT_EQ(QApplication::activeModalWidget(), p);
            auto* button = p->findChild<QPushButton*>(QStringLiteral("Button"));
            // ASSERT_NE returns from the function it stands in, which is possible here because
            // this lambda returns nothing. The dialog handlers return an int and therefore use
            // EXPECT with an if.
            ASSERT_NE(button, nullptr);
            EXPECT_EQ(button->text(), QStringLiteral("Abbrechen"));
            ++cancels;
            QTest::mouseClick(button, Qt::LeftButton);
        });
        // The timer has to run before Execute starts, because the looping file is already read
        // while it is being opened.
        canceller.start(100);
        ModalSeam::Push([&](QDialog* d) {
            auto* dlg = Of(d);
            if (!dlg) return int(QDialog::Rejected);
            if (c.ShowSensor) {
                // Both names are listed because the script held up only the read of Sensor5.
                EXPECT_EQ(dlg->DataSource2->rowCount(), 2);
                PickSensor(dlg, 0);
                QTest::mouseClick(dlg->btSelectSensor, Qt::LeftButton);
                EXPECT_FALSE(dlg->DataSource1->IsOpen());
            } else {
                EXPECT_EQ(dlg->DataSource2->rowCount(), 0);
            }
            return ModalSeam::Click(d, QStringLiteral("CancelBtn"));
        });
        QElapsedTimer clock;
        clock.start();
        QString name = c.File;
        TZArray data;
        EXPECT_FALSE(Dlg.Execute(name, 5, At(3, 1, 0, 0), data));
        EXPECT_LT(clock.elapsed(), 15000);
        // One click must be enough: a second one would mean the progress window was still there,
        // or had come back, at a later tick.
        EXPECT_EQ(cancels, 1);
        EXPECT_FALSE(Dlg.ProgressWindow->isVisible());
        EXPECT_EQ(ModalSeam::Log().size(), 1)
            << ModalSeam::Log()
                   .join(QLatin1Char(10))
                   .toStdString(); // the window: a cancel is not an error
        // The log size is checked per case, so the seam starts afresh before the next round.
        ModalSeam::Reset();
        ModalSeam::Arm();
    }
}

TEST_F(ImportMdb, ADamagedTableIsShownOnlyWhenTheUserSaysSo) {
    std::vector<TSensorRow> rows;
    // 600 rows at 5-minute steps end on 3 March at 01:55 (599 * 5 = 2995 minutes), so the month
    // drops none of them and every missing reading is due to the damage.
    for (int i = 0; i < 600; ++i) rows.push_back({At(3, 1, 0, 0) + i * 5 * OneMinute, 1.0 * i, 2});
    const std::vector<TTable> tables{SensorNamesTable({{5, QStringLiteral("Strom")}}),
                                     SensorTable(5, rows)};
    QByteArray bytes = BuildDatabase(tables);
    // Index 1 is the sensor table in the list above, and [1] picks its second data page, so intact
    // rows remain on other pages of the table.
    const int page = DataPageNumbers(tables, 1)[1];
    bytes[page * JetPageSize] = 0x02; // no data page any more
    // The page's row count is read as a 16-bit number, low byte first. The casts to uint8_t matter
    // because char may be signed: a low byte of 0x96 would count as -106 and not as 150.
    const int lost =
        uint8_t(bytes[page * JetPageSize + 12]) | uint8_t(bytes[page * JetPageSize + 13]) << 8;
    const QString file = Dir.filePath(QStringLiteral("damaged.mdb"));
    testutil::WriteFile(file, bytes);
    const QString said =
        QStringLiteral("Die Datenbank ist beschädigt: %1 Zeilen konnten nicht gelesen werden.")
            .arg(lost);

    // The same dialog first refuses the damaged rows and then takes them, so the earlier No must
    // not be remembered.
    for (const bool take : {false, true}) {
        SCOPED_TRACE(take ? "Ja" : "Nein");
        ModalSeam::Push([&](QDialog* d) {
            auto* dlg = Of(d);
            if (!dlg) return int(QDialog::Rejected);
            PickSensor(dlg, 0);
            QTest::mouseClick(dlg->btSelectSensor, Qt::LeftButton);
            EXPECT_EQ(dlg->DataSource1->IsOpen(), take);
            if (!take) return ModalSeam::Click(d, QStringLiteral("CancelBtn"));
            EXPECT_EQ(dlg->DataSource1->rowCount(), 600 - lost);
            return ModalSeam::Click(d, QStringLiteral("OKBtn"));
        });
        // This box opens while the window's handler is still inside its click on btSelectSensor,
        // which is why it is queued second.
        ModalSeam::Push([&](QDialog* box) {
            auto* no = box->findChild<QPushButton*>(QStringLiteral("btnNo"));
            EXPECT_TRUE(no && no->isDefault()); // Enter keeps the damaged rows out
            return ModalSeam::Click(box, take ? QStringLiteral("btnYes") : QStringLiteral("btnNo"));
        });
        QString name = file;
        TZArray data;
        EXPECT_EQ(Dlg.Execute(name, 5, At(3, 1, 0, 0), data), take);
        EXPECT_EQ(data.size(), take ? size_t(600 - lost) : 0u);
        ASSERT_EQ(ModalSeam::Log().size(), 2);
        EXPECT_TRUE(ModalSeam::Log()[1].contains(said)) << ModalSeam::Log()[1].toStdString();
        // The message also names the damaged page, in addition to the number of lost rows.
        EXPECT_TRUE(ModalSeam::Log()[1].contains(QStringLiteral("page %1").arg(page)));
        ModalSeam::Reset();
        ModalSeam::Arm();
    }
}

TEST_F(ImportMdb, ValuesBeyondSinglePrecisionAreRefusedNamingTheRow) {
    struct TCase {
        double Edit, Max;
        TDateTime Time; // of the second row
        QString Said;   // empty: taken
    };
    const double inf = std::numeric_limits<double>::infinity();
    // The largest single-precision value is about 3.4028e38. So 3.4e38 is taken with either sign,
    // while 1e39 would become infinite and is refused, as are values that are already infinite or
    // not a number.
    const std::vector<TCase> cases{
        {1e39, 1, At(3, 1, 0, 5), QStringLiteral("\"Data_edit\" in Zeile 2")},
        {1, -1e39, At(3, 1, 0, 5), QStringLiteral("\"Data_max\" in Zeile 2")},
        {inf, 1, At(3, 1, 0, 5), QStringLiteral("\"Data_edit\" in Zeile 2")},
        {1, std::nan(""), At(3, 1, 0, 5), QStringLiteral("\"Data_max\" in Zeile 2")},
        {3.4e38, -3.4e38, At(3, 1, 0, 5), {}},
        {1e300, inf, At(4, 1, 0, 0), {}}, // another month: not taken, not refused
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Edit);
        // The table is built in memory, without a file. Values is one flat list, row after row:
        // two rows of three fields make six values. The first row is always good, so the message
        // has to name row 2, counted from 1.
        TMdbTable t;
        for (const QString& f : SensorDataFields())
            t.Columns.push_back({f, f == SensorDataFields()[0] ? mkDateTime : mkFloat});
        for (const auto& [time, e, p] :
             {std::tuple{At(3, 1, 0, 0), 1.0, 1.0}, {c.Time, c.Edit, c.Max}})
            for (double v : {time, e, p}) t.Values.push_back(TMdbValue{mkFloat, 0, v, {}});
        const TResult<TZArray> got = CollectMdbReadings(t, 5, At(3, 1, 0, 0));
        if (c.Said.isEmpty()) {
            ASSERT_TRUE(got) << got.error().toStdString();
            // In the last case the second row lies in April, so only the first is collected; in
            // the 3.4e38 case both are.
            EXPECT_EQ(got->size(), c.Time < At(4, 1, 0, 0) ? 2u : 1u);
        } else {
            ASSERT_FALSE(got);
            EXPECT_TRUE(got.error().contains(c.Said)) << got.error().toStdString();
        }
    }

    // In the window: OK is refused with the message and the window stays open.
    const QString file =
        WriteDb(Dir, QStringLiteral("huge.mdb"),
                {SensorNamesTable({{5, QStringLiteral("Strom")}}),
                 SensorTable(5, {{At(3, 1, 0, 0), 1, 1}, {At(3, 1, 0, 5), 1e39, 1}})});
    ModalSeam::Push([&](QDialog* d) {
        PickSensor(Of(d), 0);
        QTest::mouseClick(Of(d)->btSelectSensor, Qt::LeftButton);
        // The result of this click is dropped because OK is refused: the box it opens takes the
        // mrOk queued below, and the window must still be visible afterwards.
        ModalSeam::Click(d, QStringLiteral("OKBtn"));
        EXPECT_TRUE(d->isVisible());
        return ModalSeam::Click(d, QStringLiteral("CancelBtn"));
    });
    ModalSeam::PushResult(mrOk);
    QString name = file;
    TZArray data;
    EXPECT_FALSE(Dlg.Execute(name, 5, At(3, 1, 0, 0), data));
    EXPECT_TRUE(LogHas(QStringLiteral("\"Data_edit\" in Zeile 2")));
}

TEST_F(ImportMdb, ClosingTheWindowGivesTheRowsBack) {
    // Both ways out are tried on the same dialog, so the second round also shows that it can be
    // filled again after it was emptied.
    for (const char* button : {"OKBtn", "CancelBtn"}) {
        SCOPED_TRACE(button);
        ModalSeam::Push([&](QDialog* d) {
            PickSensor(Of(d), 1);
            QTest::mouseClick(Of(d)->btSelectSensor, Qt::LeftButton);
            EXPECT_EQ(Of(d)->DataSource1->rowCount(), 5);
            return ModalSeam::Click(d, QString::fromLatin1(button));
        });
        QString name = Db;
        TZArray data;
        Dlg.Execute(name, 7, At(3, 1, 0, 0), data);
        EXPECT_FALSE(Dlg.DataSource1->IsOpen());
        EXPECT_EQ(Dlg.DataSource1->rowCount(), 0);
        // Clearing a vector keeps its memory, so a size of zero would not be enough; a capacity of
        // 0 shows that the storage itself was given up.
        EXPECT_EQ(Dlg.DataSource1->Rows().Values.capacity(), 0u);
        EXPECT_EQ(Dlg.DataSource2->rowCount(), 0);
        EXPECT_TRUE(Dlg.FIData.empty());
    }
}
