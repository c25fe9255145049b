// Plot engine: the time scale, the choice of time steps and the time axis with its labels.
#include "plot/Winplot.h"

#include "platform/DateFormat.h"

#include <cmath>

namespace {

constexpr double HalfSecond = OneSecond / 2;
constexpr double MaxTimeTicks = 100000;

struct TStepRow {
    double spanAbove, coarse, fine;
};

// Coarse and fine steps by the length of the interval, first row that fits. The rows from
// one minute down are this program's own choice: whole seconds, then parts of a second.
constexpr TStepRow StepTable[] = {
    {5, 1, 2 * OneHour},
    {2, 12 * OneHour, OneHour},
    {1, 6 * OneHour, 30 * OneMinute},
    {12 * OneHour, 3 * OneHour, 15 * OneMinute},
    {6 * OneHour, OneHour, 5 * OneMinute},
    {3 * OneHour, 30 * OneMinute, 2 * OneMinute},
    {OneHour, 15 * OneMinute, OneMinute},
    {30 * OneMinute, 5 * OneMinute, 30 * OneSecond},
    {15 * OneMinute, 2 * OneMinute, 15 * OneSecond},
    {5 * OneMinute, OneMinute, 5 * OneSecond},
    {2 * OneMinute, 30 * OneSecond, 2 * OneSecond},
    {OneMinute, 15 * OneSecond, OneSecond},
    {30 * OneSecond, 10 * OneSecond, 2 * OneSecond},
    {10 * OneSecond, 5 * OneSecond, OneSecond},
    {5 * OneSecond, 2 * OneSecond, OneSecond / 2},
    {2 * OneSecond, OneSecond, OneSecond / 5},
    {0, OneSecond / 2, OneSecond / 10},
};

// Steps are compared with a little room, since they are sums of binary fractions.
bool AtLeast(double step, double limit) {
    return step >= limit * (1 - 1e-9);
}

// The date-time rounded to the millisecond, so that a tick a hair before a full hour is
// labelled with that hour.
TDateTime ToMilliseconds(TDateTime dt) {
    return std::round(dt * MSecsPerDay) / MSecsPerDay;
}

} // namespace

void TPlot::DefTimeScale(TDateTime TAnf, TDateTime TEnd) {
    if (!(TEnd > TAnf)) TEnd = TAnf + OneHour;
    Tsc.lin = Tsc.hor = true;
    Tsc.scfak = (UserField.Right - UserField.Left) / (TEnd - TAnf);
    Tsc.scoff = UserField.Left - TAnf * Tsc.scfak;
    Tsc.scanf = TAnf;
    Tsc.scend = TEnd;
}

void TPlot::TimeGrid(TDateTime Anf, TDateTime Ende, TDateTime& AGrob, double& Zwg, TDateTime& AFein,
                     double& Zwf, int& IFein) {
    double span = Ende - Anf + HalfSecond;
    if (span < 0) span = 1;
    if (span > 10) {
        const double p = std::pow(10.0, std::floor(std::log10(span) - 0.05));
        const double q = span / p;
        const double factor = q <= 2.1 ? 0.5 : q <= 5.1 ? 1 : 2;
        Zwg = std::max(1.0, std::round(factor * p));
        Zwf = span <= 20 ? 6 * OneHour : span <= 50 ? 12 * OneHour : Zwg / 10;
    } else {
        for (const TStepRow& row : StepTable) {
            Zwg = row.coarse;
            Zwf = row.fine;
            if (span > row.spanAbove) break;
        }
    }
    AGrob = std::floor((Anf - HalfSecond) / Zwg + 1) * Zwg;
    const double kf = std::floor((Anf - HalfSecond) / Zwf + 1);
    AFein = kf * Zwf;
    double nf = std::floor(Ende / Zwf - 0.1) - kf;
    // Times that are not numbers or lie beyond the calendar leave no ticks to count.
    if (!std::isfinite(nf) || !std::isfinite(AFein) || std::fabs(nf) > MaxTimeTicks) nf = 0;
    IFein = int(std::fabs(nf));
    Zwf = nf > 0 ? Zwf : nf < 0 ? -Zwf : 0;
}

double TPlot::EdgeLabelCentre(double X, const QString& text) const {
    // A centred label that would run past the right edge of the field ends at the edge; one
    // past the left edge starts there, where clamping puts it anyway.
    const double w = GetTextWidth(text) / 2;
    const double edge = PlotField.Right - PlotField.Left;
    if (X + w > edge) return edge - w;
    return X - w < 0 ? w : X;
}

void TPlot::PlotEdgeLabel(double X, double Y, const QString& text, int Align, TColor Farbe) {
    PlotColStr(EdgeLabelCentre(X, text), Y, text, false, Align, Farbe);
}

namespace {

// The text of a time label for coarse steps below one day; empty for a day step or more.
QString TimeLabel(TDateTime DT, double Zwg) {
    if (AtLeast(Zwg, 1)) return {};
    QString pattern;
    if (AtLeast(Zwg, OneHour))
        pattern = QStringLiteral("hh:00");
    else if (!AtLeast(Zwg, 15 * OneSecond)) // only the short spans below one minute
        pattern = QStringLiteral("hh:nn:ss");
    else
        pattern = QStringLiteral("hh:nn");
    return FormatDateTime(pattern, ToMilliseconds(DT));
}

} // namespace

