// The day profile and the heat map of the year page, their hover texts and their sheets.
#include "logic/ProfileChart.h"

#include "logic/Navigation.h"
#include "platform/DateFormat.h"
#include "platform/FloatFormat.h"
#include "util/MonthNames.h"

#include <algorithm>
#include <cmath>

namespace {

// The profile's field on the 10 x 10 sheet; the heat map leaves room for its legend.
constexpr double kLeft = 1.0, kRight = 9.8, kBottom = 1.3, kTop = 9.2;
// The colour bar stands to the right of the map's field, between kBarLeft and kBarRight.
constexpr double kMapRight = 8.5, kBarLeft = 8.75, kBarRight = 9.05;

// $00BBGGRR.
constexpr TColor kGrid = 0xDDDDDD, kBase = 0xB4771F, kNoData = 0x808080;

QString AmountText(double v, TDisplayMode mode) {
    return FloatToStrF(v, ffFixed, 15, 2) + QLatin1Char(' ') + ProfileUnit(mode);
}

QString HourText(int minutes) {
    // Minutes are not wrapped at midnight: 95 gives 01:35, and 1440 gives 24:00 as the end of the
    // last quarter hour or row.
    return QStringLiteral("%1:%2")
        .arg(minutes / 60, 2, 10, QLatin1Char('0'))
        .arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

QString DaysName(TProfileDays d) {
    return d == pdWork      ? QStringLiteral("Werktage (Mo–Fr)")
           : d == pdWeekend ? QStringLiteral("Wochenende (Sa, So)")
                            : QStringLiteral("Alle Tage");
}

QString Heading(int sensor, TDisplayMode mode, const QString& what, TDateTime from, TDateTime to) {
    return QStringLiteral("Sensor %1 (%2): %3, %4")
        .arg(sensor)
        .arg(MeterKindName(mode), what, ProfileSpanName(from, to));
}

void NoDataText(TPlot& plot, double left, double right) {
    plot.SetTextHeight(0.4);
    plot.PlotColStr((left + right) / 2, (kBottom + kTop) / 2, QStringLiteral("keine Daten"), false,
                    5, kNoData);
}

// Times of day up the left edge of a field: a tick every hour, labelled every three, 00:00 at
// y0 and 24:00 at y24.
void TimeOfDayLabels(TPlot& plot, double x, double y0, double y24, bool horizontal) {
    plot.SetColor(0);
    for (int h = 0; h <= 24; ++h) {
        // Passing a y0 above y24 makes the time run downwards. From 9.2 to 1.3, 06:00 lies at 9.2
        // - 7.9 * 6 / 24 = 7.225. When horizontal, t is the position across and x the height of
        // the axis.
        const double t = y0 + (y24 - y0) * h / 24.0, len = h % 3 == 0 ? 0.1 : 0.05;
        if (horizontal) {
            plot.CPlot(t, x, 3, 0);
            plot.CPlot(t, x - len, 2, 0);
            if (h % 3 == 0) plot.PlotStr(t, x - 0.12, HourText(h * 60), false, 6, 0);
        } else {
            plot.CPlot(x, t, 3, 0);
            plot.CPlot(x - len, t, 2, 0);
            if (h % 3 == 0) plot.PlotStr(x - 0.12, t, HourText(h * 60), false, 8, 0);
        }
    }
}

double ProfileTop(const TDayProfile& p) {
    double top = 0;
    // Takes in the profiles of all kinds of days, not just the chosen one, so the scale stays the
    // same when the choice changes.
    for (const TQuarterProfile& q : p.Profiles)
        for (double v : q)
            if (std::isfinite(v)) top = std::max(top, v);
    // Leaves 8 % of room above the curve, so a top of 5 gives 5.4. Without a positive value the
    // scale ends at 1, as it must not have zero height.
    return top > 0 ? top * 1.08 : 1.0;
}

} // namespace

QString ProfileSpanName(TDateTime from, TDateTime to) {
    // A month has at most 31 days, so any span over 32 is named as the year of its start.
    if (to - from > 32) return QStringLiteral("Jahr %1").arg(YearOf(from));
    return QStringLiteral("%1 %2").arg(GermanMonthNames().at(MonthOf(from) - 1)).arg(YearOf(from));
}

void PlotDayProfile(TPlot& plot, const TProfileChartArgs& a) {
    const TDayProfile& p = *a.Profile;
    plot.StartPlot(true, 15);
    plot.DefUserField(1, kLeft, kRight, kBottom, kTop);
    plot.DefUserScale(4, {stLin, stHor}, 0, 24);
    plot.DefUserScale(5, {stLin, stVert}, 0, ProfileTop(p));
    plot.SetTextHeight(0.3);
    // Every third hour a light line across, so that a time reads off the curve.
    plot.SetPenColor(kGrid);
    for (int h = 3; h < 24; h += 3) {
        plot.CPlot(plot.UserScale(4, h), kBottom, 3, 0);
        plot.CPlot(plot.UserScale(4, h), kTop, 2, 0);
    }
    plot.SetColor(0);
    plot.SetLineStyle(0);
    plot.CPlot(kLeft, kBottom, 3, 0);
    plot.CPlot(kRight, kBottom, 2, 0);
    plot.Axis(5, kLeft, plot.GetGrid(5), 2, {asGrid, asLeft}, 0);
    plot.SetTextHeight(0.28);
    TimeOfDayLabels(plot, kBottom, kLeft, kRight, true);

    const TQuarterProfile& q = p.Of(a.Days);
    // Looks at the chosen kind of days only: a profile without weekend readings still gets its
    // axes and base load, with the no-data text in place of the curve.
    const bool any = std::any_of(q.begin(), q.end(), [](double v) { return std::isfinite(v); });
    if (std::isfinite(p.BaseLoad)) {
        plot.SetPenColor(kBase);
        plot.SetLineStyle(3);
        const double y = plot.UserScale(5, p.BaseLoad);
        plot.CPlot(kLeft, y, 3, 0);
        plot.CPlot(kRight, y, 2, 0);
        plot.SetLineStyle(0);
        plot.SetTransparent(true);
        plot.PlotColStr(kRight - 0.05, y + 0.05, QStringLiteral("Grundlast"), false, 9, kBase);
        plot.SetTransparent(false);
    }
    if (any) {
        plot.SetColor(4);
        plot.SetLineWidth(2);
        // Pen 3 moves without drawing and starts a new stroke; pen 2 draws on from the last point.
        int pen = 3;
        for (int i = 0; i < kQuartersPerDay; ++i) {
            const double v = q[size_t(i)];
            // A quarter hour without a mean breaks the curve, so that its neighbours are not
            // joined across the gap.
            if (!std::isfinite(v)) {
                pen = 3;
                continue;
            }
            const double y = plot.UserScale(5, v);
            if (a.Steps) {
                // Each mean is drawn level across its quarter hour, i = 30 from 7.5 to 7.75 hours.
                // As the next one starts with pen 2, the upright between two levels comes from
                // this same call.
                plot.CPlot(plot.UserScale(4, i / 4.0), y, pen, 0);
                plot.CPlot(plot.UserScale(4, (i + 1) / 4.0), y, 2, 0);
            } else {
                // The line passes through the middle of each quarter hour, i = 30 at 7.625 hours.
                plot.CPlot(plot.UserScale(4, (i + 0.5) / 4.0), y, pen, 0);
            }
            pen = 2;
        }
        plot.SetLineWidth(0);
    } else {
        NoDataText(plot, kLeft, kRight);
    }
    plot.SetColor(0);
    plot.SetTextHeight(0.28);
    plot.PlotStr(kLeft + 0.1, kTop + 0.34, DaysName(a.Days), false, 2, 0);
    plot.SetTextHeight(0.3);
    plot.SetTextDir(90);
    plot.PlotStr(0.25, (kBottom + kTop) / 2,
                 (p.Mode == dmStrom ? QStringLiteral("Mittlere Leistung / ")
                                    : QStringLiteral("Mittlerer Durchfluss / ")) +
                     ProfileUnit(p.Mode),
                 false, 5, 0);
    plot.SetTextDir(0);
    plot.EndPlot();
}

TChartSheet DayProfileSheet(const TProfileChartArgs& args) {
    const TDayProfile& p = *args.Profile;
    TChartSheet sheet;
    // The arguments are copied, but the copy still points to the caller's profile, which must
    // therefore outlive the sheet.
    sheet.Draw = [args](TPlot& plot) { PlotDayProfile(plot, args); };
    sheet.Heading = Heading(p.Sensor, p.Mode, QStringLiteral("Tagesprofil ") + DaysName(args.Days),
                            p.From, p.To);
    sheet.Lines << BaseLoadText(p);
    sheet.Lines << p.Errors;
    return sheet;
}

int DayProfileQuarterAt(double x) {
    // The drawing is 10 units wide, so fractions from 0.1 up to, but not including, 0.98 lie on
    // the curve's field.
    const double u = x * 10;
    if (u < kLeft || u >= kRight) return -1;
    // At x = 0.54, u is 5.4, half way across the field, which gives quarter 48, or 12:00. The
    // minimum guards against rounding up at the right edge.
    return std::min(kQuartersPerDay - 1, int((u - kLeft) / (kRight - kLeft) * kQuartersPerDay));
}

QString DayProfileTip(const TDayProfile& p, TProfileDays days, int q) {
    // Takes the -1 of DayProfileQuarterAt as well, and answers with an empty text.
    if (q < 0 || q >= kQuartersPerDay) return {};
    const double v = p.Of(days)[size_t(q)];
    return QStringLiteral("%1, %2–%3: %4")
        .arg(DaysName(days), HourText(q * 15), HourText(q * 15 + 15),
             std::isnan(v) ? QStringLiteral("keine Messwerte") : AmountText(v, p.Mode));
}

TColorScale HeatMapScale(const THeatMap& m) {
    TColorScale s;
    // Low leaves 0 only for a negative cell, and High is kept above Low so that the scale has a
    // width. Bottom -0.5 and top 3 give -0.5 to 3; a map of zeros gives 0 to 1.
    s.Low = std::isfinite(m.Bottom) && m.Bottom < 0 ? m.Bottom : 0;
    s.High = std::isfinite(m.Top) && m.Top > s.Low ? m.Top : s.Low + 1;
    return s;
}

namespace {

// Day numbers of a month under the grid (as many as fit), or the months of a year with a
// tick at each first.
void DayLabels(TPlot& plot, const THeatMap& m, double slot) {
    const double below = kBottom - 0.12;
    if (m.Days <= 31) {
        // The width of a two-digit label plus half as much again for the gap to the next.
        const double w = plot.GetTextWidth(QStringLiteral("30")) * 1.5;
        int step = 1;
        // Takes the smallest step whose days are wide enough for a label, with 10 as the last
        // resort. For 31 days a slot is about 0.24, so a needed width of 0.4 gives step 2.
        for (int s : {1, 2, 5, 10})
            if (w <= slot * s || s == 10) {
                step = s;
                break;
            }
        for (int d = 0; d < m.Days; ++d) {
            const int day = DayOf(m.From + d);
            // The first always; a step's label too close to it gives way.
            if (day != 1 && (day % step != 0 || day - 1 < step * 0.75)) continue;
            plot.PlotStr(kLeft + (d + 0.5) * slot, below, QString::number(day), false, 6, 0);
        }
        return;
    }
    int first = 0;
    // Runs one past the last day, so that the last month also gets its name and closing tick.
    for (int d = 0; d <= m.Days; ++d) {
        if (d < m.Days && DayOf(m.From + d) != 1) continue;
        // A month is named when the next one begins, since only then is its width known; at d = 0
        // there is just the tick.
        if (d > first) {
            const int month = MonthOf(m.From + first);
            const double width = (d - first) * slot;
            QString name = GermanMonthNames().at(month - 1);
            // A name too wide for its month is cut to three letters, and left out if even those do
            // not fit.
            if (plot.GetTextWidth(name) >= width * 0.95) name = name.left(3);
            if (plot.GetTextWidth(name) < width * 1.05)
                plot.PlotStr(kLeft + (first + d) / 2.0 * slot, below, name, false, 6, 0);
        }
        plot.CPlot(kLeft + d * slot, kBottom, 3, 0);
        plot.CPlot(kLeft + d * slot, kBottom - 0.1, 2, 0);
        first = d;
    }
}

} // namespace

void PlotHeatMap(TPlot& plot, const THeatMapArgs& a) {
    const THeatMap& m = *a.Map;
    plot.StartPlot(true, 15);
    plot.DefUserField(1, kLeft, kMapRight, kBottom, kTop);
    plot.SetTextHeight(0.28);
    const TColorScale scale = HeatMapScale(m);
    // A map without days gets a slot of 1 to avoid dividing by zero.
    const double slot = m.Days > 0 ? (kMapRight - kLeft) / m.Days : 1;
    // A top that is not finite marks a map without readings, as in HeatMapLines.
    const bool any = std::isfinite(m.Top);
    if (any && m.Rows > 0)
        plot.PlotCells(
            kLeft, kBottom, kMapRight, kTop, m.Days, m.Rows,
            [&m](int day, int row) { return m.Value(day, row); }, scale);
    else
        NoDataText(plot, kLeft, kMapRight);
    // The default of -1 means no frame, and a cell outside the current map gets none either.
    if (a.SelectedDay >= 0 && a.SelectedDay < m.Days && a.SelectedRow >= 0 &&
        a.SelectedRow < m.Rows) {
        const double rh = (kTop - kBottom) / m.Rows;
        const double x1 = kLeft + a.SelectedDay * slot, x2 = x1 + slot;
        // Rows count from the top, so row 0 hangs from kTop.
        const double y2 = kTop - a.SelectedRow * rh, y1 = y2 - rh;
        const double e = 0.03; // outside the cell, so that its colour stays visible
        // The white frame is drawn first and 0.02 further out, leaving a light edge around the
        // black one, so the selection shows against dark and light cells alike.
        for (const auto& [c, d] : {std::pair{0xFFFFFF, e + 0.02}, {0x000000, e}}) {
            plot.SetPenColor(TColor(c));
            plot.CPlot(x1 - d, y1 - d, 3, 0);
            plot.CPlot(x2 + d, y1 - d, 2, 0);
            plot.CPlot(x2 + d, y2 + d, 2, 0);
            plot.CPlot(x1 - d, y2 + d, 2, 0);
            plot.CPlot(x1 - d, y1 - d, 2, 0);
        }
    }
    // The border comes after the cells, so that they do not paint over it.
    plot.SetColor(0);
    plot.SetLineStyle(0);
    plot.CPlot(kLeft, kBottom, 3, 0);
    plot.CPlot(kMapRight, kBottom, 2, 0);
    plot.CPlot(kMapRight, kTop, 2, 0);
    plot.CPlot(kLeft, kTop, 2, 0);
    plot.CPlot(kLeft, kBottom, 2, 0);
    // Top and bottom are passed in reverse, which puts 00:00 at the top, where row 0 is.
    TimeOfDayLabels(plot, kLeft, kTop, kBottom, false);
    DayLabels(plot, m, slot);
    if (any) {
        // The bar uses the same scale as the cells, so its numbers hold for their colours.
        plot.DefUserScale(6, {stLin, stVert}, scale.Low, scale.High);
        plot.PlotColorBar(6, kBarLeft, kBarRight, scale, 0);
    }
    plot.SetTextHeight(0.28);
    plot.PlotStr((kBarLeft + kBarRight) / 2, kTop + 0.2, ProfileUnit(m.Mode), false, 4, 0);
    plot.PlotStr(kLeft + 0.1, kTop + 0.34,
                 QStringLiteral("leer: keine Messwerte; oberste Farbe: ab dem 99. Perzentil"),
                 false, 2, 0);
    plot.SetTextHeight(0.3);
    plot.SetTextDir(90);
    plot.PlotStr(0.25, (kBottom + kTop) / 2, QStringLiteral("Uhrzeit"), false, 5, 0);
    plot.SetTextDir(0);
    plot.EndPlot();
}

TChartSheet HeatMapSheet(const THeatMapArgs& args) {
    const THeatMap& m = *args.Map;
    TChartSheet sheet;
    // As with the day profile, only the pointer to the map is copied, so the map must live as long
    // as the sheet.
    sheet.Draw = [args](TPlot& plot) { PlotHeatMap(plot, args); };
    sheet.Heading = Heading(m.Sensor, m.Mode, QStringLiteral("Wärmebild"), m.From, m.To);
    sheet.Lines = HeatMapLines(m);
    return sheet;
}

bool HeatMapCellAt(const THeatMap& m, double x, double y, int& day, int& row) {
    // The point's y counts down from the top, the sheet's up from the bottom, hence 1 - y.
    const double u = x * 10, v = (1 - y) * 10;
    // The left and top edges belong to the grid, the right and bottom ones do not. On false, day
    // and row are left as they were.
    if (m.Days <= 0 || m.Rows <= 0 || u < kLeft || u >= kMapRight || v <= kBottom || v > kTop)
        return false;
    day = std::min(m.Days - 1, int((u - kLeft) / (kMapRight - kLeft) * m.Days));
    // With 24 rows, y = 0.3 gives v = 7 and 2.2 / 7.9 * 24 = 6.68, so row 6.
    row = std::min(m.Rows - 1, int((kTop - v) / (kTop - kBottom) * m.Rows));
    return true;
}

QPointF HeatMapCellCentre(const THeatMap& m, int day, int row) {
    // The reverse of HeatMapCellAt: with 30 days, day 0 has its middle at 1 + 0.5 * 0.25 = 1.125,
    // a fraction of 0.1125. The lower bound of 1 avoids dividing by zero for an empty map.
    const double u = kLeft + (day + 0.5) * (kMapRight - kLeft) / std::max(1, m.Days);
    const double v = kTop - (row + 0.5) * (kTop - kBottom) / std::max(1, m.Rows);
    return {u / 10, 1 - v / 10};
}

QString HeatMapCellTip(const THeatMap& m, int day, int row) {
    if (day < 0 || day >= m.Days || row < 0 || row >= m.Rows) return {};
    const TDateTime date = m.From + day;
    const QString when = QStringLiteral("%1, %2–%3")
                             .arg(FormatDateTime(QStringLiteral("ddd ddddd"), date),
                                  HourText(row * m.RowMinutes), HourText((row + 1) * m.RowMinutes));
    const double v = m.Value(day, row);
    return when + QStringLiteral(": ") +
           (std::isnan(v) ? QStringLiteral("keine Messwerte") : AmountText(v, m.Mode));
}

QStringList HeatMapLines(const THeatMap& m) {
    QStringList lines;
    // Without readings there is no scale to explain, but the map's errors are still listed.
    if (!std::isfinite(m.Top)) {
        lines << QStringLiteral("Keine Messwerte im Zeitraum.");
    } else {
        const TColorScale s = HeatMapScale(m);
        lines << QStringLiteral("Farbskala: %1 bis %2 (99. Perzentil der Felder), höhere Werte "
                                "in der obersten Farbe; leere Felder: keine Messwerte.")
                     .arg(FloatToStrF(s.Low, ffFixed, 15, 2), AmountText(s.High, m.Mode));
    }
    lines << m.Errors;
    return lines;
}
