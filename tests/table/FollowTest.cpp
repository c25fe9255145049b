// The window follows its month file while a recorder writes it: new readings appear on the
// page by themselves, an edit made meanwhile keeps them, and a range ending now moves along.
#include "app/ChartPanel.h"
#include "app/SzMain.h"
#include "app/TableModel.h"
#include "controls/ModalSeam.h"
#include "controls/NumberEd.h"
#include "meter/core/MonthWrite.h"
#include "tests/support/MonthData.h"
#include "tests/support/SeamTest.h"

#include <QAbstractButton>
#include <QDateEdit>
#include <QLineEdit>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeEdit>
#include <cmath>
#include <gtest/gtest.h>

namespace {

const TDateTime kDay = EncodeDate(2024, 3, 10);

class Follow : public SeamTest {
protected:
    QTemporaryDir dir;
    std::unique_ptr<TfrmMain> frm;

    void TearDown() override {
        frm.reset();
        SeamTest::TearDown();
    }
    void Open(int sensor, QWidget* TfrmMain::*page) {
        TStartInfo si;
        si.ProgramFile = dir.filePath(QStringLiteral("strovia"));
        frm = std::make_unique<TfrmMain>(si);
        frm->Doc->SetDataPath(dir.path());
        frm->edtSensor->setValue(sensor);
        frm->show();
        frm->PageControl->setCurrentWidget((*frm).*page);
        frm->Chart->dtpDAnfang->setDate(DateTimeToQDateTime(kDay).date());
        frm->Chart->dtpZAnfang->setTime(QTime(0, 0));
        frm->dtpDAnfangChange();
    }
    // What the recorder writes: readings of sensor 1 from 00:05 on, one every five minutes.
    void Record(int from, int count) {
        TZArray block;
        for (int i = from; i < from + count; ++i)
            block.push_back({kDay + EncodeTime(0, 5) * (i + 1), 1, 5, 0.1f * float(i + 1), 2.0f});
        ASSERT_TRUE(WriteMeterReadings(dir.path(), 1, block, false));
    }
};

TEST_F(Follow, PageShowsTheRecordersReadingsWithinSeconds) {
    Open(1, &TfrmMain::tsDiagramm);
    Record(0, 3);
    QTRY_COMPARE_WITH_TIMEOUT(frm->Doc->MLen(), 3, 5000);
    QTRY_COMPARE_WITH_TIMEOUT(frm->Chart->edtSum->text(), QStringLiteral("0,60"), 5000);
    Record(3, 2);
    QTRY_COMPARE_WITH_TIMEOUT(frm->Doc->MLen(), 5, 5000);
    QTRY_COMPARE_WITH_TIMEOUT(frm->Chart->edtSum->text(), QStringLiteral("1,50"), 5000);
    EXPECT_TRUE(ModalSeam::Log().isEmpty()) << ModalSeam::Log().join(u'\n').toStdString();
}

TEST_F(Follow, EditDuringRecordingKeepsBoth) {
    Record(0, 3);
    Open(1, &TfrmMain::tsTabelle);
    ASSERT_EQ(frm->Doc->MLen(), 3);
    TDataListView* v = frm->Table->lvwData;
    const QModelIndex second = frm->Table->TableModel->index(1, 1);
    QTRY_VERIFY_WITH_TIMEOUT(!v->visualRect(second).isEmpty(), 5000); // the rows laid out
    // The recorder writes before the window has seen it; the user edits record 1 right then.
    Record(3, 1);
    QTest::mouseClick(v->viewport(), Qt::LeftButton, Qt::NoModifier,
                      v->visualRect(second).center());
    auto* edit = frm->findChild<TFloatRangeEdit*>(QStringLiteral("edtEnergy"));
    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("7,5"));
    ModalSeam::PushClick(QStringLiteral("btnYes"));
    QTest::mouseClick(frm->findChild<QAbstractButton*>(QStringLiteral("btnSetValues")),
                      Qt::LeftButton);
    ASSERT_EQ(ModalSeam::Pending(), 0);
    TDataArray disk;
    ASSERT_TRUE(LoadDataFile(dir.filePath(QStringLiteral("EM01-202403.dat")), disk));
    ASSERT_EQ(disk.size(), 4u);
    EXPECT_FLOAT_EQ(float(disk[1].Data.E), 7.5f);
    EXPECT_FLOAT_EQ(float(disk[3].Data.E), 0.4f);
    EXPECT_EQ(frm->Doc->MLen(), 4);
    // The recorder's next reading leaves the edit as it is.
    Record(4, 1);
    QTRY_COMPARE_WITH_TIMEOUT(frm->Doc->MLen(), 5, 5000);
    EXPECT_FLOAT_EQ(float(frm->Doc->MData()[1].Data.E), 7.5f);
}

TEST_F(Follow, RangeEndingNowMovesAlong) {
    Open(1, &TfrmMain::tsDiagramm);
    // A day that held the clock a moment ago and has just ended.
    const TDateTime today = Date();
    frm->Chart->dtpDAnfang->setDate(DateTimeToQDateTime(today - 1).date());
    frm->dtpDAnfangChange();
    ASSERT_DOUBLE_EQ(frm->Doc->EDt(), today);
    frm->FLastNow = today - OneMinute;
    frm->FollowNow();
    EXPECT_DOUBLE_EQ(frm->Doc->ADt(), today);
    EXPECT_DOUBLE_EQ(frm->Doc->EDt(), today + 1);
    // A range that ends at the clock moves along with it, as long as it was.
    const TDateTime start = std::floor((Now() - 1) / OneMinute) * OneMinute - OneMinute;
    const QDateTime t = DateTimeToQDateTime(start);
    frm->Chart->dtpDAnfang->setDate(t.date());
    frm->Chart->dtpZAnfang->setTime(t.time());
    frm->dtpDAnfangChange();
    const TDateTime length = frm->Doc->EDt() - frm->Doc->ADt();
    frm->FollowNow(); // seen ending now
    frm->FollowNow(); // and a minute behind: moved on
    EXPECT_GE(frm->Doc->EDt(), Now() - OneSecond);
    EXPECT_LT(frm->Doc->EDt(), Now() + 2 * OneMinute);
    EXPECT_NEAR(frm->Doc->EDt() - frm->Doc->ADt(), length, OneSecond);
    // A range in the past stays where it is.
    frm->Chart->dtpDAnfang->setDate(DateTimeToQDateTime(kDay).date());
    frm->RefreshView();
    const TDateTime past = frm->Doc->ADt();
    frm->FollowNow();
    frm->FollowNow();
    EXPECT_DOUBLE_EQ(frm->Doc->ADt(), past);
}

} // namespace
