// The year page in €: each month's cost is the table's month cost, the year the sum, the year
// before beside it; on the window, the toggle "Kosten".
#include "logic/YearCosts.h"
#include "app/YearPage.h"
#include "logic/Costs.h"
#include "store/MonthStore.h"
#include "tests/support/MainWindowFixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QTabWidget>

namespace {

// Writes months of artificial readings to files, then prices the year in two ways: directly
// through ComputeYearFigures and YearCostFigures, and through the check box on the year page.
// Month returns the rows it has just written, so MonthCost can price in memory what the year code
// reads from disk, and the two have to agree. Settings and month files are written before Start or
// StartShown, because the window takes its tariffs and range from them.
class YearCostsTest : public MainWindowTest {
protected:
    // Every 6 hours, 0.25 each, through the month of `first`.
    TDataArray Month(int year, int month) {
        const TDateTime first = EncodeDate(year, month, 1);
        TZArray r;
        // Four readings of 0.25 make 1 a day, so February 2024 comes to 29 and its cost can be
        // worked out by hand.
        for (int i = 0; i < DaysInMonth(first) * 4; ++i)
            r.push_back(Reading(first + i * 0.25, 1, 0.25f, 0, 360));
        WriteMonth(GetDataFileName(1, first), r);
        return testdata::Rows(r);
    }
};

// The second price begins inside March 2024, so that month is charged at two prices while February
// has one.
const char* const kTariffs = "[Tarife]\nStrom1=2023-01-01;0.30;12.00\n"
                             "Strom2=2024-03-16;0.40;15.00\n";

TEST_F(YearCostsTest, MonthsCostWhatTheTableShows) {
    WriteIni(QLatin1String(kTariffs));
    const TDataArray feb = Month(2024, 2), mar = Month(2024, 3), mar23 = Month(2023, 3);
    TfrmMain& w = Start();
    TMonthFigureCache cache;
    const TYearFigures y = ComputeYearFigures(cache, DataFolder(), 1, 2024, ybMonth, true);
    const TYearFigures c = YearCostFigures(y, w.Tariffs, DataFolder());
    ASSERT_EQ(c.Periods.size(), 12u);
    EXPECT_TRUE(c.Euro);
    EXPECT_TRUE(c.Priced);
    const double fcost = MonthCost(w.Tariffs, 1, feb, int(feb.size())).Total();
    const double mcost = MonthCost(w.Tariffs, 1, mar, int(mar.size())).Total();
    // The one sum worked out by hand, 29 * 0.30 + 12.00 = 20.70; the others rest on MonthCost.
    EXPECT_NEAR(fcost, 29 * 0.3 + 12, 1e-9);
    EXPECT_NEAR(c.Periods[1].Figure.Total, fcost, 1e-9);
    EXPECT_NEAR(c.Periods[2].Figure.Total, mcost, 1e-9);
    // January has no file but keeps its place among the twelve periods, so index 1 is February.
    EXPECT_FALSE(c.Periods[0].Figure.HasData);
    EXPECT_NEAR(c.Figure.Total, fcost + mcost, 1e-9);
    EXPECT_NEAR(c.Periods[2].Previous.Total,
                MonthCost(w.Tariffs, 1, mar23, int(mar23.size())).Total(), 1e-9);
    TFormatSettings german;
    german.DecimalSeparator = QLatin1Char(',');
    EXPECT_EQ(YearCostLines(c, german).first(),
              QStringLiteral("Kosten 2024: ") + EuroText(fcost + mcost, german));

    // Weeks and days add up to the same year.
    for (TYearBy by : {ybWeek, ybDay}) {
        // Weeks cut across the months, 26 February to 3 March for one, and the price changes on a
        // Saturday; the split must neither lose nor double anything.
        const TYearFigures cw = YearCostFigures(
            ComputeYearFigures(cache, DataFolder(), 1, 2024, by, true), w.Tariffs, DataFolder());
        EXPECT_NEAR(cw.Figure.Total, fcost + mcost, 1e-9) << YearByName(by).toStdString();
    }
}

TEST_F(YearCostsTest, ToggleOnThePage) {
    WriteIni(
        QStringLiteral("[Config]\nSensor=1\nFrom=10.03.2024 00:00:00\nTo=11.03.2024 00:00:00\n") +
        QLatin1String(kTariffs));
    const TDataArray mar = Month(2024, 3);
    TfrmMain& w = StartShown();
    w.PageControl->setCurrentWidget(w.tsJahr);
    QApplication::processEvents();
    ASSERT_TRUE(w.YearPage->cbxKosten->isEnabled());
    EXPECT_EQ(w.YearPage->cbxKosten->text(), QStringLiteral("&Kosten"));
    EXPECT_FALSE(w.YearPage->lblJahr->text().contains(QStringLiteral("€")));
    w.YearPage->cbxKosten->setChecked(true);
    TFormatSettings german;
    german.DecimalSeparator = QLatin1Char(',');
    EXPECT_TRUE(w.YearPage->lblJahr->text().startsWith(
        QStringLiteral("Kosten 2024: ") +
        EuroText(MonthCost(w.Tariffs, 1, mar, int(mar.size())).Total(), german)))
        << w.YearPage->lblJahr->text().toStdString();
    EXPECT_TRUE(w.YearPage->Figures().Euro);
    // Grabbing the chart makes it paint once while the page holds euro figures.
    w.YearPage->pbJahr->grab();
    w.YearPage->cbxKosten->setChecked(false);
    EXPECT_FALSE(w.YearPage->Figures().Euro);
}

} // namespace
