// Plot engine: construction, paper and window mapping, scaling, user scales, pens, drawing.
#include "plot/Winplot.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Values are $00BBGGRR, with red in the lowest byte: 0x0000FF at index 4 is red, 0xCC0000 at index
// 1 a blue.
constexpr TColor Palette[16] = {0x000000, 0xCC0000, 0x00B200, 0x808000, 0x0000FF, 0xC400C4,
                                0x004080, 0x808080, 0xC0C0C0, 0xFF7575, 0x00FF00, 0xFFFF00,
                                0x0080FF, 0xFF80FF, 0x00FFFF, 0xFFFFFF};

// Plot units to logical units: nearest integer, halves to even. Values far off the sheet
// (or not numbers at all, from degenerate scales) are held where clamping can take them.
int ToLogical(double v) {
    // Tested first because std::clamp hands NaN through, and converting NaN to int is undefined.
    if (std::isnan(v)) return 0;
    // Small enough that the difference of two held values, at most 2e9, still fits a 32-bit int.
    constexpr double limit = 1e9;
    return int(std::nearbyint(std::clamp(v, -limit, limit)));
}

int RoundEven(double v) {
    return int(std::nearbyint(v));
}

} // namespace

// An index above 15 gives the last entry, white, so no number reads past the table.
TColor PaletteColor(unsigned index) {
    return Palette[std::min(index, 15u)];
}

// Lengths are in plot units: inches for unEnglish, otherwise centimetres. The digit count -999
// tells PlotColAxis to work out the label digits from the scale limits and the major step.
TAxis DefaultAxisProperties(TUnits units) {
    if (units == unEnglish) return {-999, 0.1, 0.06, 0.02, 0.15, 0.008};
    return {-999, 0.25, 0.17, 0.08, 0.4, 0.02};
}

// ---- construction and units ----

TPlot::TPlot() {
    AxisProperties = DefaultAxisProperties(unMetric);
    // Scales are numbered from 1, so slot 0 gets no default here.
    for (int i = 1; i <= 8; ++i) Xsc[i] = {true, true, 10, 0, 1, 0};
}

TPlot::TPlot(TCanvas* NewCanvas) : TPlot() {
    PlotCanvas = NewCanvas;
    if (PlotCanvas) PlotCanvas->Font.Name = QStringLiteral("Arial");
}

// Replaces the axis properties as a whole, so values set through SetAxisProp must be set again
// after a change of units.
void TPlot::SetUnits(TUnits Value) {
    PlotUnits = Value;
    if (PlotCanvas) PlotCanvas->SetMapMode(Value == unEnglish ? MM_HIENGLISH : MM_LOMETRIC);
    AxisProperties = DefaultAxisProperties(Value);
}

TColor TPlot::PenColor() const {
    return PlotCanvas ? PlotCanvas->Pen.Color : 0;
}

void TPlot::SetPenColor(TColor c) {
    if (PlotCanvas) PlotCanvas->Pen.Color = c;
}

// Also changes the canvas brush, whereas SetBackColor only records the colour.
void TPlot::SetBackColorValue(TColor c) {
    ActBgColor = c;
    if (PlotCanvas) PlotCanvas->Brush.Color = c;
}

// ---- paper ----

void TPlot::GetPaperSize(const TPrinterPage& APrinter, double& Width, double& Height) const {
    if (APrinter.PrinterCount <= 0) {
        Width = 29.4;
        Height = 21.0;
    } else {
        Width = APrinter.WidthMM > 0 ? APrinter.WidthMM / 10 : 29.48;
        Height = APrinter.HeightMM > 0 ? APrinter.HeightMM / 10 : 21.0;
    }
    // Up to here both sizes are in centimetres, the fallbacks included. A 297 mm sheet is 29.7 and
    // becomes about 11.69 inches.
    if (PlotUnits == unEnglish) {
        Width /= 2.54;
        Height /= 2.54;
    }
}

void TPlot::GetPaperSize(double& Width, double& Height) const {
    GetPaperSize(DefaultPrinterPage(), Width, Height);
}

void TPlot::GetDefMargins(TPrinterOrientation Orientation, TFRect& Margin) const {
    const double m = PlotUnits == unEnglish ? 0.4 : 1.0;
    Margin = Orientation == poLandscape ? TFRect{0, m, 0, 0} : TFRect{m, 0, 0, 0};
}

