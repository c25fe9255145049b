// The page "Messwerte-Tabelle" on the real main window, with month files made in the test.
#include "app/SzMain.h"
#include "app/TableModel.h"
#include "controls/ModalSeam.h"
#include "controls/MsgBoxes.h"
#include "controls/NumberEd.h"
#include "platform/FormatSettings.h"
#include "tests/support/MonthData.h"
#include "tests/support/SeamTest.h"
#include "tests/support/TestUtil.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeEdit>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>
#include <limits>
#include <memory>

using testdata::Join;
using testdata::Series;
using testdata::WriteMonthFile;

namespace {

class TablePage : public SeamTest {
protected:
    QTemporaryDir dir;
    std::unique_ptr<TfrmMain> frm;

    void TearDown() override {
        frm.reset();
        SeamTest::TearDown();
    }

    QString Folder() const { return dir.path(); }

    // The window on the table page, showing the month of start for the sensor.
    void Open(int sensor, TDateTime start) {
        TStartInfo si;
        si.ProgramFile = dir.filePath(QStringLiteral("strovia"));
        frm = std::make_unique<TfrmMain>(si);
        frm->Doc->SetDataPath(Folder());
        frm->edtSensor->setValue(sensor);
        frm->show();
        frm->PageControl->setCurrentWidget(frm->tsTabelle);
        MoveStart(start);
    }
    void MoveStart(TDateTime start) {
        const QDateTime t = DateTimeToQDateTime(start);
        frm->Chart->dtpDAnfang->setDate(t.date());
        frm->Chart->dtpZAnfang->setTime(t.time());
        frm->dtpDAnfangChange();
    }

    TTableModel* Model() const { return frm->Table->TableModel; }
    QString Text(const char* name) const {
        auto* e = frm->findChild<QLineEdit*>(QString::fromLatin1(name));
        EXPECT_NE(e, nullptr) << name;
        return e ? e->text() : QString();
    }
    void ClickRow(int row, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        TDataListView* v = frm->Table->lvwData;
        v->scrollTo(Model()->index(row, 0));
        const QPoint at = v->visualRect(Model()->index(row, 1)).center();
        QTest::mouseClick(v->viewport(), Qt::LeftButton, mods, at);
    }
    void Click(const char* name) {
        auto* b = frm->findChild<QAbstractButton*>(QString::fromLatin1(name));
        ASSERT_NE(b, nullptr) << name;
        QTest::mouseClick(b, Qt::LeftButton);
    }
    std::vector<int> Marked() const {
        std::vector<int> rows;
        for (int i = 0; i < frm->Doc->MLen(); ++i)
            if (frm->Doc->MData()[i].IsSelected) rows.push_back(i);
        return rows;
    }
    // The marks and the list's highlight agree.
    void ExpectHighlightFollowsMarks() const {
        for (int i = 0; i < frm->Doc->MLen(); ++i)
            ASSERT_EQ(frm->Table->lvwData->selectionModel()->isRowSelected(i),
                      frm->Doc->MData()[i].IsSelected)
                << "row " << i;
    }
    bool IsRed(int row) const {
        return Model()->data(Model()->index(row, 0), Qt::ForegroundRole).value<QColor>() ==
               QColor(Qt::red);
    }
};

// 1 and 2 March 2024 in 5-minute steps and 3 March 00:00, E = 1 each, then April's file.
void WriteMarch(const QString& folder, int sensor) {
    WriteMonthFile(folder, sensor, 2024, 3,
                   Series(EncodeDate(2024, 3, 1), 2 * 288 + 1, 5, sensor, 1.0f, 0.0f));
    WriteMonthFile(folder, sensor, 2024, 4, Series(EncodeDate(2024, 4, 1), 20, 5, sensor, 100.0f));
}

TEST_F(TablePage, DayAndMonthTotals) {
    WriteMarch(Folder(), 1);
    Open(1, EncodeDate(2024, 3, 1));
    ASSERT_EQ(frm->Doc->MLen(), 577);
    EXPECT_EQ(Model()->RowCount(), 577);
    EXPECT_EQ(Text("edtESumme"), QStringLiteral("577,00"));
    EXPECT_EQ(Text("edtNumberOfSets"), QStringLiteral("577"));
    EXPECT_EQ(frm->Table->lblTotal->text(), QStringLiteral("von 577 Datensätzen"));
    struct Case {
        int row;
        const char *day, *total;
    } cases[] = {
        {300, "2. Mär. 2024", "289,00"}, // 2 March 00:00 .. 3 March 00:00
        {100, "1. Mär. 2024", "288,00"}, // 1 March 00:05 .. 2 March 00:00
        {576, "3. Mär. 2024", "1,00"},   // April's records stay out
    };
    for (const Case& c : cases) {
        ClickRow(c.row);
        EXPECT_EQ(Text("edtDay"), QString::fromUtf8(c.day)) << c.row;
        EXPECT_EQ(Text("edtDayEnergy"), QString::fromUtf8(c.total)) << c.row;
    }
}

// The table is built while the window paints; a month loaded meanwhile is the one it shows.
TEST_F(TablePage, AMonthLoadedWhileTheTableIsBuiltIsTheOneShown) {
    WriteMarch(Folder(), 1);
    Open(1, EncodeDate(2024, 3, 1));
    frm->PageControl->setCurrentWidget(frm->tsDiagramm);
    MoveStart(EncodeDate(2024, 4, 1)); // April loaded, its table not built yet
    ASSERT_EQ(frm->Doc->MLen(), 20);
    QTimer::singleShot(0, frm.get(), [this] { MoveStart(EncodeDate(2024, 3, 1)); });
    frm->PageControl->setCurrentWidget(frm->tsTabelle);
    QCoreApplication::processEvents();
    ASSERT_EQ(frm->Doc->MLen(), 577);
    EXPECT_EQ(Model()->RowCount(), 577);
    EXPECT_EQ(Text("edtESumme"), QStringLiteral("577,00"));
    EXPECT_EQ(Text("edtNumberOfSets"), QStringLiteral("577"));
}

TEST_F(TablePage, EmptyMonthShowsZeroAndRecalculatesNothing) {
    // Only the following month has a file.
    WriteMonthFile(Folder(), 9, 2024, 4, Series(EncodeDate(2024, 4, 1), 20, 5, 9, 1.0f));
    Open(9, EncodeDate(2024, 3, 1));
    EXPECT_EQ(frm->Doc->MLen(), 0);
    EXPECT_FALSE(frm->Doc->MData().empty());
    EXPECT_EQ(Model()->RowCount(), 0);
    EXPECT_EQ(Text("edtESumme"), QStringLiteral("0,00"));
    EXPECT_EQ(Text("edtNumberOfSets"), QStringLiteral("0"));
    EXPECT_EQ(frm->Table->lblTotal->text(), QStringLiteral("von 0 Datensätzen"));
    ASSERT_TRUE(frm->Table->btnCalc->isEnabled());
    Click("btnCalc"); // armed: any question would fail the test
    Click("btnSetValues");
    EXPECT_TRUE(ModalSeam::Log().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("EM09-202403.dat"))));
}

