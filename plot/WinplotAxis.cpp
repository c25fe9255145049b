// Plot engine: numbered axes for linear and logarithmic user scales, and step proposals.
#include "plot/Winplot.h"

#include "platform/FormatSettings.h"
#include "util/NumberUtils.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

constexpr double MaxAxisTicks = 10000;

// One row of the logarithmic tick table: majors at 1 + k * A times a power of ten, each
// followed by J minor ticks B apart; the label rule says which k are labelled.
struct TLogBand {
    int lastK;
    double A;
    int splitK; // k below it uses the first J and B
    int J1;
    double B1;
    int J2;
    double B2;
    int labelAllBelow; // all k below it are labelled; above, those divisible by labelEvery
    int labelEvery;    // 0: none above
};

TLogBand LogBand(double ratio, int decades) {
    if (ratio <= 2) return {89, 0.1, 25, 3, 0.025, 1, 0.05, 25, 2};
    if (ratio <= 5) return {44, 0.2, 12, 3, 0.05, 1, 0.1, 12, 5};
    if (ratio <= 20) return {17, 0.5, 5, 4, 0.1, 1, 0.25, 5, 2};
    if (ratio <= 100 && decades == 2) return {8, 1, 5, 4, 0.2, 1, 0.5, 5, 0};
    if (ratio <= 100) return {8, 1, 5, 9, 0.1, 4, 0.2, 9, 1};
    if (ratio <= 500000) return {1, 4, 1, 7, 0.5, 4, 1, 2, 1};
    return {0, 9, 1, 9, 1, 9, 1, 1, 1};
}

} // namespace

void TPlot::SetAxisProp(int ADec, double ASize, double AThick, double ADist, double ACoLen,
                        double AFiLen) {
    AxisProperties.Digits = ADec;
    AxisProperties.TSz = ASize;
    AxisProperties.LnTh = AThick;
    AxisProperties.Abst = ADist;
    AxisProperties.XG = ACoLen;
    AxisProperties.XF = AFiLen;
}

void TPlot::Axis(int varNr, double Pos, double Grob, int Teil, TAxisStyles AxStyle,
                 std::uint16_t TPFarbe) {
    PlotColAxis(varNr, Pos, Grob, Teil, AxStyle, PaletteColor(TPFarbe));
}

// Line across the axis at t, of half length `half`.
void TPlot::AxisTick(int v, double Pos, double t, double half) {
    if (Xsc[v].hor) {
        CPlot(t, Pos - half, 3, 0);
        CPlot(t, Pos + half, 2, 0);
    } else {
        CPlot(Pos - half, t, 3, 0);
        CPlot(Pos + half, t, 2, 0);
    }
}

void TPlot::AxisGridLine(int v, double t) {
    if (Xsc[v].hor) {
        CPlot(t, UserField.Top, 3, 0);
        CPlot(t, UserField.Bottom, 2, 0);
    } else {
        CPlot(UserField.Left, t, 3, 0);
        CPlot(UserField.Right, t, 2, 0);
    }
}

void TPlot::AxisLabel(int v, double t, double value, int digits, TAxisStyles AxStyle, TColor Farbe,
                      double lx, double ly, int code) {
    // The decimal separator of the locale, as in every other number the program shows.
    const QChar sep = FormatSettings().DecimalSeparator;
    QString text;
    if (AxStyle.Contains(asPrefix))
        text = FloatToStrPrefix(digits, QString(), sep, value);
    else if (AxStyle.Contains(asFixed))
        text = FloatToStrDigits(digits, sep, value);
    else
        text = FloatToPlotStr(value, digits);
    const double x = Xsc[v].hor ? t : lx, y = Xsc[v].hor ? ly : t;
    PlotColStr(x, y, text, true, code, Farbe);
    // The label's cell as PlotColStr places it: its corners from the reference point.
    const double fx[] = {0, 0, 0, 0, 0.5, 0.5, 0.5, 1, 1, 1};
    const double fy[] = {0, 1, 0.55, 0.1, 1, 0.55, 0.1, 1, 0.55, 0.1};
    const double W = GetTextWidth(text), H = 0.9 * GetTextHeight();
    const double a = TextAngle * M_PI / 180, c = std::cos(a), s = std::sin(a);
    const int k = code % 10;
    const double x0 = x - fx[k] * W * c - fy[k] * H * s, y0 = y - fx[k] * W * s + fy[k] * H * c;
    TFRect& b = AxisLabelBounds;
    for (const auto& [dx, dy] :
         {std::pair{0.0, 0.0}, {W * c, W * s}, {H * s, -H * c}, {W * c + H * s, W * s - H * c}}) {
        b.Left = std::min(b.Left, x0 + dx);
        b.Right = std::max(b.Right, x0 + dx);
        b.Bottom = std::min(b.Bottom, y0 + dy);
        b.Top = std::max(b.Top, y0 + dy);
    }
}

