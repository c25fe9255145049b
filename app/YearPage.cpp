// The page "Jahresübersicht": view selector, "Vorjahr", the bar chart and the year's figures.
#include "app/YearPage.h"

#include "controls/Named.h"
#include "logic/YearCosts.h"
#include "logic/YearSummary.h"
#include "platform/Canvas.h"
#include "plot/Winplot.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QRadioButton>
#include <QToolTip>
#include <QVBoxLayout>

// Shows a sensor's year as bars per month, week or day, as a day profile or as a heat map, and
// leads from a bar or cell to the time chart. Refresh fetches sensor, year, data path and tariffs
// from the host and turns them into the figures and the lines beneath the chart. The chart box
// holds no figures itself: it draws, finds what lies under the mouse and words its tips from the
// page's data. Clicks and keys go back to the page, which keeps the selection and hands a chosen
// period's span to the host.
TYearPage::TYearPage(TYearPageHost& host, QWidget* parent) : QWidget(parent), FHost(host) {
    setObjectName(QStringLiteral("tsJahr"));
    auto* vl = new QVBoxLayout(this);
    vl->setContentsMargins(4, 4, 4, 4);
    auto* bar = new QHBoxLayout;
    bar->addWidget(new QLabel(QStringLiteral("Ansicht:")));
    rbMonate = Named(new QRadioButton(QStringLiteral("Mo&nate")), "rbMonate");
    rbWochen = Named(new QRadioButton(QStringLiteral("Wo&chen")), "rbWochen");
    rbTage = Named(new QRadioButton(QStringLiteral("T&age")), "rbTage");
    rbMonate->setChecked(true);
    cbxVorjahr = Named(new QCheckBox(QStringLiteral("&Vorjahr")), "cbxVorjahr");
    cbxVorjahr->setToolTip(QStringLiteral("denselben Zeitraum des Vorjahres daneben zeigen"));
    rbProfil = Named(new QRadioButton(QStringLiteral("Tages&profil")), "rbProfil");
    rbWaerme = Named(new QRadioButton(QStringLiteral("Wä&rmebild")), "rbWaerme");
    // Once the layout is in place these buttons share the page as parent, and Qt lets only one
    // radio button of a parent be on, so checking one view clears the others.
    for (QWidget* w :
         std::initializer_list<QWidget*>{rbMonate, rbWochen, rbTage, rbProfil, rbWaerme})
        bar->addWidget(w);
    bar->addSpacing(16);
    bar->addWidget(cbxVorjahr);
    cbxKosten = Named(new QCheckBox(QStringLiteral("&Kosten")), "cbxKosten");
    cbxKosten->setToolTip(
        QStringLiteral("die Kosten nach den Tarifen statt des Verbrauchs zeigen"));
    bar->addWidget(cbxKosten);
    bar->addStretch(1);
    vl->addLayout(bar);
    BuildProfileControls(vl);
    pbJahr = Named(new TYearChartBox(*this, this), "pbJahr");
    vl->addWidget(pbJahr, 1);
    lblJahr = Named(new QLabel(this), "lblJahr");
    lblJahr->setTextInteractionFlags(Qt::TextSelectableByMouse);
    vl->addWidget(lblJahr);
    // Connected last, so that checking rbMonate above does not start a Refresh before pbJahr and
    // lblJahr exist.
    for (QRadioButton* rb : {rbMonate, rbWochen, rbTage, rbProfil, rbWaerme})
        connect(rb, &QRadioButton::toggled, this, [this](bool on) {
            // A change of view toggles two buttons, the old one off and the new one on; only the
            // second may refresh, or the year would be computed twice.
            if (!on) return;
            // The index counts periods of the view just left: 11 is December among months but a
            // day in January among days.
            FSelected = -1;
            Refresh();
        });
    connect(cbxVorjahr, &QCheckBox::toggled, this, [this] { Refresh(); });
    connect(cbxKosten, &QCheckBox::toggled, this, [this] { Refresh(); });
}

TYearPage::~TYearPage() = default;

// Falls back to months for the day profile and the heat map too; Refresh returns before asking in
// those views.
TYearBy TYearPage::By() const {
    return rbWochen->isChecked() ? ybWeek : rbTage->isChecked() ? ybDay : ybMonth;
}

TYearView TYearPage::View() const {
    return rbProfil->isChecked()   ? yvProfile
           : rbWaerme->isChecked() ? yvHeatMap
           : rbWochen->isChecked() ? yvWeeks
           : rbTage->isChecked()   ? yvDays
                                   : yvMonths;
}

