// The window's export: the question on the table page, the save dialog, the options kept.
#include "export/ExportDlg.h"
#include "store/MonthStore.h"
#include "tests/support/MainWindowFixture.h"

#include <QFileDialog>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>

namespace {

// Answers the save dialog with this file.
void AnswerSave(const QString& file, QString* proposed = nullptr) {
    // The handler is queued before the dialog exists and runs after this function has returned, so
    // the file name and the pointer are captured by value. The string behind proposed must outlive
    // the export call.
    ModalSeam::Push([file, proposed](QDialog* d) {
        auto* fd = qobject_cast<QFileDialog*>(d);
        EXPECT_NE(fd, nullptr);
        // EXPECT does not leave the lambda, so a wrong dialog is rejected here before the null
        // pointer is used.
        if (!fd) return int(QDialog::Rejected);
        // Read before the name field is overwritten, otherwise the program's own suggestion would
        // be lost.
        if (proposed && !fd->selectedFiles().isEmpty()) *proposed = fd->selectedFiles().first();
        // Typed into the name field, as a person would.
        auto* name = fd->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        EXPECT_NE(name, nullptr);
        if (name) name->setText(file);
        return int(QDialog::Accepted);
    });
}

class ExportWindowTest : public MainWindowTest {
protected:
    // Three readings of the displayed month and one of the next, loaded.
    void LoadMonth() {
        // W is used directly, so the window must have been started before. Month and sensor are
        // taken from it, which keeps the files in step with what it displays.
        TfrmMain& w = *W;
        int y, m, d;
        DecodeDate(w.Doc->ADt(), y, m, d);
        const TDateTime first = EncodeDate(y, m, 1);
        WriteMonth(GetDataFileName(w.Sensor(), first),
                   {Reading(first + 15 * OneMinute, w.Sensor(), 0.25f, 1.5f),
                    Reading(first + 30 * OneMinute, w.Sensor(), 0.5f, 2.0f),
                    Reading(first + 45 * OneMinute, w.Sensor(), 0.75f, 2.5f)});
        WriteMonth(GetDataFileName(w.Sensor(), IncMonth(first)),
                   {Reading(IncMonth(first), w.Sensor(), 1.0f, 3.0f)});
        w.btnUpdateClick();
        // MLen counts the displayed month alone, while MData also holds the next month's reading:
        // 3 against 3 + 1 = 4. An export running to the end of MData would write one line too
        // many.
        ASSERT_EQ(w.Doc->MLen(), 3);
        ASSERT_EQ(w.Doc->MData().size(), 4u);
        prefix = FormatDate(first);
    }
    static QString FormatDate(TDateTime first) {
        int y, m, d;
        DecodeDate(first, y, m, d);
        return QStringLiteral("%1-%2-01 ").arg(y).arg(m, 2, 10, QLatin1Char('0'));
    }
    // The values are passed as the text expected in the file: 0.25f and 1.5f at 00:15 become
    // "0,250" and "1,50". The comma is decimal sign and separator at once, hence the quotes.
    // LoadMonth must have set prefix before.
    QByteArray Line(const char* time, const char* e, const char* p) const {
        return (QStringLiteral("\"%1%2\",\"%3\",\"%4\",\"%5\",\r\n")
                    .arg(prefix, QLatin1String(time))
                    .arg(W->Sensor())
                    .arg(QLatin1String(e), QLatin1String(p)))
            .toLatin1();
    }
    QString prefix;
    const QByteArray header = "\"Zeit\",\"Adresse\",\"Energie/kWh\",\"Spitzenleistung/kW\",\r\n";
};

} // namespace

TEST_F(ExportWindowTest, MarkedRowsOnTheTablePageAfterYes) {
    TfrmMain& w = StartShown();
    LoadMonth();
    w.Doc->SetSelected(0, true);
    w.Doc->SetSelected(2, true);
    w.PageControl->setCurrentWidget(w.tsTabelle);
    const QString out = Home() + QStringLiteral("/marked.csv");
    // Answers are used up in the order they are pushed: first the question, then the save dialog.
    ModalSeam::PushClick(QStringLiteral("btnYes"));
    QString proposed;
    AnswerSave(out, &proposed);
    w.itmExportClick();
    ASSERT_EQ(ModalSeam::Log().size(), 2);
    EXPECT_TRUE(ModalSeam::Log()[0].contains(
        QStringLiteral("2 ausgewählte oder alle Datensätze exportieren?")));
    EXPECT_EQ(QFileInfo(proposed).fileName(),
              QFileInfo(w.Doc->DataName()).completeBaseName() + QStringLiteral(".csv"));
    EXPECT_EQ(testutil::ReadFile(out),
              header + Line("00:15", "0,250", "1,50") + Line("00:45", "0,750", "2,50"));
    EXPECT_EQ(w.ExpName, out);
}

TEST_F(ExportWindowTest, AllOnTheTablePageAndTheChartPageWithoutQuestionWriteTheMonth) {
    TfrmMain& w = StartShown();
    LoadMonth();
    // One marked row makes the answers differ: the selection would give the 00:30 line alone, all
    // gives three lines.
    w.Doc->SetSelected(1, true);
    const QByteArray month = header + Line("00:15", "0,250", "1,50") +
                             Line("00:30", "0,500", "2,00") + Line("00:45", "0,750", "2,50");

    w.PageControl->setCurrentWidget(w.tsTabelle);
    const QString all = Home() + QStringLiteral("/all.csv");
    ModalSeam::PushClick(QStringLiteral("btnAll"));
    AnswerSave(all);
    w.itmExportClick();
    EXPECT_EQ(testutil::ReadFile(all), month);

    w.PageControl->setCurrentWidget(w.tsDiagramm);
    const QString chart = Home() + QStringLiteral("/chart.csv");
    AnswerSave(chart);
    w.itmExportClick();
    // The log runs through the whole test: question and save dialog from the table page, then one
    // save dialog from here.
    EXPECT_EQ(ModalSeam::Log().size(), 3); // no question from the chart page
    EXPECT_EQ(testutil::ReadFile(chart), month);
}

TEST_F(ExportWindowTest, CancelledSaveWritesNothingAndOptionsReachTheSettings) {
    TfrmMain& w = StartShown();
    ModalSeam::PushResult(QDialog::Rejected);
    w.itmExportClick();
    EXPECT_TRUE(w.ExpName.isEmpty());

    ModalSeam::Push([](QDialog* d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Exporteinstellungen"));
        d->findChild<QRadioButton*>(QStringLiteral("DelimItem1"))->click();
        return ModalSeam::Click(d, QStringLiteral("OKBtn"));
    });
    w.itmExpOptionsClick();
    EXPECT_EQ(w.Sep, QLatin1Char(';'));
    // The settings are read after the window is gone. 59 is the character code of the semicolon
    // chosen above.
    Stop();
    EXPECT_TRUE(ReadIni().contains(QStringLiteral("Separator=59")));
}
