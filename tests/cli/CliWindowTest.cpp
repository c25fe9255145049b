// The window and the tool on one data folder: a month the window holds in memory is not
// written over the tool's change when the window saves a record edit, and a window import
// goes into the file as the tool left it.
#include "CliFixture.h"

#include "app/TableModel.h"
#include "controls/NumberEd.h"
#include "import/core/ImportOptions.h"
#include "store/MonthStore.h"

#include <QPushButton>
#include <QTabWidget>
#include <QTest>

namespace {

class CliWindowTest : public CliTest {
protected:
    // The time stamps of the month file's readings.
    std::vector<TDateTime> TimesOnDisk(const QString& file) const {
        TDataArray data;
        std::vector<TDateTime> times;
        if (LoadDataFile(file, data))
            for (const TSData& d : data) times.push_back(TDateTime(d.Data.Zeit));
        return times;
    }
    // A new consumption for a row of the table page, answered with yes.
    void EditEnergy(TfrmMain& w, int row, const char* typed) {
        w.Table->lvwData->scrollTo(w.Table->TableModel->index(row, 0));
        QTest::mouseClick(
            w.Table->lvwData->viewport(), Qt::LeftButton, {},
            w.Table->lvwData->visualRect(w.Table->TableModel->index(row, 1)).center());
        w.Table->edtEnergy->selectAll();
        QTest::keyClicks(w.Table->edtEnergy, QString::fromLatin1(typed));
        ModalSeam::PushClick(QStringLiteral("btnYes"));
        QTest::mouseClick(w.Table->btnSetValues, Qt::LeftButton);
    }
};

TEST_F(CliWindowTest, AnEditInTheWindowKeepsTheToolsReadings) {
    const TDateTime d = EncodeDate(2024, 3, 1);
    const QString name = GetDataFileName(3, d);
    WriteMonth(name, {Reading(d, 3, 0.5f), Reading(d + 1, 3, 0.5f), Reading(d + 2, 3, 0.5f)});
    TfrmMain& w = StartIn("01.03.2024 00:00:00", 3);
    w.PageControl->setCurrentWidget(w.tsTabelle);
    ASSERT_EQ(w.Doc->MLen(), 3);

    // Meanwhile the tool takes two readings of the 4th into the same file.
    const QString csv = TextFile(QStringLiteral("w.csv"), "04.03.2024 00:00;3;1,5;1\n"
                                                          "04.03.2024 00:15;3;2,5;1\n");
    const TCliRun run = Cli({QStringLiteral("import"), csv, QStringLiteral("--sensor=3"),
                             QStringLiteral("--decimal=,")});
    ASSERT_EQ(run.Code, 0) << run.Err.toStdString();
    const std::vector<TDateTime> tool{d, d + 1, d + 2, d + 3, d + 3 + 15 * OneMinute};
    ASSERT_EQ(TimesOnDisk(MonthPath(name)), tool);

    // The window's month is stale: its edit must not write the three readings it holds.
    ModalSeam::PushClick(QStringLiteral("btnOK")); // the notice that the month was loaded anew
    EditEnergy(w, 1, "7,5");
    ASSERT_EQ(ModalSeam::Pending(), 0);
    EXPECT_EQ(ModalSeam::Log().last(),
              QStringLiteral("Fehler|Die Datei %1 wurde außerhalb des Programms geändert und neu "
                             "geladen.")
                  .arg(MonthPath(name)));
    EXPECT_EQ(TimesOnDisk(MonthPath(name)), tool);
    EXPECT_EQ(w.Doc->MLen(), 5); // the window shows the tool's readings now

    // Made again on the month as it is now, the edit goes through beside them.
    EditEnergy(w, 1, "7,5");
    EXPECT_EQ(TimesOnDisk(MonthPath(name)), tool);
    TDataArray data;
    ASSERT_TRUE(LoadDataFile(MonthPath(name), data));
    EXPECT_FLOAT_EQ(data[1].Data.E, 7.5f);
}

} // namespace

namespace {

// An import in the window after the tool wrote the month: both end in the file, no question.
TEST_F(CliWindowTest, AnImportInTheWindowGoesIntoTheToolsFile) {
    const TDateTime d = EncodeDate(2024, 3, 1);
    const QString name = GetDataFileName(3, d);
    WriteMonth(name, {Reading(d, 3, 0.5f), Reading(d + 1, 3, 0.5f), Reading(d + 2, 3, 0.5f)});
    TfrmMain& w = StartIn("01.03.2024 00:00:00", 3);
    ASSERT_EQ(w.Doc->MLen(), 3);
    const QString tool = TextFile(QStringLiteral("t.csv"), "04.03.2024 00:00;3;1,5;1\n");
    ASSERT_EQ(Cli({QStringLiteral("import"), tool, QStringLiteral("--sensor=3"),
                   QStringLiteral("--decimal=,")})
                  .Code,
              0);
    const QString mine = TextFile(QStringLiteral("w.csv"), "05.03.2024 00:00;3;2,5;1\n"
                                                           "05.03.2024 00:15;3;3,5;1\n");
    ASSERT_TRUE(w.ImportFile(mine, MakeImportOptions(QLatin1Char(';'), QChar(0), QLatin1Char(','),
                                                     1, 0, TDatColOrder{1, 2, 3, 4})));
    EXPECT_EQ(TimesOnDisk(MonthPath(name)),
              (std::vector<TDateTime>{d, d + 1, d + 2, d + 3, d + 4, d + 4 + 15 * OneMinute}));
    EXPECT_EQ(w.Doc->MLen(), 6);
}

} // namespace
