// The page "Jahresübersicht" on the real window: the view selector and "Vorjahr" change what
// is drawn, a period without readings has no bar, a click or Enter on a bar moves
// "Zeitverlauf" to that period, and going back and forth reads no month file twice.
#include "app/YearPage.h"
#include "app/PaintBox.h"
#include "import/core/ImportOptions.h"
#include "logic/YearChart.h"
#include "tests/support/MainWindowFixture.h"
#include "tests/support/YearData.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <cmath>
#include <filesystem>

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

// The page follows the month document by itself: an import, a record saved through the
// document and another program's new month file show on the page while it is on display.
TEST_F(YearPageTest, ChangesOfTheMonthOnDisplayShowOnThePage) {
    TYearPage& page = Open();
    TfrmMain& w = *W;
    const auto march = [&page] { return page.Figures().Periods[2].Figure.Total; };
    const double before = march();
    const QString lines = page.lblJahr->text();

    // Two readings between the quarter hours of 10 March.
    const QString csv = Home() + QStringLiteral("/werte.csv");
    {
        QFile f(csv);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("Zeit;Adresse;Wert;Spitze\n\"10.03.2024 12:07\";\"1\";\"5\";\"1\"\n"
                "\"10.03.2024 12:37\";\"1\";\"2,5\";\"1\"\n");
    }
    ASSERT_TRUE(w.ImportFile(csv, MakeImportOptions(QLatin1Char(';'), QLatin1Char('"'),
                                                    QLatin1Char(','), 2, 0, {1, 2, 3, 4})));
    QApplication::processEvents();
    EXPECT_NEAR(march(), before + 7.5, 1e-6);
    EXPECT_NE(page.lblJahr->text(), lines);

    // A record changed and saved through the document, as the table's record box does.
    const double imported = march();
    float was = 0, now = 0;
    w.Doc->ChangeReadings([&](TDataArray& data, int&) {
        was = data[0].Data.E;
        now = data[0].Data.E += 1.0f;
        return true;
    });
    ASSERT_TRUE(w.SaveMonthFile(false));
    QApplication::processEvents();
    EXPECT_NEAR(march(), imported + double(now) - double(was), 1e-6);

    // Another program writes March anew: the window loads it again, the page follows.
    TZArray list = data.Month(2024, 3);
    list[0].E += 3.0f;
    testdata::WriteMonthFile(DataFolder(), 1, 2024, 3, testdata::Rows(list));
    double outside = 0;
    for (const TZData& r : list) outside += r.E;
    EXPECT_TRUE(QTest::qWaitFor([&] { return std::fabs(march() - outside) < 1e-6; }, 5000))
        << march() << " " << outside;

    // And January, not on display, replaced as a save replaces a file: the folder's watch
    // tells the page.
    TZArray january = data.Month(2024, 1);
    january.resize(january.size() / 2);
    double half = 0;
    for (const TZData& r : january) half += r.E;
    const QString written = testdata::WriteMonthFile(Home(), 1, 2024, 1, testdata::Rows(january));
    std::filesystem::rename(written.toStdString(),
                            (DataFolder() + QStringLiteral("/EM01-202401.dat")).toStdString());
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return std::fabs(page.Figures().Periods[0].Figure.Total - half) < 1e-6; }, 5000));
}

} // namespace
