// The page "Jahresübersicht" on the real window: the view selector and "Vorjahr" change what
// is drawn, a period without readings has no bar, a click or Enter on a bar moves
// "Zeitverlauf" to that period, and going back and forth reads no month file twice.
#include "app/YearPage.h"
#include "app/PaintBox.h"
#include "logic/YearChart.h"
#include "tests/support/MainWindowFixture.h"
#include "tests/support/YearData.h"

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>

namespace {

// The chart's colours: the year's full bars and the year before's.
const QColor kNow(0x1F, 0x77, 0xB4), kBefore(0x8C, 0x8C, 0x8C);

// How many pixels of colour c the column of period i (of n) holds between the legend above
// and the axis below.
int PixelsIn(const QImage& image, int i, int n, const QColor& c) {
    const int from = int(YearChartPeriodCentre(i, n) * image.width() - image.width() * 0.35 / n);
    const int to = int(YearChartPeriodCentre(i, n) * image.width() + image.width() * 0.35 / n);
    int count = 0;
    for (int x = std::max(0, from); x <= std::min(image.width() - 1, to); ++x)
        for (int y = image.height() / 11; y < image.height() * 87 / 100; ++y)
            count += image.pixelColor(x, y) == c;
    return count;
}

class YearPageTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        QDir().mkpath(DataFolder());
        data.Write(DataFolder());
    }
    TYearPage& Open() {
        TfrmMain& w = StartIn("10.03.2024 12:00:00", 1);
        w.resize(1000, 600);
        auto* tab = w.PageControl->findChild<QWidget*>(QStringLiteral("tsJahr"));
        EXPECT_EQ(tab, w.tsJahr);
        EXPECT_EQ(w.PageControl->indexOf(w.tsJahr), w.PageControl->indexOf(w.tsTabelle) + 1);
        EXPECT_EQ(w.PageControl->tabText(w.PageControl->indexOf(w.tsJahr)),
                  QStringLiteral("Jahresübersicht"));
        w.PageControl->setCurrentWidget(w.tsJahr);
        QApplication::processEvents();
        return *w.YearPage;
    }
    QImage Shown(TYearPage& page) { return page.pbJahr->grab().toImage(); }

    testdata::TYearData data;
};

TEST_F(YearPageTest, SelectorAndVorjahrChangeTheBars) {
    TYearPage& page = Open();
    ASSERT_EQ(page.Figures().Year, 2024);
    ASSERT_EQ(page.Figures().Periods.size(), 12u);
    QImage image = Shown(page);
    EXPECT_GT(PixelsIn(image, 0, 12, kNow), 100);
    EXPECT_EQ(PixelsIn(image, 7, 12, kNow), 0); // August has no file: no bar
    EXPECT_EQ(PixelsIn(image, 0, 12, kBefore), 0);
    EXPECT_TRUE(page.lblJahr->text().startsWith(QStringLiteral("Jahr 2024: ")));
    EXPECT_TRUE(page.lblJahr->text().contains(QStringLiteral("Jahr 2023: ")));
    EXPECT_TRUE(YearPeriodTip(page.Figures(), 7, false).contains(QStringLiteral("keine Daten")));
    EXPECT_TRUE(YearPeriodTip(page.Figures(), 4, false).contains(QStringLiteral("67,7 %")))
        << YearPeriodTip(page.Figures(), 4, false).toStdString();

    QTest::mouseClick(page.cbxVorjahr, Qt::LeftButton);
    ASSERT_TRUE(page.cbxVorjahr->isChecked());
    image = Shown(page);
    EXPECT_GT(PixelsIn(image, 0, 12, kBefore), 100);
    EXPECT_GT(PixelsIn(image, 7, 12, kBefore), 100); // August 2023 had readings
    EXPECT_EQ(PixelsIn(image, 7, 12, kNow), 0);

    QTest::mouseClick(page.rbWochen, Qt::LeftButton);
    ASSERT_EQ(page.By(), ybWeek);
    ASSERT_EQ(page.Figures().Periods.size(), 52u);
    image = Shown(page);
    EXPECT_GT(PixelsIn(image, 0, 52, kNow), 20);
    EXPECT_EQ(PixelsIn(image, 33, 52, kNow), 0); // week 34 lies in August

    QTest::mouseClick(page.rbTage, Qt::LeftButton);
    ASSERT_EQ(page.Figures().Periods.size(), 366u);
    EXPECT_EQ(page.Figures().Periods[59].Key, QStringLiteral("2024-02-29"));
}

TEST_F(YearPageTest, AClickAndEnterShowThePeriodOnZeitverlauf) {
    TYearPage& page = Open();
    TfrmMain& w = *W;
    const int width = page.pbJahr->width();
    QTest::mouseClick(page.pbJahr, Qt::LeftButton, {},
                      QPoint(int(YearChartPeriodCentre(2, 12) * width), page.pbJahr->height() / 2));
    EXPECT_EQ(w.PageControl->currentWidget(), w.tsDiagramm);
    EXPECT_EQ(w.Doc->ADt(), EncodeDate(2024, 3, 1));
    EXPECT_EQ(w.Doc->EDt(), EncodeDate(2024, 4, 1));

    // Weeks by keyboard: Home, two to the right, Enter.
    w.PageControl->setCurrentWidget(w.tsJahr);
    QTest::mouseClick(page.rbWochen, Qt::LeftButton);
    page.pbJahr->setFocus();
    QTest::keyClick(page.pbJahr, Qt::Key_Home);
    QTest::keyClick(page.pbJahr, Qt::Key_Right);
    QTest::keyClick(page.pbJahr, Qt::Key_Right);
    EXPECT_EQ(page.Selected(), 2);
    QTest::keyClick(page.pbJahr, Qt::Key_Return);
    EXPECT_EQ(w.PageControl->currentWidget(), w.tsDiagramm);
    EXPECT_EQ(w.Doc->ADt(), EncodeDate(2024, 1, 15)); // week 3 of 2024
    EXPECT_EQ(w.Doc->EDt(), EncodeDate(2024, 1, 22));
}

TEST_F(YearPageTest, BackAndForthReadsNoFileTwice) {
    testdata::TYearData(2).Write(DataFolder());
    TYearPage& page = Open();
    TfrmMain& w = *W;
    const int64_t first = page.Cache().Reads();
    w.edtSensor->setValue(2);
    QApplication::processEvents();
    EXPECT_EQ(page.Figures().Sensor, 2);
    const int64_t both = page.Cache().Reads();
    EXPECT_GT(both, first);
    w.edtSensor->setValue(1);
    QApplication::processEvents();
    w.edtSensor->setValue(2);
    QApplication::processEvents();
    w.btnNextYearClick();
    w.btnPriorYearClick();
    QApplication::processEvents();
    EXPECT_EQ(page.Figures().Year, 2024);
    EXPECT_EQ(page.Cache().Reads(), both + 1); // January 2025, the one file not read before
}

} // namespace