void TYearPage::Refresh() {
    EnableControls();
    // Relies on the order of the view constants: the three bar views lie below yvProfile, the heat
    // map above it. FFigures keeps its old content here and is computed anew when a bar view is
    // chosen.
    if (View() >= yvProfile) {
        lblJahr->setText(RefreshProfile().join(QLatin1Char('\n')));
        pbJahr->update();
        return;
    }
    // The year before is always read: the lines beneath compare with it.
    FFigures = ComputeYearFigures(FCache, FHost.YearPageDataPath(), FHost.YearPageSensor(),
                                  FHost.YearPageYear(), By(), true);
    // A selection survives a change of year or sensor as long as its index still exists: with 52
    // periods, index 52 is dropped and 51 stays.
    if (FSelected >= int(FFigures.Periods.size())) FSelected = -1;
    QStringList lines = YearTotalLines(FFigures);
    const TTariffs* tariffs = FHost.YearPageTariffs();
    // The enabled state is what makes *tariffs below valid: EnableControls, run at the top,
    // enables the box only if the host has tariffs with periods for this sensor. A tick on a
    // disabled box is kept but has no effect.
    if (cbxKosten->isEnabled() && cbxKosten->isChecked()) {
        // Costs replace the consumption in FFigures itself, so chart, tips and error lines all
        // follow without knowing about the switch.
        FFigures = YearCostFigures(FFigures, *tariffs, FHost.YearPageDataPath());
        lines = YearCostLines(FFigures);
    }
    for (const QString& e : FFigures.Errors) lines << e;
    lblJahr->setText(lines.join(QLatin1Char('\n')));
    pbJahr->update();
}

TYearChartArgs TYearPage::ChartArgs() const {
    TYearChartArgs a;
    // Points into the page, so the arguments follow later refreshes and must not outlive it.
    a.Figures = &FFigures;
    a.Previous = cbxVorjahr->isChecked();
    a.Selected = FSelected;
    return a;
}

void TYearPage::EnableControls() {
    const bool bars = View() < yvProfile;
    const TTariffs* tariffs = FHost.YearPageTariffs();
    cbxVorjahr->setEnabled(bars);
    // The null test has to stand before PeriodsOf, which takes the tariffs by reference.
    cbxKosten->setEnabled(bars && tariffs && !PeriodsOf(*tariffs, FHost.YearPageSensor()).empty());
    pnlProfil->setVisible(!bars);
    cbKurve->setEnabled(View() == yvProfile);
    cbxStufen->setEnabled(View() == yvProfile);
}

// Out-of-range indexes land on the nearest end, which lets the arrow keys just add or subtract
// one: of 12 periods, 12 becomes 11 and -1 becomes 0. Without periods the upper bound would be
// below the lower, which std::clamp does not allow, hence the early return.
void TYearPage::SelectPeriod(int i) {
    const int n = int(FFigures.Periods.size());
    if (n == 0) return;
    FSelected = std::clamp(i, 0, n - 1);
    pbJahr->update();
}

void TYearPage::ShowPeriod(int i) {
    if (i < 0 || i >= int(FFigures.Periods.size())) return;
    const TPeriodFigure& p = FFigures.Periods[size_t(i)];
    FHost.ShowPeriodOnChart(p.From, p.To);
}

TYearChartBox::TYearChartBox(TYearPage& page, QWidget* parent)
    : QWidget(parent), FPage(page), FCanvas(std::make_unique<TCanvas>(this)),
      FPlot(std::make_unique<TPlot>(FCanvas.get())) {
    setFocusPolicy(Qt::StrongFocus);
    // Without tracking, Qt reports moves only while a button is held, and the tips would not
    // follow the mouse.
    setMouseTracking(true);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setMinimumSize(200, 120);
    FPlot->SetPlotField(FPoint(10, 10), FRect(0, 0, 0, 0));
}

TYearChartBox::~TYearChartBox() {
    // The plot draws on the canvas through a plain pointer, so it goes first, whatever the order
    // of the members.
    FPlot.reset();
}

int TYearChartBox::PeriodAt(QPoint pos) const {
    if (width() <= 0) return -1;
    // Takes the middle of the pixel as a fraction of the width: at 200 pixels, x 0 gives 0.0025
    // and x 199 gives 0.9975, so a point inside the box stays strictly between 0 and 1.
    return YearChartPeriodAt((pos.x() + 0.5) / width(), int(FPage.Figures().Periods.size()));
}

void TYearChartBox::paintEvent(QPaintEvent*) {
    // Bars need a year in the figures; until a Refresh has supplied one the box stays blank.
    if (FPage.View() < yvProfile && !FPage.Figures().Year) return;
    TCanvasPaintScope scope(*FCanvas);
    // Set at each paint, so the plot follows the box when it is resized.
    FPlot->SetScreenWindow(shNoMargin, {width(), height()});
    FPage.Draw(*FPlot);
}