void TPlot::PlotColAxis(int varNr, double Pos, double Grob, int Teil, TAxisStyles AxStyle,
                        TColor Farbe) {
    const int v = std::abs(varNr);
    if (!ValidScale(v)) return;
    const TUserScale& sc = Xsc[v];
    const TAxis& ax = AxisProperties;
    AxisLabelBounds = {HUGE_VAL, -HUGE_VAL, -HUGE_VAL, HUGE_VAL};

    const TColor oldColor = PenColor();
    const int oldWidth = PlotCanvas ? PlotCanvas->Pen.Width : 0;
    SetPenColor(Farbe);
    if (PlotCanvas) PlotCanvas->Pen.Width = int(std::nearbyint(scx0 * ax.LnTh));
    const TFontStyles oldStyle = TextStyle;
    const float oldHeight = TextHgt, oldAngle = TextAngle;
    const bool text = !AxStyle.Contains(asNoText);
    const bool rotate = AxStyle.Contains(asRotate) && !sc.hor;
    if (text) {
        SetTextHeight(ax.TSz);
        SetTextStyle(0);
        SetTextDir(rotate ? 90 : 0);
    }

    const bool far = AxStyle.Contains(asTop) || AxStyle.Contains(asRight);
    double lx = 0, ly = 0;
    int code;
    if (!sc.hor) {
        lx = far ? Pos + ax.Abst : Pos - ax.Abst;
        code = far ? (rotate ? 6 : 2) : (rotate ? 4 : 8);
    } else {
        ly = far ? Pos + ax.Abst : Pos - ax.Abst;
        code = far ? 4 : 6;
    }

    if (sc.lin) {
        int digits = ax.Digits;
        if (digits == -999) {
            // A scale symmetric around zero has no sum to go by: its extent is used instead.
            double sum = sc.scanf + sc.scend;
            if (sum == 0) sum = std::fabs(sc.scanf) + std::fabs(sc.scend);
            const double d = std::log10(std::fabs(sum * 2 / Grob)) + 1;
            digits = std::isfinite(d) ? int(std::nearbyint(d)) : 0;
        }
        LinearAxisTicks(v, Pos, Grob, Teil, AxStyle, Farbe, digits, lx, ly, code);
    } else {
        LogAxisTicks(v, Pos, AxStyle, Farbe, lx, ly, code);
    }

    SetPenColor(oldColor);
    if (PlotCanvas) PlotCanvas->Pen.Width = oldWidth;
    if (text) {
        TextStyle = oldStyle;
        TextHgt = oldHeight;
        TextAngle = oldAngle;
    }
}