// ---- plot field and windows ----

void TPlot::SetPlotField(TFPoint ASize, TFRect ARand) {
    PlotField = {ARand.Left, ASize.Y - ARand.Top, ASize.X - ARand.Right, ARand.Bottom};
    UserField = PlotField;
    WindField = {ToLogical(PlotField.Left * scx0), ToLogical(PlotField.Top * scy0),
                 ToLogical(PlotField.Right * scx0), ToLogical(PlotField.Bottom * scy0)};
    WindRand = {ToLogical(ARand.Left * scx0), ToLogical(ARand.Top * scy0),
                ToLogical(ARand.Right * scx0), ToLogical(ARand.Bottom * scy0)};
    PaperField = {0, ToLogical(ASize.Y * scy0), ToLogical(ASize.X * scx0), 0};
}

// Uses PlotCanvas unchecked; callers test it first. The rectangle's top left corner becomes the
// window origin.
void TPlot::LogicalWindow(const TRect& r, int mapMode) {
    PlotCanvas->SetMapMode(mapMode);
    PlotCanvas->SetWindowOrgEx(r.Left, r.Top);
}

void TPlot::SetPrintWindow(TShowMargin ShowRand) {
    if (!PlotCanvas) return;
    LogicalWindow(ShowRand == shMargin ? PaperField : WindField,
                  PlotUnits == unEnglish ? MM_HIENGLISH : MM_LOMETRIC);
}

void TPlot::SetClipWindow(const TRect& Rect) {
    if (!PlotCanvas) return;
    LogicalWindow(Rect, MM_LOMETRIC);
    // The extent is fixed in this mode; passed on as the original does.
    PlotCanvas->SetWindowExtEx(Rect.Right - Rect.Left, Rect.Bottom - Rect.Top);
}

// Device pixels per plot unit in x divided by those in y; 1 means no distortion. A 20 by 10 field
// in a 400 by 200 window gives 400 * 10 / (200 * 20) = 1. A field without width or a window
// without height gives 0.
static double RatioOf(const TFRect& field, TPoint size) {
    const double den = size.Y * (field.Right - field.Left);
    return den != 0 ? size.X * (field.Top - field.Bottom) / den : 0;
}

void TPlot::SetScreenWindow(TShowMargin ShowRand, TPoint Size) {
    if (!PlotCanvas) return;
    const TRect& r = ShowRand == shMargin ? PaperField : WindField;
    PlotCanvas->SetMapMode(MM_ANISOTROPIC);
    PlotCanvas->SetWindowOrgEx(r.Left, r.Top);
    // The height is negative because Top is the larger logical y; this turns the upward plot axis
    // into the downward device axis.
    PlotCanvas->SetWindowExtEx(r.Right - r.Left, r.Bottom - r.Top);
    PlotCanvas->SetViewportOrgEx(0, 0);
    PlotCanvas->SetViewportExtEx(Size.X, Size.Y);
    Ratio = RatioOf(PlotField, Size);
}

// Shows a section of WindField. Zoom divides the visible extent, and Origin says in percent how
// far the section is shifted within the hidden remainder. With a width of 2000, Zoom.X 4 and
// Origin.X 50, w is 500 and ox is half of 1500, that is 750.
void TPlot::SetScreenWindowEx(TPoint WinSize, TFPoint Origin, TFPoint Zoom) {
    if (!PlotCanvas) return;
    const int dx = WindField.Right - WindField.Left;
    const int dy = WindField.Bottom - WindField.Top; // negative
    const int w = Zoom.X != 0 ? RoundEven(dx / Zoom.X) : dx;
    const int h = Zoom.Y != 0 ? RoundEven(dy / Zoom.Y) : dy;
    const int ox = w < dx ? RoundEven(Origin.X / 100 * (dx - w)) : 0;
    // Both heights are negative, so a section smaller than the field has h above dy. The offset is
    // then negative and moves the origin down from the top edge. A zoom of 1 or less leaves no
    // offset.
    const int oy = dy < h ? RoundEven(Origin.Y / 100 * (dy - h)) : 0;
    PlotCanvas->SetMapMode(MM_ANISOTROPIC);
    PlotCanvas->SetWindowOrgEx(WindField.Left + ox, WindField.Top + oy);
    PlotCanvas->SetWindowExtEx(w, h);
    PlotCanvas->SetViewportOrgEx(0, 0);
    PlotCanvas->SetViewportExtEx(WinSize.X, WinSize.Y);
    Ratio = RatioOf(PlotField, WinSize);
}

