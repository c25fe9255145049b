// The views "Tagesprofil" and "Wärmebild" of "Jahresübersicht" on the real window: the month
// choice, the heat map's cells in the colours of its scale and blank in the fixture's gaps, a
// click or the arrow keys and Enter on a cell moving "Zeitverlauf" to that day from that
// time, the base load beneath the profile, and "Diagramm speichern ..", print and preview.
#include "app/YearPage.h"
#include "controls/ModalSeam.h"
#include "tests/output/OutputTestUtil.h"
#include "tests/support/MainWindowFixture.h"
#include "tests/support/PlotTestUtil.h"
#include "tests/support/ProfileData.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QToolTip>

namespace {

using namespace outputtest;

class ProfileViewTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        QDir().mkpath(DataFolder());
        // January gets no file, which the year's heat map later shows as blank cells.
        data.Write(DataFolder(), 2024, 2, 3);
    }
    // The page on the view, for March 2024.
    TYearPage& Open(QRadioButton* TYearPage::*view) {
        TfrmMain& w = StartIn("10.03.2024 12:00:00", 1);
        w.resize(1000, 640);
        w.PageControl->setCurrentWidget(w.tsJahr);
        TYearPage& page = *w.YearPage;
        EXPECT_FALSE(page.pnlProfil->isVisible());
        // view is a pointer to a member of TYearPage, so one helper clicks either radio button.
        // The panel with the month choice must be hidden before the click and shown after it.
        QTest::mouseClick(page.*view, Qt::LeftButton);
        // The month is picked by its text; findText gives -1 if it is missing, which would leave
        // the box without a choice.
        page.cbZeitraum->setCurrentIndex(page.cbZeitraum->findText(QStringLiteral("März")));
        // Pending layout and paint events are handled before a test grabs or clicks the chart.
        QApplication::processEvents();
        EXPECT_TRUE(page.pnlProfil->isVisible());
        EXPECT_FALSE(page.cbxVorjahr->isEnabled());
        return page;
    }
    QImage Shown(TYearPage& page) {
        // QImage's == is false for images of different formats, so the images this one is compared
        // with are converted to the same format.
        return page.pbJahr->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }
    QPoint CellCentre(TYearPage& page, int day, int row) {
        // The centre comes as fractions of the chart and is scaled to the widget. The point serves
        // for clicks and for pixels of the grab alike, which agree only at a device pixel ratio of
        // 1.
        const QPointF c = HeatMapCellCentre(page.HeatMap(), day, row);
        return QPoint(int(c.x() * page.pbJahr->width()), int(c.y() * page.pbJahr->height()));
    }
    QString File(const char* name) const { return Home() + QLatin1Char('/') + QLatin1String(name); }
    // "Diagramm speichern .." into file.
    void SaveChart(const QString& file) {
        // Queued before the action is triggered, since the dialog has to be answered while
        // trigger() runs. A missing name field is reported with EXPECT and a rejected result,
        // because ASSERT returns no value and would not compile in a lambda returning int.
        ModalSeam::Push([file](QDialog* d) {
            auto* name = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            EXPECT_NE(name, nullptr);
            if (!name) return int(QDialog::Rejected);
            name->setText(file);
            return int(QDialog::Accepted);
        });
        W->itmSaveChart->trigger();
    }

    testdata::TProfileData data;
};