TEST_F(TablePage, CaptionsAndRecalculationFollowTheKindOfMeter) {
    struct Case {
        int sensor;
        const char *energy, *last;
        bool calc;
    } cases[] = {
        {1, "Verbrauch / kWh", "Max.Leistung / kW", false},
        {9, "Verbrauch in m³", "Zählerstand in m³", true},
        {17, "Verbrauch in m³", "Zählerstand in m³", true},
    };
    for (const Case& c : cases) {
        WriteMarch(Folder(), c.sensor);
        Open(c.sensor, EncodeDate(2024, 3, 1));
        EXPECT_EQ(Model()->headerData(2, Qt::Horizontal).toString(), QString::fromUtf8(c.energy));
        EXPECT_EQ(Model()->headerData(3, Qt::Horizontal).toString(), QString::fromUtf8(c.last));
        EXPECT_EQ(Model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Datum/Zeit"));
        EXPECT_EQ(frm->Table->btnCalc->isEnabled(), c.calc) << c.sensor;
    }
}

TEST_F(TablePage, StartAfterTheLastRecordLeavesNoRecordCurrent) {
    WriteMarch(Folder(), 1);
    const QString file = dir.filePath(QStringLiteral("EM01-202403.dat"));
    Open(1, EncodeDateTime(2024, 3, 1, 0, 0));
    EXPECT_EQ(frm->Table->ActSelected, 1); // the first record later than the start
    EXPECT_TRUE(IsRed(1));
    EXPECT_EQ(Text("edtSetNr"), QStringLiteral("2"));
    const QByteArray before = testutil::ReadFile(file);
    MoveStart(EncodeDateTime(2024, 3, 20, 12, 0));
    EXPECT_EQ(frm->Table->ActSelected, frm->Doc->MLen());
    for (int row = 0; row < frm->Doc->MLen(); ++row) ASSERT_FALSE(IsRed(row)) << row;
    EXPECT_EQ(Text("edtSetNr"), QStringLiteral("2")); // the box keeps what it showed
    EXPECT_EQ(Text("edtDate"), QStringLiteral("1. Mär. 2024"));
    Click("btnSetValues"); // no question, no write
    EXPECT_TRUE(ModalSeam::Log().isEmpty());
    EXPECT_EQ(testutil::ReadFile(file), before);
    Click("sbDayUp");
    EXPECT_EQ(frm->Table->ActSelected, frm->Doc->MLen());
}

TEST_F(TablePage, DamagedRecordsShowAsTheyAreAndCountAsMissing) {
    TDataArray d = Series(EncodeDate(2024, 3, 1), 4, 5, 1, 1.0f, 0.0f);
    d[1].Data.Zeit = -3.7e34;
    d[2].Data.E = std::numeric_limits<float>::infinity();
    d[3].Data.E = std::numeric_limits<float>::quiet_NaN();
    WriteMonthFile(Folder(), 1, 2024, 3, d);
    Open(1, EncodeDate(2024, 3, 1));
    ASSERT_EQ(frm->Doc->MLen(), 4);
    EXPECT_EQ(Text("edtESumme"), QStringLiteral("2,00"));
    auto cell = [&](int row, int col) {
        return Model()->data(Model()->index(row, col)).toString();
    };
    EXPECT_EQ(cell(1, 0), QStringLiteral("  ungültig"));
    EXPECT_EQ(cell(2, 2), QStringLiteral("INF"));
    EXPECT_EQ(cell(3, 2), QStringLiteral("NAN"));
    frm->lvwDataMouseDown(1, Qt::NoModifier);
    EXPECT_EQ(Text("edtDate"), QStringLiteral("ungültig"));
    EXPECT_EQ(Text("edtTime"), QStringLiteral("ungültig"));
}

TEST_F(TablePage, MarkingWithTheMouse) {
    WriteMarch(Folder(), 1);
    Open(1, EncodeDate(2024, 3, 1));
    struct Step {
        int row;
        Qt::KeyboardModifiers mods;
        bool secondOfDoubleClick = false;
    };
    struct Case {
        const char* what;
        std::vector<Step> steps;
        std::vector<int> marked;
    } cases[] = {
        {"ctrl three, then plain",
         {{3, Qt::ControlModifier}, {7, Qt::ControlModifier}, {9, Qt::ControlModifier}, {12, {}}},
         {12}},
        {"row 5, then shift row 2", {{5, {}}, {2, Qt::ShiftModifier}}, {2, 3, 4, 5}},
        {"plain twice unmarks", {{4, {}}, {4, {}}}, {}},
        {"a double click is two clicks", {{4, {}}, {4, {}, true}}, {}},
        {"ctrl toggles one off",
         {{4, Qt::ControlModifier}, {6, Qt::ControlModifier}, {4, Qt::ControlModifier}},
         {6}},
        {"shift range, then ctrl adds",
         {{10, {}}, {13, Qt::ShiftModifier}, {20, Qt::ControlModifier}},
         {10, 11, 12, 13, 20}},
    };
    for (const Case& c : cases) {
        for (size_t i = 0; i < frm->Doc->MData().size(); ++i) frm->Doc->SetSelected(int(i), false);
        frm->Table->LastSelected = -1;
        for (const Step& s : c.steps) {
            if (!s.secondOfDoubleClick) {
                ClickRow(s.row, s.mods);
                continue;
            }
            const QPoint at = frm->Table->lvwData->visualRect(Model()->index(s.row, 1)).center();
            QTest::mouseDClick(frm->Table->lvwData->viewport(), Qt::LeftButton, s.mods, at);
            QTest::mouseRelease(frm->Table->lvwData->viewport(), Qt::LeftButton, s.mods, at);
        }
        EXPECT_EQ(Marked(), c.marked) << c.what;
        EXPECT_EQ(frm->Table->ActSelected, c.steps.back().row) << c.what;
        EXPECT_TRUE(IsRed(c.steps.back().row)) << c.what;
        EXPECT_EQ(Text("edtSetNr"), QString::number(c.steps.back().row + 1)) << c.what;
        ExpectHighlightFollowsMarks();
    }
}

// The keyboard moves no marks: what looks marked is what the export takes.
TEST_F(TablePage, KeysLeaveTheMarksAlone) {
    WriteMarch(Folder(), 1);
    Open(1, EncodeDate(2024, 3, 1));
    ClickRow(5);
    ClickRow(7, Qt::ControlModifier);
    const std::pair<int, Qt::KeyboardModifiers> keys[] = {{Qt::Key_A, Qt::ControlModifier},
                                                          {Qt::Key_Down, Qt::ShiftModifier},
                                                          {Qt::Key_Space, Qt::ControlModifier},
                                                          {Qt::Key_End, Qt::ShiftModifier},
                                                          {Qt::Key_Up, Qt::NoModifier}};
    for (const auto& [key, mods] : keys) {
        QTest::keyClick(frm->Table->lvwData, Qt::Key(key), mods);
        EXPECT_EQ(Marked(), (std::vector<int>{5, 7})) << key;
        ExpectHighlightFollowsMarks();
    }
}

TEST_F(TablePage, DayButtons) {
    // April 2024 has 30 days; hourly records through the month.
    WriteMonthFile(Folder(), 1, 2024, 4, Series(EncodeDate(2024, 4, 1), 30 * 24, 60, 1, 0.5f));
    Open(1, EncodeDate(2024, 4, 1));
    frm->resize(900, 500);
    const int on28th = 27 * 24 + 10;
    ClickRow(on28th);
    Click("sb5DayUp"); // the 3rd of May is not in the list
    EXPECT_EQ(frm->Table->ActSelected, on28th);
    EXPECT_EQ(Text("edtDay"), QStringLiteral("28. Apr. 2024"));
    Click("sbDayUp");
    EXPECT_EQ(frm->Table->ActSelected, 28 * 24);
    EXPECT_EQ(Text("edtDay"), QStringLiteral("29. Apr. 2024"));
    EXPECT_EQ(Text("edtTime"), QStringLiteral("00:00"));
    EXPECT_EQ(Text("edtDayEnergy"), QStringLiteral("12,50")); // 29th 00:00 .. 30th 00:00
    EXPECT_EQ(frm->Table->lvwData->rowAt(0), 28 * 24);        // the new day at the top
    EXPECT_TRUE(IsRed(28 * 24));
    Click("sb5DayDown");
    EXPECT_EQ(frm->Table->ActSelected, 23 * 24);
    EXPECT_EQ(Text("edtDay"), QStringLiteral("24. Apr. 2024"));
    Click("sbDayDown");
    EXPECT_EQ(frm->Table->ActSelected, 22 * 24);
    EXPECT_EQ(frm->Table->lvwData->currentIndex().row(), 22 * 24);
}

TEST_F(TablePage, AnsweringNoStillRewritesTheFileFromMemory) {
    const TDataArray march = Series(EncodeDate(2024, 3, 1), 10, 60, 1, 0.5f, 2.0f);
    // A fragment after the last record is no reading: only a write from memory drops it.
    const QString file = WriteMonthFile(Folder(), 1, 2024, 3, march);
    testutil::WriteFile(file, testdata::MonthFile(march) + "frag");
    Open(1, EncodeDate(2024, 3, 1));
    ClickRow(3);
    auto* energy = frm->findChild<TFloatRangeEdit*>(QStringLiteral("edtEnergy"));
    energy->selectAll();
    QTest::keyClicks(energy, QStringLiteral("7,5"));
    ModalSeam::PushClick(QStringLiteral("btnNo"));
    Click("btnSetValues");
    ASSERT_EQ(ModalSeam::Log().size(), 1);
    EXPECT_TRUE(ModalSeam::Log()[0].contains(QStringLiteral("Ausgewählten Datensatz ändern?")));
    EXPECT_FLOAT_EQ(frm->Doc->MData()[3].Data.E, 0.5f);
    EXPECT_EQ(testutil::ReadFile(file), testdata::MonthFile(march));
}

// The month box moved on (its list opened and scrolled, no month loaded): a save still writes
// the month that was loaded, not the records of the month the box shows.
TEST_F(TablePage, SaveAfterTheMonthSelectorMovedWithoutALoadWritesTheMonthThatWasLoaded) {
    const TDataArray march = Series(EncodeDate(2024, 3, 1), 6, 60, 1, 0.5f, 2.0f);
    const QString file = WriteMonthFile(Folder(), 1, 2024, 3, march);
    Open(1, EncodeDate(2024, 3, 1));
    TRecordEdit edit;
    edit.energy = 7.5;
    edit.lastValue = 2;
    frm->Doc->EditRecord(2, edit, FormatSettings());
    frm->cbxMonth->setCurrentIndex(5); // June, without its close-up
    EXPECT_TRUE(frm->SaveMonthFile(false));
    TDataArray expected = march;
    expected[2].Data.E = 7.5f;
    EXPECT_EQ(testutil::ReadFile(file), testdata::MonthFile(expected));
    EXPECT_EQ(frm->Doc->DataName(), file);
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("EM01-202406.dat"))));
}

