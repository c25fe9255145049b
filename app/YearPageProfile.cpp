// The page "Jahresübersicht": the views "Tagesprofil" and "Wärmebild", their choices, the
// chosen cell, and what the print and the chart files take of every view.
#include "app/YearPage.h"

#include "controls/Named.h"
#include "util/MonthNames.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>

// Builds the row hidden. The combo boxes are filled and the check box is set before their signals
// are connected, so that this setup calls neither Refresh() nor pbJahr, which is null until the
// chart box exists.
void TYearPage::BuildProfileControls(QVBoxLayout* page) {
    pnlProfil = Named(new QWidget(this), "pnlProfil");
    auto* bar = new QHBoxLayout(pnlProfil);
    bar->setContentsMargins(0, 0, 0, 0);
    auto* span = new QLabel(QStringLiteral("&Zeitraum:"));
    cbZeitraum = Named(new QComboBox, "cbZeitraum");
    // "Jahr" has index 0, so the index of a month added after it is also its number: 3 is March.
    // Span() relies on this order.
    cbZeitraum->addItem(QStringLiteral("Jahr"));
    for (const QString& m : GermanMonthNames()) cbZeitraum->addItem(m);
    cbZeitraum->setToolTip(
        QStringLiteral("Tagesprofil und Wärmebild des Jahres oder eines Monats"));
    span->setBuddy(cbZeitraum);
    bar->addWidget(span);
    bar->addWidget(cbZeitraum);
    auto* curve = new QLabel(QStringLiteral("K&urve:"));
    cbKurve = Named(new QComboBox, "cbKurve");
    cbKurve->addItems(
        {QStringLiteral("Alle Tage"), QStringLiteral("Werktage"), QStringLiteral("Wochenende")});
    curve->setBuddy(cbKurve);
    bar->addWidget(curve);
    bar->addWidget(cbKurve);
    cbxStufen = Named(new QCheckBox(QStringLiteral("S&tufen")), "cbxStufen");
    cbxStufen->setToolTip(
        QStringLiteral("jede Viertelstunde als Stufe zeigen statt als Linie durch die Mittel"));
    cbxStufen->setChecked(true);
    bar->addWidget(cbxStufen);
    bar->addStretch(1);
    page->addWidget(pnlProfil);
    pnlProfil->hide();
    // Another period has other days, so the chosen cell is dropped before the figures are computed
    // anew.
    connect(cbZeitraum, &QComboBox::currentIndexChanged, this, [this] {
        FCellDay = FCellRow = -1;
        Refresh();
    });
    // The curve and the steps only change how FProfile is drawn. Draw() and Sheet() read both
    // controls each time, so a repaint is enough and nothing is computed again.
    connect(cbKurve, &QComboBox::currentIndexChanged, this, [this] { pbJahr->update(); });
    connect(cbxStufen, &QCheckBox::toggled, this, [this] { pbJahr->update(); });
}

TProfileSpan TYearPage::Span() const {
    // A combo box without a current item reports -1, which counts here as 0, the whole year.
    return {FHost.YearPageYear(), std::max(0, cbZeitraum->currentIndex())};
}

TProfileDays TYearPage::ProfileDays() const {
    const int i = cbKurve->currentIndex();
    // Index 0, and also -1 for no choice, falls through to all days.
    return i == 1 ? pdWork : i == 2 ? pdWeekend : pdAll;
}

// Computes only the figures of the view on display; the other member keeps its earlier values
// until its view is refreshed. Returns the lines for beneath the chart, for the profile with its
// errors at the end.
QStringList TYearPage::RefreshProfile() {
    const QString path = FHost.YearPageDataPath();
    const int sensor = FHost.YearPageSensor();
    if (View() == yvProfile) {
        FProfile = ComputeDayProfile(FCache, path, sensor, Span());
        return QStringList{BaseLoadText(FProfile)} + FProfile.Errors;
    }
    FHeat = ComputeHeatMap(FCache, path, sensor, Span());
    // The chosen cell survives a refresh as long as the new map still has it. Day index 30 is
    // dropped when the map shrinks to 28 days. Both parts are reset together, because HeatMapKey()
    // tests the day alone for "none".
    if (FCellDay >= FHeat.Days || FCellRow >= FHeat.Rows) FCellDay = FCellRow = -1;
    return HeatMapLines(FHeat);
}