bool TYearChartBox::CellAt(QPoint pos, int& day, int& row) const {
    if (FPage.View() != yvHeatMap || width() <= 0 || height() <= 0) return false;
    return HeatMapCellAt(FPage.HeatMap(), (pos.x() + 0.5) / width(), (pos.y() + 0.5) / height(),
                         day, row);
}

QString TYearChartBox::TipAt(QPoint pos) const {
    int day = 0, row = 0;
    if (FPage.View() == yvHeatMap)
        return CellAt(pos, day, row) ? HeatMapCellTip(FPage.HeatMap(), day, row) : QString();
    if (FPage.View() == yvProfile)
        return width() <= 0 ? QString()
                            : DayProfileTip(FPage.Profile(), FPage.ProfileDays(),
                                            DayProfileQuarterAt((pos.x() + 0.5) / width()));
    const int i = PeriodAt(pos);
    return i < 0 ? QString() : YearPeriodTip(FPage.Figures(), i, FPage.ChartArgs().Previous);
}

void TYearChartBox::mousePressEvent(QMouseEvent* event) {
    setFocus(Qt::MouseFocusReason);
    if (event->button() != Qt::LeftButton) return;
    if (FPage.View() >= yvProfile) {
        int day = 0, row = 0;
        // CellAt fails outside the heat map, so a click on the day profile ends here.
        if (!CellAt(event->position().toPoint(), day, row)) return;
        FPage.SelectCell(day, row);
        FPage.ShowCell(day, row);
        return;
    }
    const int i = PeriodAt(event->position().toPoint());
    if (i < 0) return;
    FPage.SelectPeriod(i);
    FPage.ShowPeriod(i);
}

void TYearChartBox::mouseMoveEvent(QMouseEvent* event) {
    const QString tip = TipAt(event->position().toPoint());
    if (tip.isEmpty()) {
        QToolTip::hideText();
        return;
    }
    QToolTip::showText(event->globalPosition().toPoint(), tip, this);
}

void TYearChartBox::hideEvent(QHideEvent* event) {
    // A period's or a cell's tip does not stay over "Zeitverlauf" once that shows it.
    QToolTip::hideText();
    QWidget::hideEvent(event);
}

bool TYearChartBox::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const QString tip = TipAt(help->pos());
        if (!tip.isEmpty()) QToolTip::showText(help->globalPos(), tip, this);
        // Handled even without a tip; otherwise Qt would offer the event to the parent widgets.
        return true;
    }
    return QWidget::event(event);
}

void TYearChartBox::keyPressEvent(QKeyEvent* event) {
    if (FPage.View() >= yvProfile) {
        // HeatMapKey is asked only in the heat map; in the day profile each key goes straight to
        // the base class.
        if (FPage.View() != yvHeatMap || !FPage.HeatMapKey(event->key())) {
            QWidget::keyPressEvent(event);
            return;
        }
        // Enter has shown the cell on "Zeitverlauf": no tip over that page.
        if (FPage.SelectedDay() >= 0 && isVisible()) {
            const QPointF c =
                HeatMapCellCentre(FPage.HeatMap(), FPage.SelectedDay(), FPage.SelectedRow());
            QToolTip::showText(
                mapToGlobal(QPoint(int(c.x() * width()), int(c.y() * height()))),
                HeatMapCellTip(FPage.HeatMap(), FPage.SelectedDay(), FPage.SelectedRow()), this);
        }
        event->accept();
        return;
    }
    const int n = int(FPage.Figures().Periods.size());
    const int s = FPage.Selected();
    switch (event->key()) {
    case Qt::Key_Left:
        // With nothing selected, Left starts at the last period and Right at the first. In an
        // empty year this passes -1, which SelectPeriod ignores.
        FPage.SelectPeriod(s < 0 ? n - 1 : s - 1);
        break;
    case Qt::Key_Right:
        FPage.SelectPeriod(s < 0 ? 0 : s + 1);
        break;
    case Qt::Key_Home:
        FPage.SelectPeriod(0);
        break;
    case Qt::Key_End:
        FPage.SelectPeriod(n - 1);
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (s >= 0) {
            FPage.ShowPeriod(s);
            break;
        }
        // Enter without a selection is left to the base class, which ignores it so that the parent
        // can use it.
        QWidget::keyPressEvent(event);
        return;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    // Asks the page again, since s is the selection from before the key and SelectPeriod may have
    // clamped the new one.
    if (FPage.Selected() >= 0 && isVisible()) {
        const double x = YearChartPeriodCentre(FPage.Selected(), n) * width();
        QToolTip::showText(
            mapToGlobal(QPoint(int(x), height() / 3)),
            YearPeriodTip(FPage.Figures(), FPage.Selected(), FPage.ChartArgs().Previous), this);
    }
    event->accept();
}