void TPlot::GetActWindow(std::int16_t& x, std::int16_t& y) const {
    x = y = 0;
    if (!PlotCanvas) return;
    const TPoint e = PlotCanvas->GetWindowExtEx();
    x = std::int16_t(e.X);
    y = std::int16_t(e.Y);
}

void TPlot::ViewToWindow(TPoint& Pt) const {
    if (PlotCanvas) Pt = PlotCanvas->DPtoLP(Pt);
}

void TPlot::WindowToView(TPoint& Pt) const {
    if (PlotCanvas) Pt = PlotCanvas->LPtoDP(Pt);
}

// ---- scaling ----

void TPlot::RawScale(double x, double y, int& gx, int& gy) const {
    gx = ToLogical(x * scx0);
    gy = ToLogical(y * scy0);
}

// Each coordinate is held inside WindField on its own, so an outside point lands on the edge.
// Bottom is the lower bound for y because Top is the larger value.
void TPlot::Scale(double x, double y, int& gx, int& gy) const {
    RawScale(x, y, gx, gy);
    gx = std::max(WindField.Left, std::min(gx, WindField.Right));
    gy = std::max(WindField.Bottom, std::min(gy, WindField.Top));
}

void TPlot::InvScale(int gx, int gy, double& x, double& y) const {
    x = gx / scx0;
    y = gy / scy0;
}

// User coordinates count from UserOrigin, which is added here before scaling and limiting;
// InvCScale takes it off again.
void TPlot::CScale(double X, double Y, int& IX, int& IY) const {
    Scale(X + UserOrigin.X, Y + UserOrigin.Y, IX, IY);
}

void TPlot::InvCScale(int ix, int iy, double& x, double& y) const {
    InvScale(ix, iy, x, y);
    x -= UserOrigin.X;
    y -= UserOrigin.Y;
}

// ---- user field and scales ----

void TPlot::DefUserField(int Mode, double XL, double XR, double YU, double YO) {
    if (Mode == 1) {
        UserField = {XL, YO, XR, YU};
        return;
    }
    UserField.Left = PlotField.Left + XL - UserOrigin.X;
    UserField.Right = PlotField.Right - XR - UserOrigin.X;
    UserField.Bottom = PlotField.Bottom + YU - UserOrigin.Y;
    UserField.Top = PlotField.Top - YO - UserOrigin.Y;
}

// Fits the limits to the current UserField so that position = scfak * value + scoff, with log10 of
// the value on logarithmic scales. For a field from 2 to 12 and limits 0 to 50, scfak is 0.2 and
// scoff 2, so 25 lies at 7. Later changes of UserField do not reach the scale; it must be defined
// again.
void TPlot::DefUserScale(int varNr, TScaleTypes ScalTyp, double XLL, double XUR) {
    const int n = std::abs(varNr);
    if (!ValidScale(n)) return;
    TUserScale& s = Xsc[n];
    const bool vert = ScalTyp.Contains(stVert);
    const double L = vert ? UserField.Top - UserField.Bottom : UserField.Right - UserField.Left;
    const double B = vert ? UserField.Bottom : UserField.Left;
    s.lin = !ScalTyp.Contains(stLog);
    s.hor = !vert;
    const double span = s.lin ? XUR - XLL : std::log10(XUR / XLL);
    const double base = s.lin ? XLL : std::log10(XLL);
    s.scfak = L / span;
    // A scale without extent (or a logarithmic one with limits that are not positive) maps
    // every value onto its base edge instead of producing infinities.
    if (!std::isfinite(s.scfak) || !std::isfinite(base)) s.scfak = 0;
    // Chosen so that XLL falls on the edge B. An unusable base counts as 0, since infinity times a
    // zero scfak would make the offset NaN.
    s.scoff = B - (std::isfinite(base) ? base : 0) * s.scfak;
    s.scanf = XLL;
    s.scend = XUR;
}

// Minus infinity stands for values a logarithm cannot take. With a positive scfak the position is
// then minus infinity, which ToLogical holds at -1e9 and Scale moves to the window's edge.
static double ScaleArg(const TUserScale& s, double v) {
    if (s.lin) return v;
    return v > 0 ? std::log10(v) : -std::numeric_limits<double>::infinity();
}

