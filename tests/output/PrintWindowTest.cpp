// Printing, the print preview, chart files and the month report from the main window's menu.
#include "app/PaintBox.h"
#include "app/SzMain.h"
#include "controls/NumberEd.h"
#include "logic/MonthReport.h"
#include "tests/output/OutputTestUtil.h"
#include "tests/support/MainWindowFixture.h"

#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

namespace {

using namespace outputtest;

// Drives the real main window through its menu actions and checks the files that result. Dialogs
// are modal, so a test queues its answers with ModalSeam before it triggers the action, in the
// order the dialogs will open. StartMarch writes the month file and the settings and then starts
// the window; ShowPage picks the page that printing, preview and chart saving work on. Expected
// totals are mostly read from the window's own fields, so output and screen are held to the same
// text.
const TDateTime March = EncodeDate(2024, 3, 1);

// Three days of quarter-hour readings, each day using more.
std::vector<TZData> ThreeDays() {
    // The integer division i / 96 is the day's index, so the factor runs 1, 2, 3 on the first day
    // and 3, 4, 5 on the third. The days sum to about 9.6, 14.4 and 19.2, all different, which
    // keeps one day's total from passing for another's.
    std::vector<TZData> r;
    for (int i = 0; i < 3 * 96; ++i)
        r.push_back(Reading(March + 4 + i * 15 * OneMinute, 1, 0.05f * float(1 + i / 96 + i % 3)));
    return r;
}

class PrintWindowTest : public MainWindowTest {
protected:
    // The files have to be in place before StartShown, as the window starts from them. Its range
    // is the first of the three days with readings.
    TfrmMain& StartMarch() {
        WriteMonth(QStringLiteral("EM01-202403.dat"), ThreeDays());
        WriteIni(QStringLiteral("[Config]\nSensor=1\nRange=2,0\nFrom=05.03.2024 00:00:00\n"
                                "To=06.03.2024 00:00:00\n"));
        TfrmMain& w = StartShown();
        // Qt delivers a shortcut such as Ctrl+P only within the active window.
        QApplication::setActiveWindow(&w);
        return w;
    }
    // Pending events are handled before returning, so that layout and painting of the new page are
    // done when a test grabs it or triggers an action.
    void ShowPage(QWidget* page) {
        W->PageControl->setCurrentWidget(page);
        QApplication::processEvents();
    }
    // The save dialog takes this file (and, when given, this image size).
    static void AnswerSave(const QString& file, const QString& size = {}) {
        // The handler runs after AnswerSave has returned, so it captures the strings by value. A
        // dialog of another kind is a failure and gets rejected, which lets the test go on to its
        // end.
        ModalSeam::Push([file, size](QDialog* d) {
            auto* dlg = qobject_cast<QFileDialog*>(d);
            EXPECT_NE(dlg, nullptr);
            if (!dlg) return int(QDialog::Rejected);
            if (!size.isEmpty())
                dlg->findChild<QLineEdit*>(QStringLiteral("edtImageSize"))->setText(size);
            // This is the object name Qt gives the name field in its own file dialog; a native
            // dialog would have no such child.
            auto* name = dlg->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            EXPECT_NE(name, nullptr);
            if (name) name->setText(file);
            return int(QDialog::Accepted);
        });
    }
    // The machine has no printer: the note first, then the print dialog prints to a PDF file.
    static void AnswerPrint(const QString& pdf) {
        // The two answers are taken in the order they are queued, so the note's must come before
        // the print dialog's.
        ModalSeam::PushResult(QDialog::Accepted);
        ModalSeam::Push([pdf](QDialog* d) {
            auto* dlg = qobject_cast<QPrintDialog*>(d);
            EXPECT_NE(dlg, nullptr);
            if (!dlg) return int(QDialog::Rejected);
            // Set on the dialog's own printer, so the print job that follows the dialog goes to
            // the file.
            dlg->printer()->setOutputFormat(QPrinter::PdfFormat);
            dlg->printer()->setOutputFileName(pdf);
            return int(QDialog::Accepted);
        });
    }
    QString File(const char* name) const { return Home() + QLatin1Char('/') + QLatin1String(name); }
};

TEST_F(PrintWindowTest, PngOfEitherChartIsThePaintBoxPixelForPixel) {
    TfrmMain& w = StartMarch();
    w.Chart->btnFix->click(); // the time mark's second curve too
    for (TPaintBox* box : {w.pbLeistung, w.pbVerbrauch}) {
        ShowPage(box == w.pbLeistung ? w.tsDiagramm : w.tsVerbrauch);
        const QString png = File(box == w.pbLeistung ? "power.png" : "use.png");
        AnswerSave(png);
        w.itmSaveChart->trigger();
        // The box is grabbed after saving, with the page still on display, so file and screen show
        // the same state. RGB32 evens out the pixel formats.
        const QImage screen = box->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QImage file = QImage(png).convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(file.size(), box->size());
        EXPECT_TRUE(file == screen) << png.toStdString();
    }
    // A size typed into the dialog.
    ShowPage(w.tsDiagramm);
    AnswerSave(File("big.png"), QStringLiteral("1200x700"));
    w.itmSaveChart->trigger();
    EXPECT_EQ(QImage(File("big.png")).size(), QSize(1200, 700));
}

TEST_F(PrintWindowTest, PrintOfAChartIsOneLandscapePageOfThatChart) {
    TfrmMain& w = StartMarch();
    ShowPage(w.tsVerbrauch);
    AnswerPrint(File("print.pdf"));
    // The key rather than the action, so the shortcut is tested as well.
    QTest::keyClick(&w, Qt::Key_P, Qt::ControlModifier);
    EXPECT_EQ(PdfInfo(File("print.pdf"), QStringLiteral("Pages")), QStringLiteral("1"));
    const QString size = PdfInfo(File("print.pdf"), QStringLiteral("Page size"));
    // A size such as "842 x 595 pts (A4)" splits into 842, x, 595 and so on, which puts the width
    // at 0 and the height at 2. An empty answer gives one piece and stops at the check below.
    const QStringList wh = size.split(QLatin1Char(' '));
    ASSERT_GE(wh.size(), 3);
    EXPECT_GT(wh[0].toDouble(), wh[2].toDouble()) << size.toStdString();
    EXPECT_TRUE(PdfText(File("print.pdf")).contains(QStringLiteral("Stromverbrauch / kWh")));
}

TEST_F(PrintWindowTest, PrintOfTheTableIsPagedWithTheTotalsAtTheEnd) {
    TfrmMain& w = StartMarch();
    ShowPage(w.tsTabelle);
    AnswerPrint(File("table.pdf"));
    w.itmPrint->trigger();
    const int pages = PdfInfo(File("table.pdf"), QStringLiteral("Pages")).toInt();
    EXPECT_GE(pages, 4); // 288 rows
    // pdftotext ends each page with a form feed, so the last page is at pages - 1, with an empty
    // piece after it. value() gives an empty string for an index out of range, where [] would not
    // be allowed.
    const QStringList pageTexts = PdfText(File("table.pdf")).split(QLatin1Char('\f'));
    const QString last = pageTexts.value(pages - 1);
    EXPECT_TRUE(last.contains(QStringLiteral("Monatsverbrauch")));
    EXPECT_TRUE(last.contains(w.Table->edtESumme->text() + QStringLiteral(" kWh")))
        << last.toStdString();
    EXPECT_TRUE(last.contains(QStringLiteral("Anzahl der Datensätze: 288")));
    EXPECT_FALSE(pageTexts.value(0).contains(QStringLiteral("Monatsverbrauch")));
    EXPECT_TRUE(pageTexts.value(0).contains(QStringLiteral("Verbrauch / kWh")));
}

TEST_F(PrintWindowTest, PreviewShowsThePagesOfThePageOnDisplay) {
    TfrmMain& w = StartMarch();
    // For the table the number is a lower bound, since its page count depends on the layout; the
    // chart must have exactly one page.
    for (auto [page, expected] : {std::pair{w.tsDiagramm, 1}, std::pair{w.tsTabelle, 4}}) {
        ShowPage(page);
        int shown = 0;
        ModalSeam::Push([&shown](QDialog* d) {
            auto* preview = d->findChild<QPrintPreviewWidget*>();
            EXPECT_NE(preview, nullptr);
            if (preview) {
                // Builds the pages at once, so that the count read next is that of the finished
                // preview.
                preview->updatePreview();
                shown = preview->pageCount();
            }
            return int(QDialog::Accepted);
        });
        w.itmPrintPreview->trigger();
        EXPECT_GE(shown, expected);
        if (expected == 1) {
            EXPECT_EQ(shown, 1);
        }
    }
}

TEST_F(PrintWindowTest, ReportHasTheTablePagesFigures) {
    TfrmMain& w = StartMarch();
    ShowPage(w.tsTabelle);
    // The handler below accepts the dialog without typing a name, so a file at this path shows
    // that the proposal was right.
    const QString report = DataFolder() + QStringLiteral("/EM01-202403-Bericht.pdf");
    // The proposed name is the month file's, beside it.
    ModalSeam::Push([](QDialog* d) {
        auto* dlg = qobject_cast<QFileDialog*>(d);
        EXPECT_NE(dlg, nullptr);
        return int(dlg ? QDialog::Accepted : QDialog::Rejected);
    });
    w.itmReport->trigger();
    ASSERT_TRUE(QFile::exists(report));
    EXPECT_EQ(PdfInfo(report, QStringLiteral("Pages")), QStringLiteral("2"));
    const QString text = PdfText(report);
    EXPECT_TRUE(text.contains(QStringLiteral("Monatsverbrauch: ") + w.Table->edtESumme->text() +
                              QStringLiteral(" kWh")))
        << text.toStdString();
    EXPECT_TRUE(
        text.contains(QStringLiteral("Anzahl der Messwerte: ") + w.Table->edtNumberOfSets->text()));
    // Each day's total as the table shows it for the day's first record.
    for (int a : {0, 96, 192}) {
        // There are 96 records a day, so 0, 96 and 192 are the first of each day. The call has to
        // come before the day's field is read.
        w.ShowDataSet(a);
        EXPECT_TRUE(text.contains(w.Table->edtDayEnergy->text())) << a;
    }
    EXPECT_TRUE(
        text.contains(QStringLiteral("Sensor 1 (Strom), März 2024, Datei EM01-202403.dat")));
    EXPECT_TRUE(text.contains(QStringLiteral("Höchster Tagesverbrauch: ")));
}

// No month file is written for sensor 17, yet the report must still be made, with the sensor's own
// quantity and unit.
TEST_F(PrintWindowTest, ReportOfAnEmptyMonthSaysSo) {
    WriteIni(
        QStringLiteral("[Config]\nSensor=17\nFrom=05.03.2024 00:00:00\nTo=06.03.2024 00:00:00\n"));
    StartShown();
    AnswerSave(File("leer.pdf"));
    W->itmReport->trigger();
    const QString text = PdfText(File("leer.pdf"));
    EXPECT_TRUE(text.contains(QStringLiteral("Keine Messwerte in diesem Monat.")));
    EXPECT_TRUE(text.contains(QStringLiteral("Wasserverbrauch / m³")));
}

} // namespace