TEST_F(ProfileViewTest, HeatMapCellsShowTheFixturesPowerAndItsGapsBlank) {
    TYearPage& page = Open(&TYearPage::rbWaerme);
    const THeatMap& map = page.HeatMap();
    ASSERT_EQ(map.Days, 31);
    ASSERT_EQ(map.Rows, 96);
    const TColorScale scale = HeatMapScale(map);
    const QImage image = Shown(page);
    // Chosen at the edges of the fixture's pattern: 5 March at 07:00 and just after the block,
    // Sunday 10 March at 12:00 and 12:45, 13 March at its first and last blank quarter hour and
    // the one after, and both ends of the blank 20 March.
    struct Cell {
        int day, row; // 0 = 1 March; a row is a quarter hour
    } cells[] = {{0, 0},   {4, 28},  {4, 29},  {9, 12}, {9, 48},  {9, 51},
                 {12, 24}, {12, 35}, {12, 36}, {19, 0}, {19, 95}, {22, 60}};
    for (const Cell& c : cells) {
        double kw = 0;
        const bool has = testdata::TProfileData::Power(EncodeDate(2024, 3, 1 + c.day), c.row, kw);
        const QPoint p = CellCentre(page, c.day, c.row);
        EXPECT_EQ(Pixel(image, p.x(), p.y()), has ? scale.Color(kw) : TColor(0xFFFFFF))
            << "1 March + " << c.day << ", quarter " << c.row;
    }
    // The legend beside the grid: the top colour at its upper end, the lowest at its foot.
    const auto near = [](TColor a, TColor b) {
        for (int shift : {0, 8, 16})
            if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > 6) return false;
        return true;
    };
    const int barX = int(0.89 * image.width());
    EXPECT_TRUE(near(Pixel(image, barX, int(0.085 * image.height())), scale.Color(scale.High)));
    EXPECT_TRUE(near(Pixel(image, barX, int(0.865 * image.height())), scale.Color(scale.Low)));
    // The scale is named from 0,00 although the fixture's lowest power is 0.25 kW.
    EXPECT_TRUE(page.lblJahr->text().startsWith(QStringLiteral("Farbskala: 0,00 bis ")))
        << page.lblJahr->text().toStdString();

    // The year: every day of it, the months without files blank.
    page.cbZeitraum->setCurrentIndex(0);
    ASSERT_EQ(page.HeatMap().Days, 366);
    const QImage year = Shown(page);
    // Day 10 is 11 January and day 40 is 10 February. The points are asked for only after the
    // switch, as 366 days make narrower columns than 31.
    const QPoint jan = CellCentre(page, 10, 40), feb = CellCentre(page, 40, 40);
    EXPECT_EQ(Pixel(year, jan.x(), jan.y()), TColor(0xFFFFFF));
    EXPECT_NE(Pixel(year, feb.x(), feb.y()), TColor(0xFFFFFF));
}

TEST_F(ProfileViewTest, AClickOrEnterOnACellShowsThatDayFromThatTime) {
    TYearPage& page = Open(&TYearPage::rbWaerme);
    TfrmMain& w = *W;
    // Day 4 is 5 March and row 29 is 29 * 15 minutes, 07:15. The range shown runs from there to
    // the next midnight.
    QTest::mouseClick(page.pbJahr, Qt::LeftButton, {}, CellCentre(page, 4, 29));
    EXPECT_EQ(w.PageControl->currentWidget(), w.tsDiagramm);
    EXPECT_EQ(w.Doc->ADt(), EncodeDateTime(2024, 3, 5, 7, 15));
    EXPECT_EQ(w.Doc->EDt(), EncodeDate(2024, 3, 6));

    w.PageControl->setCurrentWidget(w.tsJahr);
    page.pbJahr->setFocus();
    // Each key moves on from the cell before it, starting at the clicked one, so the order counts.
    // Home and End change the day and keep the row; Right on the last day stays there.
    struct Step {
        Qt::Key key;
        int day, row;
    } steps[] = {{Qt::Key_Home, 0, 29},   {Qt::Key_Down, 0, 30}, {Qt::Key_Down, 0, 31},
                 {Qt::Key_Right, 1, 31},  {Qt::Key_Up, 1, 30},   {Qt::Key_End, 30, 30},
                 {Qt::Key_Right, 30, 30}, {Qt::Key_Left, 29, 30}};
    for (const Step& s : steps) {
        QTest::keyClick(page.pbJahr, s.key);
        EXPECT_EQ(page.SelectedDay(), s.day) << s.key;
        EXPECT_EQ(page.SelectedRow(), s.row) << s.key;
    }
    QTest::keyClick(page.pbJahr, Qt::Key_Return);
    EXPECT_EQ(w.PageControl->currentWidget(), w.tsDiagramm);
    EXPECT_EQ(w.Doc->ADt(), EncodeDateTime(2024, 3, 30, 7, 30));
    EXPECT_EQ(w.Doc->EDt(), EncodeDate(2024, 3, 31));
    EXPECT_FALSE(QToolTip::isVisible()); // the cell's tip does not stay over "Zeitverlauf"
}