double TPlot::UserScale(int varNr, double Val) const {
    if (!ValidScale(varNr)) return 1.0;
    const TUserScale& s = Xsc[varNr];
    return s.scfak * ScaleArg(s, Val) + s.scoff;
}

// Gives a length rather than a position, as scoff is left out. On a logarithmic scale Val acts as
// a ratio: at 3 units per decade, 10 gives 3.
double TPlot::RelUserScale(int varNr, double Val) const {
    if (!ValidScale(varNr)) return 1.0;
    const TUserScale& s = Xsc[varNr];
    return s.scfak * ScaleArg(s, Val);
}

// Needs a scale with extent, because it divides by scfak.
double TPlot::InvUserScale(int varNr, double Val) const {
    if (!ValidScale(varNr)) return 1.0;
    const TUserScale& s = Xsc[varNr];
    const double r = (Val - s.scoff) / s.scfak;
    return s.lin ? r : std::pow(10.0, r);
}

// Changes Val when it lies outside: it is set to the nearer limit and false is returned. On a
// scale from 0 to 50, 60 becomes 50. The limits may run in descending order.
bool TPlot::InUserRange(int varNr, double& Val) const {
    if (!ValidScale(varNr)) return false;
    const TUserScale& s = Xsc[varNr];
    const double lo = std::min(s.scanf, s.scend), hi = std::max(s.scanf, s.scend);
    if (Val >= lo && Val <= hi) return true;
    Val = std::fabs(Val - s.scanf) <= std::fabs(Val - s.scend) ? s.scanf : s.scend;
    return false;
}

double TPlot::GetUserMinValue(int varNr) const {
    return ValidScale(varNr) ? Xsc[varNr].scanf : 0;
}

double TPlot::GetUserMaxValue(int varNr) const {
    return ValidScale(varNr) ? Xsc[varNr].scend : 10;
}

// ---- colours and pen ----

void TPlot::SetColor(std::uint16_t TPFarbe) {
    SetPenColor(PaletteColor(TPFarbe));
}

// Returns the index after limiting it to 15, which StartPlot and ClrBox pass on to PaletteColor.
std::uint16_t TPlot::SetBackColor(std::uint16_t TPFarbe) {
    ActBgTPFarbe = std::min<std::uint16_t>(TPFarbe, 15);
    ActBgColor = PaletteColor(ActBgTPFarbe);
    return ActBgTPFarbe;
}

void TPlot::SetLineStyle(int Typ) {
    if (!PlotCanvas) return;
    static constexpr TPenStyle styles[] = {psSolid, psDot, psDashDot, psDash, psDashDotDot};
    PlotCanvas->Pen.Style = Typ >= 0 && Typ <= 4 ? styles[Typ] : psSolid;
}

// Width counts hundredths of a plot unit: with scx0 at 100, a Width of 10 makes the pen 10 logical
// units wide. Rounding means GetLineWidth may return a slightly different number.
void TPlot::SetLineWidth(int Width) {
    if (PlotCanvas) PlotCanvas->Pen.Width = RoundEven(Width * scx0 / 100);
}

int TPlot::GetLineWidth() const {
    return PlotCanvas ? RoundEven(PlotCanvas->Pen.Width * 100 / scx0) : 0;
}

// ---- drawing ----

void TPlot::MoveA(double X, double Y) {
    if (!PlotCanvas) return;
    int gx, gy;
    Scale(X, Y, gx, gy);
    PlotCanvas->MoveTo(gx, gy);
}

void TPlot::DrawA(double X, double Y) {
    if (!PlotCanvas) return;
    int gx, gy;
    Scale(X, Y, gx, gy);
    PlotCanvas->LineTo(gx, gy);
}

