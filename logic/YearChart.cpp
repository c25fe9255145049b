// The year page's bar chart, its hover texts and its pages and files.
#include "logic/YearChart.h"

#include "logic/Costs.h"

#include "check/core/CheckText.h"
#include "logic/Charts.h"
#include "logic/Navigation.h"
#include "logic/YearSummary.h"
#include "plot/Winplot.h"
#include "util/MonthNames.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

namespace {

// The bars' field on the 10 x 10 sheet.
constexpr double kLeft = 1.0, kRight = 9.8, kBottom = 1.3, kTop = 9.2;

// $00BBGGRR: the year's bars, lighter where the readings cover the period only in part; the
// year before in grey, the same way.
constexpr TColor kNow = 0xB4771F, kNowPart = 0xE8CFAE;
constexpr TColor kBefore = 0x8C8C8C, kBeforePart = 0xD4D4D4;
// kNoData serves the vertical text, the mark under the axis and its legend entry, so these stay
// one colour.
constexpr TColor kNoData = 0x808080, kSelected = 0xC8F4FF;

// Coverage is worked out in tenths rounded down, so it reaches 100 only when nothing is missing;
// 99.9 already counts as partial.
bool Partial(const TSpanFigure& f) {
    return f.HasData && f.Coverage < 100.0;
}

// The upper end of the value scale: the largest total drawn plus 8 % of headroom, so 250 gives
// 270. The year before counts only when its bars are shown. Without a positive total it is 1, so
// that the scale never has zero height.
double Top(const TYearChartArgs& a) {
    double top = 0;
    for (const TPeriodFigure& p : a.Figures->Periods) {
        if (p.Figure.HasData) top = std::max(top, p.Figure.Total);
        if (a.Previous && p.HasPrevious && p.Previous.HasData)
            top = std::max(top, p.Previous.Total);
    }
    return top > 0 ? top * 1.08 : 1.0;
}

// Needs user scale 5 to be defined, as it turns the total into a height on the sheet through it. A
// negative total is raised to 0 and then, like a total of 0, draws nothing.
void Bar(TPlot& plot, double x1, double x2, const TSpanFigure& f, TColor full, TColor part) {
    if (!f.HasData) return;
    const double y0 = plot.UserScale(5, 0), y1 = plot.UserScale(5, std::max(0.0, f.Total));
    if (y1 <= y0) return;
    if (!Partial(f)) {
        plot.PlotRect(x1, y0, x2, y1, full);
        return;
    }
    plot.PlotRect(x1, y0, x2, y1, part);
    // A thin edge in the full colour tells the lighter bar from the year before's.
    const double edge = std::min(0.02, (x2 - x1) / 6);
    // The edge lies inside the bar, so the bar's height still shows the total. Its thickness is at
    // most a sixth of the bar's width, which keeps it thin on narrow bars.
    plot.PlotRect(x1, y1 - edge, x2, y1, full);
}

QString ShortMonth(int m) {
    return GermanMonthNames().at(m - 1).left(3);
}

// Labels under the bars: month names, every n-th week number, or the months over the days.
void XLabels(TPlot& plot, const TYearFigures& y, double slot) {
    const int n = int(y.Periods.size());
    const double below = kBottom - 0.12;
    if (y.By == ybMonth) {
        // All or none: one full name wider than 95 % of its slot shortens all twelve, so that the
        // row looks even.
        bool full = true;
        for (int m = 1; m <= 12; ++m)
            full = full && plot.GetTextWidth(GermanMonthNames().at(m - 1)) < slot * 0.95;
        for (int i = 0; i < n; ++i) {
            const int m = y.Periods[size_t(i)].Number;
            plot.PlotStr(kLeft + (i + 0.5) * slot, below,
                         full ? GermanMonthNames().at(m - 1) : ShortMonth(m), false, 6, 0);
        }
        return;
    }
    if (y.By == ybWeek) {
        // The room a label needs: a two-digit number plus 60 % as spacing. The first step whose
        // slots together are that wide is taken, and 13 even if it is too narrow. With 52 weeks a
        // slot is about 0.17, so a need of 0.4 gives step 4.
        const double w = plot.GetTextWidth(QStringLiteral("53")) * 1.6;
        int step = 1;
        for (int s : {1, 2, 4, 5, 10, 13})
            if (w <= slot * s || s == 13) {
                step = s;
                break;
            }
        for (int i = 0; i < n; ++i) {
            const int wk = y.Periods[size_t(i)].Number;
            // Week 1 is labelled whatever the step, then the multiples: step 4 gives 1, 4, 8 and
            // so on.
            if (wk != 1 && wk % step != 0) continue;
            plot.PlotStr(kLeft + (i + 0.5) * slot, below, QString::number(wk), false, 6, 0);
        }
        return;
    }
    // Days: a tick at each first of the month, its name in the middle of its days.
    int first = 0;
    // Runs one past the last day, so that i == n closes the last month. A name is drawn when the
    // next month begins: at i = 31 January covers days 0 to 30 and is centred at 15.5 slots. The
    // first period must therefore be the first of a month.
    for (int i = 0; i <= n; ++i) {
        if (i < n && DayOf(y.Periods[size_t(i)].From) != 1) continue;
        if (i > first || i == n) {
            const int m = MonthOf(y.Periods[size_t(first)].From);
            const double width = (i - first) * slot;
            const QString name = plot.GetTextWidth(GermanMonthNames().at(m - 1)) < width * 0.95
                                     ? GermanMonthNames().at(m - 1)
                                     : ShortMonth(m);
            // Even the short name is left out when it is clearly wider than its month; the ticks
            // remain.
            if (plot.GetTextWidth(name) < width * 1.05)
                plot.PlotStr(kLeft + (first + i) / 2.0 * slot, below, name, false, 6, 0);
        }
        if (i < n) {
            plot.CPlot(kLeft + i * slot, kBottom, 3, 0);
            plot.CPlot(kLeft + i * slot, kBottom - 0.1, 2, 0);
        }
        first = i;
    }
}

// A period without readings: "keine Daten" upwards where it fits, else a grey mark under the
// axis.
// Returns whether it drew the mark.
bool NoData(TPlot& plot, double x1, double x2) {
    const double h = plot.GetTextHeight();
    // Upright text takes its height as width. At height 0.3 it needs 0.33: a month's slot less its
    // gaps is about 0.56 and takes the text, but beside the year before only 0.28 is left and the
    // mark is drawn.
    if (x2 - x1 >= h * 1.1) {
        plot.SetTextDir(90);
        plot.SetTransparent(true);
        plot.PlotColStr((x1 + x2) / 2, kBottom + 0.1, QStringLiteral("keine Daten"), false, 2,
                        kNoData);
        // Transparency and direction belong to the plot and would carry over to whatever is drawn
        // next.
        plot.SetTransparent(false);
        plot.SetTextDir(0);
        return false;
    }
    plot.PlotRect(x1, kBottom - 0.09, x2, kBottom - 0.02, kNoData);
    return true;
}

void Legend(TPlot& plot, const TYearChartArgs& a, bool marks) {
    const TYearFigures& y = *a.Figures;
    double x = kLeft + 0.1;
    const double yy = kTop + 0.25, box = 0.18;
    // Each entry moves x on by its box, its text and a space, so the order of the calls is the
    // order on the sheet. The text height must be set before, as the widths are measured with it.
    const auto entry = [&](TColor c, const QString& text) {
        plot.PlotRect(x, yy, x + box, yy + box, c);
        plot.PlotStr(x + box * 1.6, yy + box / 2, text, false, 2, 0);
        x += box * 1.6 + plot.GetTextWidth(text) + 0.35;
    };
    entry(kNow, QString::number(y.Year));
    if (a.Previous) entry(kBefore, QString::number(y.Year - 1));
    entry(kNowPart, QStringLiteral("heller: nur zum Teil erfasst"));
    if (marks) entry(kNoData, QStringLiteral("grau unter der Achse: keine Daten"));
}

} // namespace

