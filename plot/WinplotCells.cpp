// Plot engine: cell grids drawn as one image, their colour scale and its legend bar.
#include "plot/Winplot.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// Stops of the scale, $00BBGGRR, evenly spaced from Low to High.
constexpr TColor kStops[] = {0x540144, 0x833944, 0x8E6831, 0x8C9121, 0x79B735, 0x43D790, 0x25E7FD};
constexpr int kStopCount = int(sizeof(kStops) / sizeof(kStops[0]));

int Channel(TColor c, int shift) {
    return int((c >> shift) & 0xFF);
}

// Above this many device pixels a side, the grid is stretched by the device instead of being
// enlarged first (printers at high resolution keep the image small).
constexpr int kMaxEnlarged = 4096;

} // namespace

TColor TColorScale::Color(double v) const {
    double f = High > Low ? (v - Low) / (High - Low) : (v > Low ? 1.0 : 0.0);
    if (!(f > 0)) f = 0; // NaN as well
    f = std::min(f, 1.0) * (kStopCount - 1);
    const int i = std::min(int(f), kStopCount - 2);
    const double t = f - i;
    const TColor a = kStops[i], b = kStops[i + 1];
    TColor c = 0;
    for (int shift : {0, 8, 16}) {
        const int ch =
            int(std::lround(Channel(a, shift) + (Channel(b, shift) - Channel(a, shift)) * t));
        c |= TColor(ch) << shift;
    }
    return c;
}

void TPlot::PlotCells(double x1, double y1, double x2, double y2, int Columns, int Rows,
                      const TCellValue& Value, const TColorScale& Scale) {
    if (!PlotCanvas || Columns < 1 || Rows < 1 || !Value) return;
    QImage cells(Columns, Rows, QImage::Format_ARGB32_Premultiplied);
    for (int r = 0; r < Rows; ++r) {
        auto* line = reinterpret_cast<QRgb*>(cells.scanLine(r));
        for (int c = 0; c < Columns; ++c) {
            const double v = Value(c, r);
            if (std::isnan(v)) {
                line[c] = 0; // transparent: the background shows
                continue;
            }
            const TColor col = Scale.Color(v);
            line[c] = qRgb(Channel(col, 0), Channel(col, 8), Channel(col, 16));
        }
    }
    int left, bottom, right, top;
    CScale(x1, y1, left, bottom);
    CScale(x2, y2, right, top);
    // Enlarged to the device pixels beforehand, each cell keeps sharp edges on every device,
    // an SVG viewer's smoothing included.
    const TPoint a = PlotCanvas->LPtoDP({left, top}), b = PlotCanvas->LPtoDP({right, bottom});
    const int w = std::abs(b.X - a.X), h = std::abs(b.Y - a.Y);
    if (w < 1 || h < 1) return;
    if (w <= kMaxEnlarged && h <= kMaxEnlarged)
        cells = cells.scaled(w, h, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    const bool smooth = PlotCanvas->SmoothStretch;
    PlotCanvas->SmoothStretch = false;
    PlotCanvas->StretchDraw({left, top, right, bottom}, cells);
    PlotCanvas->SmoothStretch = smooth;
}

void TPlot::PlotColorBar(int varNr, double x1, double x2, const TColorScale& Scale, TColor Farbe) {
    if (!ValidScale(varNr) || Xsc[varNr].hor) return;
    constexpr int steps = 128;
    const double lo = Scale.Low, hi = Scale.High;
    PlotCells(
        x1, UserField.Bottom, x2, UserField.Top, 1, steps,
        [&](int, int row) { return hi - (row + 0.5) / steps * (hi - lo); }, Scale);
    const TColor oldColor = PenColor();
    const float oldHeight = TextHgt, oldAngle = TextAngle;
    SetPenColor(Farbe);
    CPlot(x1, UserField.Bottom, 3, 0);
    CPlot(x1, UserField.Top, 2, 0);
    CPlot(x2, UserField.Top, 2, 0);
    CPlot(x2, UserField.Bottom, 2, 0);
    CPlot(x1, UserField.Bottom, 2, 0);
    // Labels at the axis steps, at least four of them, all with the same decimals.
    double step = GetGrid(varNr);
    if (step > 0 && (hi - lo) / step < 3.5) step /= 2;
    const double n = step > 0 ? std::floor((hi - lo) / step + 1e-9) : -1;
    if (hi > lo && n >= 0 && n <= 100) {
        const int decimals = std::max(0, int(-std::floor(std::log10(step) + 1e-9)));
        SetTextHeight(AxisProperties.TSz);
        SetTextDir(0);
        const double first = std::ceil(lo / step - 1e-9) * step;
        for (double v = first; v <= hi + step * 1e-9; v += step) {
            const double y = UserScale(varNr, v);
            CPlot(x2, y, 3, 0);
            CPlot(x2 + AxisProperties.XG, y, 2, 0);
            PlotColStr(x2 + AxisProperties.Abst, y,
                       ANumb(std::fabs(v) < step / 2 ? 0 : v, decimals), true, 2, Farbe);
        }
    }
    SetPenColor(oldColor);
    TextHgt = oldHeight;
    TextAngle = oldAngle;
}