// PenMode packs three settings. Its last digit is 1 to repeat the previous kind of move, 2 to draw
// and 3 to move with the pen up; adding 10 applies Offset and Fac first; a minus sign makes the
// point the new origin. So -13 transforms the point, moves there and puts the origin on it.
void TPlot::CPlot(double XIN, double YIN, int PenMode, int Mark) {
    int m = std::abs(PenMode);
    double x = XIN, y = YIN;
    if (m > 10) {
        m -= 10;
        x = (XIN - Offset.X) / Fac.X;
        y = (YIN - Offset.Y) / Fac.Y;
    }
    x += UserOrigin.X;
    y += UserOrigin.Y;
    switch (m) {
    case 1:
        // PenStat is left alone, so mode 1 keeps moving after a 3 and keeps drawing after a 2.
        if (PenStat == 3)
            MoveA(x, y);
        else
            DrawA(x, y);
        break;
    case 2:
        PenStat = 2;
        DrawA(x, y);
        break;
    case 3:
        PenStat = 3;
        MoveA(x, y);
        break;
    default:
        break;
    }
    // Mode 0 also passes, which draws the mark without a line leading to it.
    if (m <= 3 && Mark != 0) {
        const double h = SymbolHeight / 2;
        switch (Mark) {
        case 1:
            MoveA(x - h, y), DrawA(x + h, y);
            MoveA(x, y + h), DrawA(x, y - h);
            break;
        case 2:
            MoveA(x - h, y - h), DrawA(x + h, y + h);
            MoveA(x - h, y + h), DrawA(x + h, y - h);
            break;
        case 3: {
            // The base lies 0.7 h below the point and the apex 1.512 h above it, which puts the
            // triangle's centroid close to the point.
            const double a = 1.2 * h, b = 0.7 * h;
            MoveA(x - a, y - b), DrawA(x + a, y - b), DrawA(x, y + 2.16 * b), DrawA(x - a, y - b);
            break;
        }
        case 4:
            MoveA(x - h, y - h), DrawA(x + h, y - h), DrawA(x + h, y + h), DrawA(x - h, y + h);
            DrawA(x - h, y - h);
            break;
        case 5: {
            const double c = 0.4 * h;
            MoveA(x - h, y - c), DrawA(x - h, y + c), DrawA(x - c, y + h), DrawA(x + c, y + h);
            DrawA(x + h, y + c), DrawA(x + h, y - c), DrawA(x + c, y - h), DrawA(x - c, y - h);
            DrawA(x - h, y - c);
            break;
        }
        default:
            break;
        }
        // The mark has moved the pen; back at the point, the next line starts from its centre.
        MoveA(x, y);
    }
    Posit = {x, y};
    // The edges shift against the origin so that the field stays where it is on the sheet. With
    // the origin at 0, Left 2 and a point at 5, Left becomes -3, and 5 - 3 is 2 again. UserOrigin
    // must change last, as the four lines need its old value.
    if (PenMode < 0) {
        UserField.Left = UserField.Left - x + UserOrigin.X;
        UserField.Right = UserField.Right - x + UserOrigin.X;
        UserField.Bottom = UserField.Bottom - y + UserOrigin.Y;
        UserField.Top = UserField.Top - y + UserOrigin.Y;
        UserOrigin = {x, y};
    }
}

// Works on the canvas directly, so PenStat and Posit keep their values although the canvas
// position moves.
void TPlot::PlotDot(double x, double y, TColor Col) {
    if (!PlotCanvas) return;
    int ix, iy;
    CScale(x, y, ix, iy);
    // The dot takes the colour it is given; the pen is put back.
    const TColor old = PlotCanvas->Pen.Color;
    PlotCanvas->Pen.Color = Col;
    PlotCanvas->MoveTo(ix, iy);
    PlotCanvas->LineTo(ix + 1, iy);
    PlotCanvas->Pen.Color = old;
}

// The first corner is the lower left and the second the upper right; FillRect takes left, top,
// right, bottom, hence the mixed order.
void TPlot::PlotRect(double x1, double y1, double x2, double y2, TColor Col) {
    if (!PlotCanvas) return;
    int ax, ay, bx, by;
    CScale(x1, y1, ax, ay);
    CScale(x2, y2, bx, by);
    const TBrush old = PlotCanvas->Brush;
    PlotCanvas->Brush = {Col, bsSolid};
    PlotCanvas->FillRect({ax, by, bx, ay});
    PlotCanvas->Brush = old;
}

void TPlot::ClrBox(double x1, double y1, double x2, double y2, std::uint16_t Bak) {
    PlotRect(x1, y1, x2, y2, PaletteColor(SetBackColor(Bak)));
}