void PlotYearChart(TPlot& plot, const TYearChartArgs& a) {
    const TYearFigures& y = *a.Figures;
    const int n = int(y.Periods.size());
    plot.StartPlot(true, 15);
    plot.DefUserField(1, kLeft, kRight, kBottom, kTop);
    plot.DefUserScale(5, {stLin, stVert}, 0, Top(a));
    plot.SetTextHeight(0.3);
    // The slot is the width of one period, shared by bars, labels and selection; the 1 only avoids
    // a division by zero.
    const double slot = n > 0 ? (kRight - kLeft) / n : 1;
    // Drawn before the bars, which would otherwise be covered by it. An index outside the periods,
    // such as -1, selects nothing.
    if (a.Selected >= 0 && a.Selected < n)
        plot.PlotRect(kLeft + a.Selected * slot, kBottom, kLeft + (a.Selected + 1) * slot, kTop,
                      kSelected);
    // Set once a period gets the grey mark instead of the text; only then does the legend explain
    // it. This is why the legend comes after the bars.
    bool marks = false;
    for (int i = 0; i < n; ++i) {
        const TPeriodFigure& p = y.Periods[size_t(i)];
        // The gap is left on both sides of a slot. With more than 100 periods, the days of a year,
        // a slot is only about 0.024 wide and the bars touch.
        const double x = kLeft + i * slot, gap = slot * (n > 100 ? 0.0 : 0.12);
        if (a.Previous) {
            // The slot is halved: the year before on the left, this year on the right, meeting in
            // the middle without a gap.
            const double mid = x + slot / 2;
            if (p.HasPrevious) Bar(plot, x + gap, mid, p.Previous, kBefore, kBeforePart);
            Bar(plot, mid, x + slot - gap, p.Figure, kNow, kNowPart);
        } else {
            Bar(plot, x + gap, x + slot - gap, p.Figure, kNow, kNowPart);
        }
        // Beside the year before's bar, in the place of the missing one.
        if (!p.Figure.HasData)
            marks |= NoData(plot, a.Previous ? x + slot / 2 : x + gap, x + slot - gap);
    }
    plot.SetColor(0);
    plot.SetLineStyle(0);
    plot.CPlot(kLeft, kBottom, 3, 0);
    plot.CPlot(kRight, kBottom, 2, 0);
    plot.Axis(5, kLeft, plot.GetGrid(5), 2, {asGrid, asLeft}, 0);
    plot.SetTextHeight(0.28);
    XLabels(plot, y, slot);
    Legend(plot, a, marks);
    plot.SetTextHeight(0.3);
    plot.SetTextDir(90);
    plot.PlotStr(0.25, (kBottom + kTop) / 2,
                 y.Euro ? QStringLiteral("Kosten / €") : ConsumptionChartTitle(y.Mode), false, 5,
                 0);
    plot.SetTextDir(0);
    plot.EndPlot();
}