// The record box shows what the table shows: an infinite or undefined reading as "INF" or
// "NAN", never the field's limit; "Werte ändern" keeps such a reading unless a value was typed.
TEST_F(TablePage, TheRecordBoxShowsNonFiniteReadingsAsTheTableDoes) {
    const float inf = std::numeric_limits<float>::infinity();
    TDataArray march = Series(EncodeDateTime(2024, 3, 12, 10, 0), 3, 15, 1, 1.0f, 2.0f);
    march[1].Data.E = inf;
    march[1].Data.P = inf;
    march[2].Data.E = std::numeric_limits<float>::quiet_NaN();
    const QString file = WriteMonthFile(Folder(), 1, 2024, 3, march);
    Open(1, EncodeDate(2024, 3, 1));
    ClickRow(1);
    EXPECT_EQ(Text("edtEnergy"), QStringLiteral("INF"));
    EXPECT_EQ(Text("edtMaxP"), QStringLiteral("INF"));
    // Through the field and out again, then "Werte ändern": the file keeps the readings.
    frm->Table->edtEnergy->setFocus();
    frm->Table->edtMaxP->setFocus();
    ModalSeam::PushClick(QStringLiteral("btnYes"));
    Click("btnSetValues");
    EXPECT_EQ(testutil::ReadFile(file), testdata::MonthFile(march));
    ClickRow(2);
    EXPECT_EQ(Text("edtEnergy"), QStringLiteral("NAN"));
    ModalSeam::PushClick(QStringLiteral("btnYes"));
    Click("btnSetValues");
    EXPECT_EQ(testutil::ReadFile(file), testdata::MonthFile(march));
    // A typed value replaces it.
    ClickRow(1);
    frm->Table->edtEnergy->selectAll();
    QTest::keyClicks(frm->Table->edtEnergy, QStringLiteral("0,5"));
    ModalSeam::PushClick(QStringLiteral("btnYes"));
    Click("btnSetValues");
    march[1].Data.E = 0.5f;
    EXPECT_EQ(testutil::ReadFile(file), testdata::MonthFile(march));
}