TEST_F(ProfileViewTest, ProfileNamesTheBaseLoadAndFollowsTheChoices) {
    TYearPage& page = Open(&TYearPage::rbProfil);
    EXPECT_EQ(page.Profile().From, EncodeDate(2024, 3, 1));
    EXPECT_EQ(page.lblJahr->text().split(QLatin1Char('\n')).first(),
              QStringLiteral("Grundlast: 0,25 kW = 2.190 kWh im Jahr"));
    const QImage all = Shown(page);
    // The window must show the very pixels the sheet renders to at the same size.
    EXPECT_TRUE(all == RenderChartSheetImage(page.pbJahr->size(), page.Sheet())
                           .convertToFormat(QImage::Format_RGB32));
    page.cbKurve->setCurrentIndex(page.cbKurve->findText(QStringLiteral("Werktage")));
    EXPECT_EQ(page.ProfileDays(), pdWork);
    // Each picture is compared with the one before it, with a single choice changed between them.
    const QImage work = Shown(page);
    EXPECT_FALSE(work == all);
    QTest::mouseClick(page.cbxStufen, Qt::LeftButton);
    EXPECT_FALSE(Shown(page) == work);
    // Back to the bars: the year's lines again, the month choice out of the way.
    QTest::mouseClick(page.rbMonate, Qt::LeftButton);
    EXPECT_FALSE(page.pnlProfil->isVisible());
    EXPECT_TRUE(page.lblJahr->text().startsWith(QStringLiteral("Jahr 2024: ")));
}

TEST_F(ProfileViewTest, ChartFilesPrintAndPreviewTakeTheView) {
    TYearPage& page = Open(&TYearPage::rbWaerme);
    const QString png = File("waerme.png");
    SaveChart(png);
    const QImage file = QImage(png).convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(file.size(), page.pbJahr->size());
    EXPECT_TRUE(file == Shown(page));
    const QString svg = File("waerme.svg");
    SaveChart(svg);
    const QString svgText = QString::fromUtf8(testutil::ReadFile(svg));
    EXPECT_TRUE(svgText.contains(QStringLiteral("<image"))); // the grid, one image
    EXPECT_TRUE(svgText.contains(QStringLiteral("Wärmebild, März 2024")));

    QTest::mouseClick(page.rbProfil, Qt::LeftButton);
    const QString pdf = File("profil.pdf");
    SaveChart(pdf);
    EXPECT_EQ(PdfInfo(pdf, QStringLiteral("Pages")), QStringLiteral("1"));
    QString text = PdfText(pdf);
    EXPECT_TRUE(text.contains(QStringLiteral("Sensor 1 (Strom): Tagesprofil Alle Tage, März 2024")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Grundlast: 0,25 kW = 2.190 kWh im Jahr")));

    QTest::mouseClick(page.rbWaerme, Qt::LeftButton);
    const QString printed = File("druck.pdf");
    ModalSeam::PushResult(QDialog::Accepted); // the note that no printer is set up
    // Answers are used up in the order they were pushed, so the note's comes before the print
    // dialog's. Printing into a PDF file lets the page be read back.
    ModalSeam::Push([printed](QDialog* d) {
        auto* dlg = qobject_cast<QPrintDialog*>(d);
        EXPECT_NE(dlg, nullptr);
        if (!dlg) return int(QDialog::Rejected);
        dlg->printer()->setOutputFormat(QPrinter::PdfFormat);
        dlg->printer()->setOutputFileName(printed);
        return int(QDialog::Accepted);
    });
    W->itmPrint->trigger();
    EXPECT_EQ(PdfInfo(printed, QStringLiteral("Pages")), QStringLiteral("1"));
    text = PdfText(printed);
    EXPECT_TRUE(text.contains(QStringLiteral("Wärmebild, März 2024"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Farbskala: ")));

    // Stays 0 if the preview does not open, so the check at the end also proves that the handler
    // ran before trigger() returned.
    int shown = 0;
    ModalSeam::Push([&shown](QDialog* d) {
        auto* preview = d->findChild<QPrintPreviewWidget*>();
        EXPECT_NE(preview, nullptr);
        if (preview) {
            // Has the pages generated now, so that pageCount() has something to count.
            preview->updatePreview();
            shown = preview->pageCount();
        }
        return int(QDialog::Accepted);
    });
    W->itmPrintPreview->trigger();
    EXPECT_EQ(shown, 1);
}

} // namespace
