// The chart pages in the main window: the paint of "Zeitverlauf" with its sum, the range
// pickers' corrections, the scale steps and the time mark.
#include "app/PaintBox.h"
#include "app/SzMain.h"
#include "controls/NumberEd.h"
#include "tests/charts/ChartTestUtil.h"
#include "tests/support/MainWindowFixture.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <QTimeEdit>
#include <QToolButton>
#include <limits>

namespace {

using namespace chartfix;

class ChartPageTest : public MainWindowTest {
protected:
    // Starts shown with this range, sensor and electricity full scale.
    TfrmMain& StartAt(const char* from, const char* to, int sensor = 1, const char* range = "2,0") {
        WriteIni(QStringLiteral("[Config]\nSensor=%1\nRange=%2\nGRange=150,0\nFrom=%3\nTo=%4\n")
                     .arg(sensor)
                     .arg(QLatin1String(range), QLatin1String(from), QLatin1String(to)));
        TfrmMain& w = StartShown();
        QApplication::setActiveWindow(&w);
        return w;
    }
    QImage PowerImage() const { return W->pbLeistung->grab().toImage(); }
};

const TDateTime Day = EncodeDate(2026, 3, 10);

TEST_F(ChartPageTest, PaintShowsTheMeanPowerAndTheSumWithoutReading) {
    WriteMonth(QStringLiteral("EM01-202603.dat"),
               {Reading(Day + 6 * OneHour, 1, 0.25f), Reading(Day + 12 * OneHour, 1, 7.0f, 0, 0),
                Reading(Day + 18 * OneHour, 1, 0.25f)});
    TfrmMain& w = StartAt("10.03.2026 00:00:00", "11.03.2026 00:00:00");
    for (QSize size : {QSize(780, 400), QSize(1900, 950)}) {
        w.pbLeistung->resize(size);
        const QImage img = PowerImage();
        // 1 kW of full scale 2 lies at 5.4 of the 10 units from the bottom; the reading without
        // an interval would have pulled the line to the top.
        const QRect red = ColorBounds(img, PaletteColor(4));
        const int y = int(std::lround(size.height() * (1 - 0.054 * 10)));
        EXPECT_NEAR(red.top(), y, 1) << size.width();
        EXPECT_NEAR(red.bottom(), y, 1) << size.width();
        EXPECT_NEAR(red.left(), size.width() * 0.32, 2) << size.width();
        EXPECT_EQ(w.Chart->edtSum->text(), QStringLiteral("0,50"));
        // Painting only draws: the month file is not read again.
        QFile::remove(DataFolder() + QStringLiteral("/EM01-202603.dat"));
    }
    EXPECT_EQ(w.Doc->MData().size(), 3u);
}

// The pickers show hours and minutes, and the range is what they show: seconds left over from
// a stored start do not drop the reading at the start minute from the sum.
TEST_F(ChartPageTest, TheRangeIsTakenToTheMinuteThePickersShow) {
    WriteMonth(QStringLiteral("EM01-202603.dat"),
               {Reading(Day + 10 * OneHour + 17 * OneMinute, 1, 0.25f),
                Reading(Day + 1 + 10 * OneHour + 17 * OneMinute, 1, 0.25f)});
    TfrmMain& w = StartAt("10.03.2026 10:17:42", "11.03.2026 10:17:42");
    EXPECT_NEAR(w.Doc->ADt(), Day + 10 * OneHour + 17 * OneMinute, OneSecond / 10);
    EXPECT_NEAR(w.Doc->EDt(), Day + 1 + 10 * OneHour + 17 * OneMinute, OneSecond / 10);
    PowerImage();
    EXPECT_EQ(w.Chart->edtSum->text(), QStringLiteral("0,50"));
    w.Chart->dtpZEnde->setTime(QTime(12, 30, 42));
    w.dtpDEndeChange();
    EXPECT_NEAR(w.Doc->EDt(), Day + 1 + 12 * OneHour + 30 * OneMinute, OneSecond / 10);
}

TEST_F(ChartPageTest, EmptyMonthShowsZeroSum) {
    TfrmMain& w = StartAt("10.03.2026 00:00:00", "11.03.2026 00:00:00");
    PowerImage();
    EXPECT_EQ(w.Chart->edtSum->text(), QStringLiteral("0,00"));
}

TEST_F(ChartPageTest, EndPickerCorrections) {
    struct {
        const char *from, *to;
        QDate endDate; // set in the end date picker
        TDateTime expected;
    } const cases[] = {
        // Before the start: the start, then one hour because the end time is not later.
        {"10.03.2026 10:17:00", "11.03.2026 10:17:00", QDate(2026, 3, 8),
         EncodeDateTime(2026, 3, 10, 11, 17)},
        // More days than the start's month has: that many days.
        {"02.02.2026 10:17:00", "03.02.2026 10:17:00", QDate(2026, 3, 14),
         EncodeDateTime(2026, 3, 2, 10, 17)},
        {"02.02.2028 10:17:00", "03.02.2028 10:17:00", QDate(2028, 3, 14),
         EncodeDateTime(2028, 3, 2, 10, 17)},
        {"02.02.2026 10:17:00", "03.02.2026 10:17:00", QDate(2026, 3, 2),
         EncodeDateTime(2026, 3, 2, 10, 17)}, // exactly 28 days stays
        {"02.02.2026 10:17:00", "03.02.2026 10:17:00", QDate(2026, 2, 20),
         EncodeDateTime(2026, 2, 20, 10, 17)},
    };
    for (const auto& c : cases) {
        TfrmMain& w = StartAt(c.from, c.to);
        w.Chart->dtpDEnde->setDate(c.endDate);
        w.dtpDEndeChange();
        EXPECT_NEAR(w.Doc->EDt(), c.expected, OneSecond)
            << c.from << " " << c.endDate.toString().toStdString();
        const QDateTime shown(w.Chart->dtpDEnde->date(), w.Chart->dtpZEnde->time());
        EXPECT_NEAR(QDateTimeToDateTime(shown), c.expected, OneSecond);
        Stop();
    }
}

// The calendar of the end picker closes up with a click or with Enter: both check the end.
TEST_F(ChartPageTest, EndChosenInTheCalendarIsChecked) {
    TfrmMain& w = StartAt("10.03.2026 10:17:00", "11.03.2026 10:17:00");
    QCalendarWidget* calendar = w.Chart->dtpDEnde->calendarWidget();
    auto* view = calendar->findChild<QTableView*>();
    ASSERT_NE(view, nullptr);
    calendar->setSelectedDate(QDate(2026, 3, 9));
    QTest::keyClick(view, Qt::Key_Return);
    EXPECT_NEAR(w.Doc->EDt(), EncodeDateTime(2026, 3, 10, 11, 17), OneSecond);
    EXPECT_EQ(w.Chart->dtpDEnde->date(), QDate(2026, 3, 10));
}

// A date typed the usual way: the point after a day or month that moved on by itself
// ("15" fills the day) does not skip the next part as well.
TEST_F(ChartPageTest, TypedDatesReachThePickers) {
    const struct {
        const char* typed;
        QDate date;
    } cases[] = {{"15.03.2026", QDate(2026, 3, 15)},
                 {"1.3.2026", QDate(2026, 3, 1)},
                 {"09.12.2025", QDate(2025, 12, 9)},
                 {"28022026", QDate(2026, 2, 28)}};
    TfrmMain& w = StartAt("10.01.2026 10:17:00", "11.01.2026 10:17:00");
    for (const auto& c : cases) {
        for (QDateEdit* picker : {w.Chart->dtpDAnfang, w.Chart->dtpDEnde}) {
            picker->setFocus();
            picker->setCurrentSection(QDateTimeEdit::DaySection);
            picker->setSelectedSection(QDateTimeEdit::DaySection);
            QTest::keyClicks(picker, QLatin1String(c.typed));
            EXPECT_EQ(picker->date().toString(Qt::ISODate), c.date.toString(Qt::ISODate))
                << c.typed << " " << picker->objectName().toStdString();
        }
    }
    // A click into a field, and the digits typed next replace that field.
    const struct {
        QDateTimeEdit* picker;
        const char* typed;
    } clicks[] = {{w.Chart->dtpDAnfang, "05.02.2026"},
                  {w.Chart->dtpZAnfang, "14:45"},
                  {w.Chart->dtpDEnde, "06.02.2026"},
                  {w.Chart->dtpZEnde, "16:30"}};
    for (const auto& c : clicks) {
        auto* text = c.picker->findChild<QLineEdit*>();
        ASSERT_NE(text, nullptr);
        QTest::mouseClick(text, Qt::LeftButton, {}, QPoint(6, text->height() / 2));
        QCoreApplication::processEvents();
        QTest::keyClicks(c.picker, QLatin1String(c.typed));
        EXPECT_EQ(c.picker->text(), QString::fromLatin1(c.typed));
    }
    // Typed into the start, the date is taken over when the picker is left.
    w.Chart->dtpDAnfang->setFocus();
    w.Chart->dtpDAnfang->setCurrentSection(QDateTimeEdit::DaySection);
    w.Chart->dtpDAnfang->setSelectedSection(QDateTimeEdit::DaySection);
    QTest::keyClicks(w.Chart->dtpDAnfang, QStringLiteral("15.03.2026"));
    QTest::keyClick(w.Chart->dtpDAnfang, Qt::Key_Return);
    EXPECT_NEAR(w.Doc->ADt(), EncodeDateTime(2026, 3, 15, 14, 45), OneSecond);
    EXPECT_EQ(w.cbxMonth->currentIndex(), 2);
}

// A step with the arrow keys is a whole change: the range follows at once, not only when the
// picker is left.
TEST_F(ChartPageTest, ArrowKeysInThePickersMoveTheRangeAtOnce) {
    TfrmMain& w = StartAt("10.01.2026 10:17:00", "11.01.2026 10:17:00");
    w.Chart->dtpZAnfang->setFocus();
    QTest::keyClick(w.Chart->dtpZAnfang, Qt::Key_Up);
    EXPECT_NEAR(w.Doc->ADt(), EncodeDateTime(2026, 1, 10, 11, 17), OneSecond);
    EXPECT_NEAR(w.Doc->EDt(), EncodeDateTime(2026, 1, 11, 11, 17), OneSecond);
    w.Chart->dtpZEnde->setFocus();
    QTest::keyClick(w.Chart->dtpZEnde, Qt::Key_Down);
    EXPECT_NEAR(w.Doc->EDt(), EncodeDateTime(2026, 1, 11, 10, 17), OneSecond);
    w.Chart->dtpDEnde->setFocus();
    w.Chart->dtpDEnde->setCurrentSection(QDateTimeEdit::DaySection);
    QTest::keyClick(w.Chart->dtpDEnde, Qt::Key_Up);
    EXPECT_NEAR(w.Doc->EDt(), EncodeDateTime(2026, 1, 12, 10, 17), OneSecond);
    // Stepping the start date into the next month loads it.
    w.Chart->dtpDAnfang->setFocus();
    w.Chart->dtpDAnfang->setCurrentSection(QDateTimeEdit::MonthSection);
    QTest::keyClick(w.Chart->dtpDAnfang, Qt::Key_Up);
    EXPECT_NEAR(w.Doc->ADt(), EncodeDateTime(2026, 2, 10, 11, 17), OneSecond);
    EXPECT_EQ(w.cbxMonth->currentIndex(), 1);
}

TEST_F(ChartPageTest, ScaleButtonsStepTheFullScale) {
    struct {
        double from;
        bool up;
        double to;
    } const cases[] = {
        {1000, true, 1000}, {0.15, false, 0.15}, {0.2, false, 0.1}, {2, true, 3},
        {3, false, 2},      {2, false, 1.9},     {1.9, true, 2},    {19, true, 20},
        {20, false, 19},    {200, true, 300},    {200, false, 190}, {0.1, true, 0.2},
    };
    TfrmMain& w = StartAt("10.03.2026 00:00:00", "11.03.2026 00:00:00");
    for (const auto& c : cases) {
        w.Chart->edtYRange->SetValue(c.from);
        QTest::mouseClick(c.up ? w.Chart->sbScaleUp : w.Chart->sbScaleDn, Qt::LeftButton);
        EXPECT_DOUBLE_EQ(w.Chart->edtYRange->Value(), c.to) << c.from << (c.up ? " up" : " down");
        w.pbLeistung->repaint();
        EXPECT_DOUBLE_EQ(w.SRg, c.to) << c.from;
    }
    // Nineteen steps up from the smallest value reach 2 exactly, so that down takes 0.1 again.
    w.Chart->edtYRange->SetValue(0.1);
    for (int i = 0; i < 19; ++i) QTest::mouseClick(w.Chart->sbScaleUp, Qt::LeftButton);
    QTest::mouseClick(w.Chart->sbScaleDn, Qt::LeftButton);
    EXPECT_DOUBLE_EQ(w.Chart->edtYRange->Value(), 1.9);
}

TEST_F(ChartPageTest, GasScaleIsStoredAsTheGasFullScale) {
    TfrmMain& w = StartAt("10.03.2026 00:00:00", "11.03.2026 00:00:00", 9);
    EXPECT_DOUBLE_EQ(w.Chart->edtYRange->Value(), 150);
    QTest::mouseClick(w.Chart->sbScaleUp, Qt::LeftButton);
    w.pbLeistung->repaint();
    EXPECT_DOUBLE_EQ(w.GRg, 160);
    EXPECT_DOUBLE_EQ(w.SRg, 2);
}

TEST_F(ChartPageTest, TimeMarkShowsThePreviousDayAfterOneDayOn) {
    std::vector<TZData> month;
    for (int h = 0; h < 48; ++h) // 1 kW on the 10th, 0.5 kW on the 11th
        month.push_back(Reading(Day + (h + 0.5) * OneHour, 1, h < 24 ? 0.25f : 0.125f));
    WriteMonth(QStringLiteral("EM01-202603.dat"), month);
    TfrmMain& w = StartAt("10.03.2026 00:00:00", "11.03.2026 00:00:00");
    QTest::mouseClick(w.Chart->btnFix, Qt::LeftButton);
    EXPECT_EQ(w.Chart->btnFix->text(), QStringLiteral("10.03.26 00:00"));
    QTest::mouseClick(w.Chart->sbAnfUp, Qt::LeftButton);
    EXPECT_EQ(w.Doc->ADt(), Day + 1);
    {
        TRecordedPlot rec;
        w.DrawPowerChart(rec.Plot);
        const auto blue = CurvePoints(rec.Canvas, PaletteColor(1));
        const auto red = CurvePoints(rec.Canvas, PaletteColor(4));
        ASSERT_EQ(blue.size(), 24u);
        ASSERT_EQ(red.size(), 24u);
        EXPECT_EQ(blue.front().X, red.front().X);
        EXPECT_EQ(blue.front().Y, YOf(1, 2));
        EXPECT_EQ(red.front().Y, YOf(0.5, 2));
        EXPECT_EQ(w.Chart->edtSum->text(), QStringLiteral("3,00"));
    }
    QTest::mouseClick(w.Chart->btnFix, Qt::LeftButton);
    EXPECT_EQ(w.Chart->btnFix->text(), QStringLiteral("Zeitmarke"));
    TRecordedPlot rec;
    w.DrawPowerChart(rec.Plot);
    EXPECT_TRUE(CurvePoints(rec.Canvas, PaletteColor(1)).empty());
    EXPECT_EQ(CurvePoints(rec.Canvas, PaletteColor(4)).size(), 24u);
}

TEST_F(ChartPageTest, ConsumptionPageDrawsTheLoadedMonth) {
    std::vector<TZData> month;
    for (int d = 0; d < 31; ++d) month.push_back(Reading(EncodeDate(2026, 1, 1) + d, 9, 2.0f));
    WriteMonth(QStringLiteral("EM09-202601.dat"), month);
    TfrmMain& w = StartAt("10.01.2026 00:00:00", "11.01.2026 00:00:00", 9);
    TRecordedPlot rec;
    w.DrawConsumptionChart(rec.Plot);
    EXPECT_EQ(UpwardTexts(rec.Canvas), std::vector<QString>{QStringLiteral("Gasverbrauch / m³")});
    const auto points = CurvePoints(rec.Canvas, PaletteColor(4));
    ASSERT_EQ(points.size(), 31u); // to 31 January 00:00, which closes the window
    EXPECT_EQ(points.back(), (TPoint{980, YOf(60, 62)}));
    // The page's paint box draws the same chart.
    w.PageControl->setCurrentWidget(w.tsVerbrauch);
    const QImage img = w.pbVerbrauch->grab().toImage();
    EXPECT_FALSE(ColorBounds(img, PaletteColor(4)).isEmpty());
}

TEST_F(ChartPageTest, ConsumptionPageOfAMonthWithDamagedReadingsDrawsItsScale) {
    std::vector<TZData> month;
    for (int d = 0; d < 31; ++d) month.push_back(Reading(EncodeDate(2026, 1, 1) + d, 1, 2.0f));
    month[5].E = std::numeric_limits<float>::infinity();
    month[6].E = std::numeric_limits<float>::quiet_NaN();
    WriteMonth(QStringLiteral("EM01-202601.dat"), month);
    TfrmMain& w = StartAt("10.01.2026 00:00:00", "11.01.2026 00:00:00", 1);
    w.PageControl->setCurrentWidget(w.tsVerbrauch);
    const QImage img = w.pbVerbrauch->grab().toImage();
    EXPECT_FALSE(ColorBounds(img, PaletteColor(4)).isEmpty());
    TRecordedPlot rec;
    w.DrawConsumptionChart(rec.Plot);
    // 28 readings count, 56 in all: the scale runs to 56 with labels every 20.
    std::vector<QString> labels;
    for (const auto& t : rec.Canvas.Texts())
        if (t.Font.Escapement == 0 && t.Points.front().Y > 120) labels.push_back(t.Text);
    EXPECT_EQ(labels, (std::vector<QString>{QStringLiteral("0,00"), QStringLiteral("20"),
                                            QStringLiteral("40")}));
    const auto points = CurvePoints(rec.Canvas, PaletteColor(4));
    ASSERT_EQ(points.size(), 29u);
    EXPECT_EQ(points.back().X, 980);
    EXPECT_NEAR(points.back().Y, YOf(54, 56), 1);
}

} // namespace