TEST_F(TablePage, AReadingBeyondTheEnergyFieldsRangeSurvivesATimeEdit) {
    // 12.5 kWh is more than the record box can show (it shows 10); editing only the time must
    // not write the shown 10 back, while a typed energy still counts.
    TDataArray march = Series(EncodeDateTime(2024, 3, 12, 10, 0), 3, 15, 1, 12.5f, 2.0f);
    const QString file = WriteMonthFile(Folder(), 1, 2024, 3, march);
    Open(1, EncodeDate(2024, 3, 1));
    ClickRow(1);
    auto* energy = frm->findChild<TFloatRangeEdit*>(QStringLiteral("edtEnergy"));
    ASSERT_DOUBLE_EQ(energy->Value(), 10.0);
    frm->Table->edtTime->selectAll();
    QTest::keyClicks(frm->Table->edtTime, QStringLiteral("10:20"));
    ModalSeam::PushClick(QStringLiteral("btnYes"));
    Click("btnSetValues");
    march[1].Data.Zeit = EncodeDateTime(2024, 3, 12, 10, 20);
    EXPECT_EQ(testutil::ReadFile(file), testdata::MonthFile(march));

    ClickRow(2);
    energy->selectAll();
    QTest::keyClicks(energy, QStringLiteral("7,5"));
    ModalSeam::PushClick(QStringLiteral("btnYes"));
    Click("btnSetValues");
    march[2].Data.E = 7.5f;
    EXPECT_EQ(testutil::ReadFile(file), testdata::MonthFile(march));
}

