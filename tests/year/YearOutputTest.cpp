// Print, print preview and "Diagramm speichern .." on the page "Jahresübersicht", as on the
// chart pages: the PNG is the page's chart pixel for pixel, the print one landscape page with
// the year's figures.
#include "app/YearPage.h"
#include "controls/ModalSeam.h"
#include "tests/output/OutputTestUtil.h"
#include "tests/support/MainWindowFixture.h"
#include "tests/support/YearData.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QTabWidget>
#include <QTest>

namespace {

using namespace outputtest;

// Drives the real window through its menu actions and answers the modal dialogs that these open
// with handlers queued in ModalSeam. The handlers must be queued before the action is triggered,
// because the test gets control back only after the dialog is answered. What each handler leaves
// behind, an image, a PDF or a page count, is then checked against the page on display.
class YearOutputTest : public MainWindowTest {
protected:
    // The month files are written before the window starts, so it finds them when it loads. The
    // start date in March 2024 makes 2024 the year shown.
    TfrmMain& Open() {
        QDir().mkpath(DataFolder());
        testdata::TYearData(1).Write(DataFolder());
        TfrmMain& w = StartIn("10.03.2024 12:00:00", 1);
        w.PageControl->setCurrentWidget(w.tsJahr);
        w.YearPage->cbxVorjahr->setChecked(true);
        QApplication::processEvents();
        return w;
    }
    QString File(const char* name) const { return Home() + QLatin1Char('/') + QLatin1String(name); }
};

TEST_F(YearOutputTest, PngIsThePagesChartAndPrintIsOneLandscapePage) {
    TfrmMain& w = Open();
    const QString png = File("jahr.png");
    ModalSeam::Push([png](QDialog* d) {
        auto* name = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        // ASSERT_NE would not compile here, as it returns no value from a lambda that returns int;
        // hence EXPECT_NE and a rejected dialog.
        EXPECT_NE(name, nullptr);
        if (!name) return int(QDialog::Rejected);
        name->setText(png);
        return int(QDialog::Accepted);
    });
    w.itmSaveChart->trigger();
    // QImage's == also compares the format, so both images are converted to the same one.
    const QImage screen =
        w.YearPage->pbJahr->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QImage file = QImage(png).convertToFormat(QImage::Format_RGB32);
    // A file that was not written loads as a null image of size 0 x 0 and stops here.
    ASSERT_EQ(file.size(), w.YearPage->pbJahr->size());
    EXPECT_TRUE(file == screen);

    const QString pdf = File("jahr.pdf");
    ModalSeam::PushResult(QDialog::Accepted); // the note that no printer is set up
    ModalSeam::Push([pdf](QDialog* d) {
        auto* dlg = qobject_cast<QPrintDialog*>(d);
        EXPECT_NE(dlg, nullptr);
        if (!dlg) return int(QDialog::Rejected);
        dlg->printer()->setOutputFormat(QPrinter::PdfFormat);
        dlg->printer()->setOutputFileName(pdf);
        return int(QDialog::Accepted);
    });
    w.itmPrint->trigger();
    EXPECT_EQ(PdfInfo(pdf, QStringLiteral("Pages")), QStringLiteral("1"));
    // "842 x 595 pts" splits into "842", "x", "595": width at 0, height at 2.
    const QStringList wh = PdfInfo(pdf, QStringLiteral("Page size")).split(QLatin1Char(' '));
    ASSERT_GE(wh.size(), 3);
    EXPECT_GT(wh[0].toDouble(), wh[2].toDouble());
    const QString text = PdfText(pdf);
    EXPECT_TRUE(text.contains(QStringLiteral("Sensor 1 (Strom): Jahr 2024, Monate")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Jahr 2023: ")));
    // August 2024 has no file.
    EXPECT_TRUE(text.contains(QStringLiteral("keine Daten")));

    int shown = 0;
    ModalSeam::Push([&shown](QDialog* d) {
        auto* preview = d->findChild<QPrintPreviewWidget*>();
        EXPECT_NE(preview, nullptr);
        if (preview) {
            // The pages are counted only once the preview has been generated.
            preview->updatePreview();
            shown = preview->pageCount();
        }
        return int(QDialog::Accepted);
    });
    w.itmPrintPreview->trigger();
    EXPECT_EQ(shown, 1);
}

} // namespace