void TPlot::LinearAxisTicks(int v, double Pos, double Grob, int Teil, TAxisStyles AxStyle,
                            TColor Farbe, int digits, double lx, double ly, int code) {
    const TUserScale& sc = Xsc[v];
    const TAxis& ax = AxisProperties;
    const double G = std::fabs(Grob);
    const double step = G / (Teil == 0 ? 10 : std::abs(Teil));
    const double first = std::floor(sc.scanf / step - 0.1);
    const double last = std::floor(sc.scend / step + 0.1);
    const double n = std::nearbyint(std::fabs(last - first));
    // A scale that is not a number, infinite or far finer than its length (a damaged reading
    // as its end) gets its line only: no axis has use for more ticks than this.
    if (step > 0 && std::isfinite(step) && std::isfinite(sc.scfak) && std::isfinite(sc.scoff) &&
        n <= MaxAxisTicks) {
        // Limits with a little room, so that a tick computed a hair beyond the end of the
        // scale still counts.
        const double eps = step * 1e-6;
        for (double i = 0; i <= n; ++i) {
            const double value = i * step + first * step;
            if (value < sc.scanf - eps || value > sc.scend + eps) continue;
            const double t = UserScale(v, value);
            const bool major = std::fabs(value - G * std::trunc(value * 1.000001 / G)) < 0.5 * step;
            if (major) {
                if (AxStyle.Contains(asGrid)) AxisGridLine(v, t);
                AxisTick(v, Pos, t, ax.XG);
                const bool zero = std::fabs(value) < step;
                if (!AxStyle.Contains(asNoText) && !(AxStyle.Contains(asNoZero) && zero)) {
                    const double shown = std::fabs(value) < 0.1 * step ? 0 : value;
                    AxisLabel(v, t, shown, digits, AxStyle, Farbe, lx, ly, code);
                }
            } else {
                AxisTick(v, Pos, t, ax.XF);
            }
        }
    }
    if (sc.hor) {
        CPlot(UserField.Right, Pos, 3, 0);
        CPlot(UserField.Left, Pos, 2, 0);
    } else {
        CPlot(Pos, UserField.Top, 3, 0);
        CPlot(Pos, UserField.Bottom, 2, 0);
    }
}

void TPlot::LogAxisTicks(int v, double Pos, TAxisStyles AxStyle, TColor Farbe, double lx, double ly,
                         int code) {
    const TUserScale& sc = Xsc[v];
    const TAxis& ax = AxisProperties;
    auto onAxis = [&](double t, int pen) {
        if (sc.hor)
            CPlot(t, Pos, pen, 0);
        else
            CPlot(Pos, t, pen, 0);
    };
    onAxis(sc.hor ? UserField.Left : UserField.Bottom, 3);
    const double ratio = sc.scend / sc.scanf;
    // Limits that are not positive leave only the axis line.
    if (sc.scanf > 0 && ratio > 1 && std::isfinite(ratio)) {
        const int decades = int(std::trunc(std::log10(ratio))) + 1;
        const int e0 = int(std::nearbyint(std::floor(std::log10(sc.scanf) + 0.001)));
        const TLogBand band = LogBand(ratio, decades);
        // Strictly inside the scale, with room for the rounding of the products below.
        const double lo = sc.scanf * (1 + 1e-9), hi = sc.scend * (1 - 1e-9);
        for (int d = 0; d <= decades; ++d) {
            const double power = std::pow(10.0, d + e0);
            for (int k = 0; k <= band.lastK; ++k) {
                const bool small = k < band.splitK;
                const int J = small ? band.J1 : band.J2;
                const double B = small ? band.B1 : band.B2;
                const bool labelled =
                    k < band.labelAllBelow || (band.labelEvery > 0 && k % band.labelEvery == 0);
                for (int j = 0; j <= J; ++j) {
                    const double value = power * (1 + k * band.A + j * B);
                    if (!(value > lo && value < hi)) continue;
                    const double t = UserScale(v, value);
                    onAxis(t, 2);
                    if (j == 0) {
                        if (AxStyle.Contains(asGrid)) AxisGridLine(v, t);
                        if (labelled && !AxStyle.Contains(asNoText))
                            AxisLabel(v, t, value, 0, AxStyle, Farbe, lx, ly, code);
                        AxisTick(v, Pos, t, ax.XG);
                    } else {
                        AxisTick(v, Pos, t, ax.XF);
                    }
                    onAxis(t, 3);
                }
            }
        }
    }
    onAxis(sc.hor ? UserField.Right : UserField.Top, 2);
}

double TPlot::GetGrid(int varNr) const {
    if (!ValidScale(varNr)) return 1;
    const double r = Xsc[varNr].scend - Xsc[varNr].scanf;
    if (r == 0 || !std::isfinite(r)) return 1; // no range to divide
    const double b = std::pow(10.0, std::floor(std::log10(std::fabs(r)) - 0.05));
    const double q = r / b;
    return b * (q <= 2.1 ? 0.5 : q <= 5.1 ? 1 : 2);
}

int TPlot::GetFGrid(int varNr, double Grob) const {
    if (!ValidScale(varNr) || AxisProperties.XF == 0) return 10;
    const double q = Xsc[varNr].scfak * Grob / AxisProperties.XF;
    return q <= 8 ? 2 : q <= 15 ? 5 : 10;
}