TEST_F(TablePage, TimeEditKeepsTheDate) {
    TDataArray march = Series(EncodeDateTime(2024, 3, 12, 10, 0), 4, 15, 1, 0.5f, 2.0f);
    const QString file = WriteMonthFile(Folder(), 1, 2024, 3, march);
    Open(1, EncodeDate(2024, 3, 1));
    ClickRow(1); // 12 March 10:15
    ASSERT_EQ(Text("edtTime"), QStringLiteral("10:15"));
    frm->Table->edtTime->selectAll();
    QTest::keyClicks(frm->Table->edtTime, QStringLiteral("09:00"));
    auto* energy = frm->findChild<TFloatRangeEdit*>(QStringLiteral("edtEnergy"));
    energy->selectAll();
    QTest::keyClicks(energy, QStringLiteral("1,25"));
    ModalSeam::PushClick(QStringLiteral("btnYes"));
    Click("btnSetValues");
    march[1].Data.Zeit = EncodeDateTime(2024, 3, 12, 9, 0);
    march[1].Data.E = 1.25f;
    EXPECT_DOUBLE_EQ(frm->Doc->MData()[1].Data.Zeit, march[1].Data.Zeit);
    EXPECT_EQ(testutil::ReadFile(file), testdata::MonthFile(march));
    EXPECT_EQ(Model()->data(Model()->index(1, 0)).toString(), QStringLiteral("  12.03.24 09:00"));
}