bool TPlot::PlotTime(double X, double Y, TDateTime DT, double Zwg, int Align, TColor Farbe) {
    const QString text = TimeLabel(DT, Zwg);
    if (text.isEmpty()) return false;
    PlotEdgeLabel(X, Y, text, Align, Farbe);
    return true;
}

namespace {

QString DateLabel(TDateTime DT, bool Wd) {
    const QString pattern = Wd ? QStringLiteral("dd.mm.yy (ddd)") : QStringLiteral("dd.mm.yy");
    return FormatDateTime(pattern, ToMilliseconds(DT));
}

} // namespace

void TPlot::PlotDate(double X, double Y, TDateTime DT, bool Wd, int Align, TColor Farbe) {
    PlotEdgeLabel(X, Y, DateLabel(DT, Wd), Align, Farbe);
}

void TPlot::TimeAxis(double Pos, TAxisStyles AxStyle, TColor Farbe, double& Grid) {
    const TColor oldPen = PenColor();
    const double oldHeight = TextHgt;
    SetPenColor(Farbe);
    SetTextHeight(AxisProperties.TSz);
    const TAxis& ax = AxisProperties;

    TDateTime AGrob, AFein;
    double Zwg, Zwf;
    int IFein;
    TimeGrid(Tsc.scanf, Tsc.scend, AGrob, Zwg, AFein, Zwf, IFein);
    Grid = Zwg;
    // Whether the fine position t is the next coarse tick.
    auto isCoarse = [&](double t) {
        return Zwf != 0 ? std::fabs((t - AGrob) / Zwf) <= 0.5 : std::fabs(t - AGrob) < HalfSecond;
    };

    // A time scale that is not a number or reaches beyond the calendar gets its axis line only.
    const bool ticks = IsValidDateTime(Tsc.scanf) && IsValidDateTime(Tsc.scend) &&
                       std::isfinite(AFein) && std::isfinite(AGrob) && std::isfinite(Tsc.scfak) &&
                       std::isfinite(Tsc.scoff) && std::isfinite(Pos);
    if (!ticks) IFein = -1;
    // Each row of labels keeps the right end of its last label: a label that would come
    // closer to it than half a text height gives way, at the right edge too.
    struct TLabelRow {
        TPlot& plot;
        TColor color;
        double end = -HUGE_VAL;
        void Place(double x, double y, const QString& text) {
            const double half = plot.GetTextWidth(text) / 2;
            const double centre = plot.EdgeLabelCentre(x, text);
            if (centre - half < end + plot.AxisProperties.TSz / 2) return;
            plot.PlotColStr(centre, y, text, false, 6, color);
            end = centre + half;
        }
    };
    TLabelRow timeRow{*this, Farbe}, dateRow{*this, Farbe};
    bool first = true;
    for (int i = 0; i <= IFein; ++i) {
        const double t = i * Zwf + AFein;
        if (!isCoarse(t)) continue;
        const double x = TimeScale(t);
        if (AxStyle.Contains(asGrid)) {
            CPlot(x, UserField.Top, 3, 0);
            CPlot(x, UserField.Bottom, 2, 0);
        }
        CPlot(x, Pos - ax.XG, 3, 0);
        CPlot(x, Pos + ax.XG, 2, 0);
        double y = Pos - ax.Abst;
        const QString time = TimeLabel(AGrob, Zwg);
        if (!time.isEmpty()) {
            timeRow.Place(x, y, time);
            y -= 1.2 * ax.TSz;
        }
        // Midnight: the nearest whole day is less than a second away.
        const bool midnight = std::fabs(AGrob - std::round(AGrob)) < OneSecond;
        if (first || midnight) {
            const QString date = DateLabel(AGrob, AxStyle.Contains(asWeekday));
            // The first tick's date gives way when it would run into the next midnight's.
            const TDateTime next = std::floor(AGrob) + 1;
            const bool crowded = !midnight && next <= Tsc.scend + HalfSecond &&
                                 TimeScale(next) - x < GetTextWidth(date) + ax.TSz;
            if (!crowded) dateRow.Place(x, y, date);
            first = false;
        }
        AGrob += Zwg;
    }

    // Fine ticks and the axis line, from right to left.
    CPlot(UserField.Right, Pos, 3, 0);
    AGrob -= Zwg;
    for (int i = IFein; i >= 0; --i) {
        const double t = i * Zwf + AFein;
        if (isCoarse(t)) {
            AGrob -= Zwg;
            continue;
        }
        const double x = TimeScale(t);
        CPlot(x, Pos, 2, 0);
        CPlot(x, Pos - ax.XF, 2, 0);
        CPlot(x, Pos + ax.XF, 2, 0);
        CPlot(x, Pos, 2, 0);
    }
    CPlot(UserField.Left, Pos, 2, 0);

    SetPenColor(oldPen);
    SetTextHeight(oldHeight);
}