void TPlot::PlotImage(double x, double y, double w, double h, const QImage& Bitmap) {
    if (!PlotCanvas || Bitmap.isNull()) return;
    int left, bottom, right, top;
    CScale(x, y, left, bottom);
    // Without a width, each image pixel takes one logical unit, and the far corner is not held
    // inside the window.
    if (w < 0.1) {
        right = left + Bitmap.width();
        top = bottom + Bitmap.height();
    } else {
        // Without a height the proportions are kept: a 200 by 100 image with w 4 gets h 2.
        if (h < 0.1) h = w * Bitmap.height() / Bitmap.width();
        CScale(x + w, y + h, right, top);
    }
    PlotCanvas->StretchDraw({left, top, right, bottom}, Bitmap);
}

// Strokes given as corner pairs in logical units with a pen of their own; the canvas pen's
// colour, style and mode are put back afterwards (its width stays as it is).
static void StrokeWithPen(TCanvas& cv, std::initializer_list<std::pair<TPoint, TPoint>> strokes,
                          TColor col, TPenStyle style, TPenMode mode) {
    const TPen old = cv.Pen;
    cv.Pen.Color = col;
    cv.Pen.Style = style;
    cv.Pen.Mode = mode;
    for (const auto& [from, to] : strokes) {
        // A stroke that begins where the last one ended continues it without a new MoveTo.
        if (cv.PenPos() != from) cv.MoveTo(from.X, from.Y);
        cv.LineTo(to.X, to.Y);
    }
    cv.Pen.Color = old.Color;
    cv.Pen.Style = old.Style;
    cv.Pen.Mode = old.Mode;
}

void TPlot::PlotFrame(const TRect& Border, TColor FCol, TPenStyle FStyle, TPenMode FMode) {
    if (!PlotCanvas) return;
    const TPoint tl{Border.Left, Border.Top}, tr{Border.Right, Border.Top};
    const TPoint br{Border.Right, Border.Bottom}, bl{Border.Left, Border.Bottom};
    // Two chains, both from the top left to the bottom right corner, so the pen is repositioned
    // only once between strokes.
    StrokeWithPen(*PlotCanvas, {{tl, tr}, {tr, br}, {tl, bl}, {bl, br}}, FCol, FStyle, FMode);
}

void TPlot::PlotCrosshair(TPoint Center, TColor FCol, TPenStyle FStyle, TPenMode FMode) {
    if (!PlotCanvas) return;
    StrokeWithPen(*PlotCanvas,
                  {{{WindField.Left, Center.Y}, {WindField.Right, Center.Y}},
                   {{Center.X, WindField.Top}, {Center.X, WindField.Bottom}}},
                  FCol, FStyle, FMode);
}

// ---- start of a drawing ----

void TPlot::InitPlot(bool Clear, TColor Col) {
    // Turns the field back into sheet coordinates; this must come before UserOrigin is cleared, or
    // the field would shift.
    UserField.Left += UserOrigin.X;
    UserField.Right += UserOrigin.X;
    UserField.Bottom += UserOrigin.Y;
    UserField.Top += UserOrigin.Y;
    UserOrigin = Offset = Posit = {0, 0};
    Fac = {1, 1};
    PenStat = 3;
    ActBgColor = Col;
    // Without Clear, pen, font, brush and symbol size carry over from the previous drawing;
    // origin, offset and factors are reset either way.
    if (PlotCanvas && Clear) {
        // Inverting the background's bits gives a contrasting pen: white paper, 0xFFFFFF, gets a
        // black one.
        PlotCanvas->Pen = {Col ^ 0xFFFFFFu, 1, psSolid, pmCopy};
        TextHgt = 0.5f;
        TextStyle = 0;
        TextAngle = 0;
        PlotCanvas->Font.Name = QStringLiteral("Arial");
        PlotCanvas->Font.SetHeight(ToLogical(TextHgt * scy0));
        PlotCanvas->Font.Style = TextStyle;
        FontChange = true;
        PlotCanvas->Brush = {Col, bsSolid};
        SymbolHeight = 0.4;
        PlotCanvas->FillRect(WindField);
    }
    MoveA(Posit.X, Posit.Y);
}

// Goes through SetBackColor so that the palette index is recorded too; InitPlot alone sets only
// the colour value.
void TPlot::StartPlot(bool Clear, std::uint16_t BakCol) {
    InitPlot(Clear, PaletteColor(SetBackColor(BakCol)));
}