// Water sensor 17, March 2024: the February file's last record decides the offered value.
struct TRecalc {
    QString title, desc, unit, offered;
    QPoint pos;
};

TRecalc AnswerInputFloat(QDialog* dlg, const QString& typed, const char* button) {
    TRecalc seen;
    seen.title = dlg->windowTitle();
    seen.desc = dlg->findChild<QLabel*>(QStringLiteral("DescLabel"))->text();
    seen.unit = dlg->findChild<QLabel*>(QStringLiteral("UnitLabel"))->text();
    auto* edit = dlg->findChild<TFloatRangeEdit*>(QStringLiteral("FloatEdit"));
    seen.offered = edit->text();
    seen.pos = dlg->pos();
    if (!typed.isEmpty()) {
        edit->selectAll();
        QTest::keyClicks(edit, typed);
    }
    ModalSeam::Click(dlg, QString::fromLatin1(button));
    return seen;
}

TEST_F(TablePage, MeterReadingFromTheLastDayOfFebruary) {
    struct Case {
        int lastDay;
        const char* offered;
    } cases[] = {{29, "120,75"}, {28, "77,00"}};
    for (const Case& c : cases) {
        WriteMonthFile(Folder(), 17, 2024, 2,
                       Series(EncodeDateTime(2024, 2, c.lastDay, 23, 0), 1, 60, 17, 0.25f, 120.5f));
        TDataArray march = Series(EncodeDate(2024, 3, 1), 5, 60, 17, 0.5f, 77.0f);
        march[2].Data.E = 1.25f;
        const QString file = WriteMonthFile(Folder(), 17, 2024, 3, march);
        Open(17, EncodeDate(2024, 3, 1));
        TRecalc seen;
        ModalSeam::Push([&](QDialog* dlg) {
            seen = AnswerInputFloat(dlg, QStringLiteral("130"), "OKBtn");
            return dlg->result();
        });
        Click("btnCalc");
        EXPECT_EQ(seen.offered, QString::fromLatin1(c.offered)) << c.lastDay;
        EXPECT_EQ(seen.title, QStringLiteral("Wasserzähler - Sensor: 17"));
        EXPECT_EQ(seen.desc, QStringLiteral("Zählerstand am 1. März 2024"));
        EXPECT_EQ(seen.unit, QStringLiteral("m³"));
        EXPECT_EQ(seen.pos, ControlBottomRight(frm->Table->edtEnergy));
        const float expected[] = {130.0f, 130.5f, 131.0f, 132.25f, 132.75f};
        for (int i = 0; i < 5; ++i) {
            EXPECT_FLOAT_EQ(frm->Doc->MData()[i].Data.P, expected[i]) << i;
            march[i].Data.P = expected[i];
        }
        EXPECT_EQ(testutil::ReadFile(file), testdata::MonthFile(march)) << c.lastDay;
        EXPECT_EQ(Text("edtMaxP"), QStringLiteral("130,50")); // record 1 is current
        ModalSeam::Reset();
        ModalSeam::Arm();
    }
}

