// The readings table page on its own, with a host in place of the main window: the page shows
// the month document it observes, changes it through the document and writes only through the
// host's save.
#include "app/TablePage.h"
#include "controls/NumberEd.h"
#include "tests/support/MonthData.h"
#include "tests/support/SeamTest.h"
#include "tests/support/TestUtil.h"
#include "util/FileUtils.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <vector>

namespace {

class TFakeHost : public TTablePageHost, public TMonthLoadObserver {
public:
    std::vector<bool> Saves; // Reload of each save
    QStringList ProgressLog;

    bool SaveMonthFile(bool Reload, const TReapply& = {}) override {
        Saves.push_back(Reload);
        return true;
    }
    TMonthLoadObserver& Progress() override { return *this; }
    void ProgressShow(const QString& title, const QString& text, int64_t max) override {
        ProgressLog << title + QStringLiteral(" / ") + text + QStringLiteral(" / ") +
                           QString::number(max);
    }
    void ProgressClose() override { ProgressLog << QStringLiteral("close"); }
};

class TablePageHostTest : public SeamTest {
protected:
    QTemporaryDir Dir;
    TFakeHost Host;
    TMonthDocument Doc;
    TDateTime Start = EncodeDate(2025, 5, 1);
    QByteArray Stored; // the month file as the test wrote it

    // A gas month of five readings in the temporary folder, shown on a page of its own.
    std::unique_ptr<TTablePage> Open() {
        const QString file = testdata::WriteMonthFile(
            Dir.path(), 12, 2025, 5, testdata::Series(Start, 5, 60, 12, 0.5f, 10.0f));
        Stored = testutil::ReadFile(file);
        Doc.SetDataPath(Dir.path());
        Doc.SetDisplayMode(12);
        Doc.SetRange(Start, Start + 1);
        EXPECT_TRUE(Doc.LoadMonth(true, Start, 12).value());
        auto page = std::make_unique<TTablePage>(Doc, Host);
        page->PageControlChange(true);
        return page;
    }
};

TEST_F(TablePageHostTest, FillsFromTheMonthStateWithTheHostsProgressWindow) {
    const auto page = Open();
    EXPECT_FALSE(Doc.New());
    EXPECT_EQ(Host.ProgressLog,
              QStringList({QStringLiteral("Datentabelle erstellen / Monat: 05.2025 / 5"),
                           QStringLiteral("close")}));
    EXPECT_EQ(page->edtNumberOfSets->text(), QStringLiteral("5"));
    EXPECT_EQ(page->lblTotal->text(), QStringLiteral("von 5 Datensätzen"));
    EXPECT_EQ(page->ActSelected, 1); // the first record after the start
    EXPECT_TRUE(page->btnCalc->isEnabled());
}

// Answering No still saves; the page itself never writes the month file.
TEST_F(TablePageHostTest, EditsAreSavedThroughTheHost) {
    const auto page = Open();
    page->edtEnergy->SetValue(2);
    ModalSeam::PushClick(QStringLiteral("btnNo"));
    page->btnSetValuesClick();
    EXPECT_FLOAT_EQ(Doc.MData()[1].Data.E, 0.5f);
    page->edtEnergy->SetValue(2);
    ModalSeam::PushClick(QStringLiteral("btnYes"));
    page->btnSetValuesClick();
    EXPECT_FLOAT_EQ(Doc.MData()[1].Data.E, 2.0f);
    EXPECT_EQ(Host.Saves, std::vector<bool>({false, false}));
    EXPECT_EQ(testutil::ReadFile(Doc.DataName()), Stored);
}

// The month before the loaded one gives the offered reading; the loaded one names the question.
TEST_F(TablePageHostTest, TheRecalculationReadsTheMonthBeforeTheLoadedMonth) {
    testdata::WriteMonthFile(
        Dir.path(), 12, 2025, 4,
        testdata::Series(EncodeDateTime(2025, 4, 30, 23, 0), 1, 60, 12, 0.25f, 40.5f));
    const auto page = Open();
    QString title, desc, offered;
    ModalSeam::Push([&](QDialog* dlg) {
        title = dlg->windowTitle();
        desc = dlg->findChild<QLabel*>(QStringLiteral("DescLabel"))->text();
        auto* edit = dlg->findChild<TFloatRangeEdit*>(QStringLiteral("FloatEdit"));
        offered = edit->text();
        edit->selectAll();
        QTest::keyClicks(edit, QStringLiteral("100"));
        ModalSeam::Click(dlg, QStringLiteral("OKBtn"));
        return dlg->result();
    });
    page->btnCalcClick();
    EXPECT_EQ(title, QStringLiteral("Gaszähler - Sensor: 12"));
    EXPECT_EQ(desc, QStringLiteral("Zählerstand am 1. Mai 2025"));
    EXPECT_EQ(offered, QStringLiteral("40,75"));
    EXPECT_FLOAT_EQ(Doc.MData()[0].Data.P, 100.0f);
    EXPECT_FLOAT_EQ(Doc.MData()[4].Data.P, 102.0f);
    EXPECT_EQ(Host.Saves, std::vector<bool>({false}));
}

} // namespace