// Turns the fraction back into the 10 wide sheet, so the chart must fill the whole width. With 12
// periods, x = 0.5 is 5.0 on the sheet and (5.0 - 1.0) / 8.8 * 12 = 5.45, index 5, June. The min
// keeps rounding at the right edge within the last period.
int YearChartPeriodAt(double x, int periods) {
    const double u = x * 10;
    if (periods <= 0 || u < kLeft || u >= kRight) return -1;
    return std::min(periods - 1, int((u - kLeft) / (kRight - kLeft) * periods));
}

// The reverse of YearChartPeriodAt: index 5 of 12 gives about 0.503, which leads back to index 5.
double YearChartPeriodCentre(int i, int periods) {
    return (kLeft + (i + 0.5) * (kRight - kLeft) / std::max(1, periods)) / 10;
}

QString YearPeriodTip(const TYearFigures& y, int i, bool previous) {
    // The -1 of YearChartPeriodAt can be passed straight in and gives an empty text.
    if (i < 0 || i >= int(y.Periods.size())) return {};
    const TPeriodFigure& p = y.Periods[size_t(i)];
    const auto figure = [&](const TSpanFigure& f) {
        if (!f.HasData) return QStringLiteral("keine Daten");
        QString s = y.Euro ? EuroText(f.Total, FormatSettings()) : YearAmountText(f.Total, y.Mode);
        s += QStringLiteral(", erfasst zu %1").arg(CoverageText(f.Coverage));
        return s;
    };
    QString tip = PeriodName(p, y.By) + QStringLiteral(": ") + figure(p.Figure);
    if (previous) {
        tip += QStringLiteral("\nVorjahr: ");
        tip += p.HasPrevious ? figure(p.Previous) : QStringLiteral("kein gleicher Zeitraum");
        // The change needs readings in both periods and a total above 0 in the year before, else
        // ChangePercent refuses: 120 after 100 gives 20.
        double percent = 0;
        if (p.HasPrevious && p.Figure.HasData && p.Previous.HasData &&
            ChangePercent(p.Figure.Total, p.Previous.Total, percent))
            tip += QStringLiteral("\nVeränderung: ") + PercentChangeText(percent);
    }
    return tip;
}

namespace {

QString Heading(const TYearFigures& y) {
    const QString by = y.By == ybMonth  ? QStringLiteral("Monate")
                       : y.By == ybWeek ? QStringLiteral("Kalenderwochen")
                                        : QStringLiteral("Tage");
    return QStringLiteral("Sensor %1 (%2): Jahr %3, %4")
        .arg(y.Sensor)
        .arg(MeterKindName(y.Mode))
        .arg(y.Year)
        .arg(by);
}

} // namespace

TChartSheet YearChartSheet(const TYearChartArgs& args) {
    TChartSheet sheet;
    // The lambda copies args, but Figures in it is only a pointer: the figures must outlive every
    // drawing of the sheet.
    sheet.Draw = [args](TPlot& plot) { PlotYearChart(plot, args); };
    sheet.Heading = Heading(*args.Figures);
    sheet.Lines = YearTotalLines(*args.Figures);
    return sheet;
}

// This and the three functions below only hand on the sheet, so a change to YearChartSheet reaches
// all of them.
void PaintYearChart(QPainter& painter, QSize size, const TYearChartArgs& args) {
    PaintChartSheet(painter, size, YearChartSheet(args));
}

void PaintYearChartPage(QPainter& painter, QSize size, const TYearChartArgs& args) {
    PaintChartSheetPage(painter, size, YearChartSheet(args));
}

QImage RenderYearChartImage(QSize size, const TYearChartArgs& args) {
    return RenderChartSheetImage(size, YearChartSheet(args));
}

TStatus SaveYearChartFile(const QString& fileName, QSize size, const TYearChartArgs& args) {
    return SaveChartSheetFile(fileName, size, YearChartSheet(args));
}