TEST_F(TablePage, CancellingTheMeterReadingChangesNothing) {
    const QString file =
        WriteMonthFile(Folder(), 9, 2024, 3, Series(EncodeDate(2024, 3, 1), 5, 60, 9, 0.5f, 10.0f));
    Open(9, EncodeDate(2024, 3, 1));
    const QByteArray before = testutil::ReadFile(file);
    TRecalc seen;
    ModalSeam::Push([&](QDialog* dlg) {
        seen = AnswerInputFloat(dlg, QStringLiteral("555"), "CancelBtn");
        return dlg->result();
    });
    Click("btnCalc");
    EXPECT_EQ(seen.title, QStringLiteral("Gaszähler - Sensor: 9"));
    EXPECT_EQ(seen.offered, QStringLiteral("10,00")); // no February file
    EXPECT_FLOAT_EQ(frm->Doc->MData()[1].Data.P, 10.5f);
    EXPECT_EQ(testutil::ReadFile(file), before);
}

// Two copies of the program on one gas meter's month file. Each change is made in memory first;
// a window whose file was changed by the other since it loaded must not write its stale month
// over it: it loads the month again and says so, and the change can then be made anew. A record
// edit is made again on the file as it is now instead.
TEST_F(TablePage, TwoWindowsOnOneMonthFileNeverUndoEachOther) {
    const QString file = WriteMonthFile(Folder(), 9, 2024, 3,
                                        Series(EncodeDate(2024, 3, 1), 10, 60, 9, 0.5f, 10.0f));
    // The consumption of every record as the file holds it (P is the running meter reading).
    std::vector<float> energy(10, 0.5f);
    const auto onDisk = [&] {
        TDataArray data;
        std::vector<float> e;
        if (LoadDataFile(file, data))
            for (const TSData& d : data)
                e.push_back(float(d.Data.E)); // a copy: the field is packed
        return e;
    };
    Open(9, EncodeDate(2024, 3, 1));
    std::unique_ptr<TfrmMain> other = std::move(frm);
    Open(9, EncodeDate(2024, 3, 1));
    const auto editEnergy = [&](int row, const char* typed) {
        ClickRow(row);
        auto* edit = frm->findChild<TFloatRangeEdit*>(QStringLiteral("edtEnergy"));
        edit->selectAll();
        QTest::keyClicks(edit, QString::fromLatin1(typed));
        ModalSeam::PushClick(QStringLiteral("btnYes"));
        Click("btnSetValues");
    };
    const QString changed =
        QStringLiteral(
            "Fehler|Die Datei %1 wurde außerhalb des Programms geändert und neu geladen.")
            .arg(file);
    // Window A changes record 3; the file has it.
    std::swap(frm, other);
    editEnergy(3, "7,5");
    energy[3] = 7.5f;
    EXPECT_EQ(onDisk(), energy);

    // Window B, loaded before, recalculates the meter reading: refused, and B now shows A's
    // record 3.
    std::swap(frm, other);
    ModalSeam::Push([](QDialog* dlg) {
        return AnswerInputFloat(dlg, QStringLiteral("130"), "OKBtn"), dlg->result();
    });
    ModalSeam::PushClick(QStringLiteral("btnOK"));
    Click("btnCalc");
    ASSERT_EQ(ModalSeam::Pending(), 0);
    EXPECT_EQ(ModalSeam::Log().last(), changed);
    EXPECT_EQ(onDisk(), energy);
    EXPECT_FLOAT_EQ(float(frm->Doc->MData()[3].Data.E), 7.5f);
    EXPECT_FLOAT_EQ(float(frm->Doc->MData()[0].Data.P), 10.0f);

    // Loaded anew, B's change goes through.
    editEnergy(5, "4,25");
    energy[5] = 4.25f;
    EXPECT_EQ(onDisk(), energy);

    // A's next record edit, on its stale month, goes onto the file as B left it: nothing is
    // lost, nothing undone, and A shows both changes.
    std::swap(frm, other);
    editEnergy(1, "2,0");
    energy[1] = 2.0f;
    ASSERT_EQ(ModalSeam::Pending(), 0);
    EXPECT_EQ(onDisk(), energy);
    EXPECT_FLOAT_EQ(float(frm->Doc->MData()[5].Data.E), 4.25f);
    EXPECT_FLOAT_EQ(float(frm->Doc->MData()[1].Data.E), 2.0f);
    other.reset();
}

} // namespace