TChartSheet TYearPage::Sheet() const {
    switch (View()) {
    case yvProfile:
        return DayProfileSheet({&FProfile, ProfileDays(), cbxStufen->isChecked()});
    case yvHeatMap:
        return HeatMapSheet({&FHeat, -1, -1}); // the chosen cell is a mark of the screen
    default:
        break;
    }
    return YearChartSheet(ChartArgs());
}

void TYearPage::Draw(TPlot& plot) const {
    switch (View()) {
    case yvProfile:
        PlotDayProfile(plot, {&FProfile, ProfileDays(), cbxStufen->isChecked()});
        return;
    case yvHeatMap:
        // Unlike Sheet(), this passes the chosen cell on, so it is marked in the drawing.
        PlotHeatMap(plot, {&FHeat, FCellDay, FCellRow});
        return;
    default:
        PlotYearChart(plot, ChartArgs());
    }
}

QString TYearPage::ViewFileSuffix() const {
    // For March the profile gives "-03-Tagesprofil", for the whole year just "-Tagesprofil". The
    // bar views return an empty suffix even while a month is selected in cbZeitraum.
    const QString span =
        Span().Month ? QStringLiteral("-%1").arg(Span().Month, 2, 10, QLatin1Char('0')) : QString();
    switch (View()) {
    case yvProfile:
        return span + QStringLiteral("-Tagesprofil");
    case yvHeatMap:
        return span + QStringLiteral("-Waermebild");
    default:
        return {};
    }
}

// Takes positions outside the map and moves them to the nearest edge, so HeatMapKey() can pass d -
// 1 or r + 1 unchecked. An empty map has no cell to choose, and leaving early also keeps
// std::clamp from getting an upper bound below its lower one.
void TYearPage::SelectCell(int day, int row) {
    if (FHeat.Days <= 0 || FHeat.Rows <= 0) return;
    FCellDay = std::clamp(day, 0, FHeat.Days - 1);
    FCellRow = std::clamp(row, 0, FHeat.Rows - 1);
    pbJahr->update();
}

void TYearPage::ShowCell(int day, int row) {
    if (day < 0 || day >= FHeat.Days || row < 0 || row >= FHeat.Rows) return;
    const TDateTime from = FHeat.CellStart(day, row);
    // TDateTime counts in days, so the period ends one day after the start of the cell's day: for
    // day 4 it ends at FHeat.From + 5.
    FHost.ShowPeriodOnChart(from, FHeat.From + day + 1);
}

// Without a chosen cell the first arrow enters from an edge: Left at the last day, Up at the last
// row of the first day, Right and Down at the first cell. At an edge the clamping in SelectCell()
// makes the key stay put, yet it still counts as handled.
bool TYearPage::HeatMapKey(int key) {
    const int d = FCellDay, r = FCellRow;
    const bool none = d < 0;
    switch (key) {
    case Qt::Key_Left:
        SelectCell(none ? FHeat.Days - 1 : d - 1, none ? 0 : r);
        return true;
    case Qt::Key_Right:
        SelectCell(none ? 0 : d + 1, none ? 0 : r);
        return true;
    case Qt::Key_Up:
        SelectCell(none ? 0 : d, none ? FHeat.Rows - 1 : r - 1);
        return true;
    case Qt::Key_Down:
        SelectCell(none ? 0 : d, none ? 0 : r + 1);
        return true;
    case Qt::Key_Home:
        SelectCell(0, none ? 0 : r);
        return true;
    case Qt::Key_End:
        SelectCell(FHeat.Days - 1, none ? 0 : r);
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // With nothing chosen, Enter is reported as not handled, which leaves it to the caller.
        if (none) return false;
        ShowCell(d, r);
        return true;
    default:
        return false;
    }
}
