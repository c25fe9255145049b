#pragma once
// The plot engine: a virtual sheet in plot units (cm or inch, origin lower left, y upwards),
// mapped onto a printer page or stretched over a window area, with eight user scales and a
// time scale, pens and point marks, text output, numbered axes and a time axis.
//
// Use: a TCanvas on the paint device (widget, QImage, printer) and a TPlot on it, both kept
// as long as the device; SetPlotField once per layout. Each drawing:
//   TCanvasPaintScope scope(canvas);                  // in a widget's paintEvent
//   plot.SetScreenWindow(shNoMargin, {width(), height()});
//   plot.StartPlot(true, 15);                         // white, black pen
//   plot.DefUserField(1, 1.0, 9.8, 1.3, 9.5);
//   plot.DefTimeScale(from, to);  plot.DefUserScale(5, {stLin, stVert}, 0, full);
//   plot.TimeAxis(plot.UserScale(5, 0), {asGrid, asWeekday}, clBlack, grid);
//   plot.Axis(5, plot.TimeScale(from), plot.GetGrid(5), 10, {asGrid, asPrefix}, 0);
//   plot.CPlot(plot.TimeScale(t), plot.UserScale(5, v), first ? 3 : 2, 0);
// A QImage needs no scope: drawing opens the painter, canvas.EndPaint() closes it.
#include "platform/Canvas.h"
#include "platform/DateTime.h"
#include "platform/PrinterPage.h"

#include <QImage>
#include <QString>
#include <cstdint>
#include <functional>
#include <initializer_list>

struct TFPoint {
    double X = 0;
    double Y = 0;
};
struct TFRect {
    double Left = 0;
    double Top = 0;
    double Right = 0;
    double Bottom = 0;
    TFPoint TopLeft() const { return {Left, Top}; }
    TFPoint BottomRight() const { return {Right, Bottom}; }
};
inline TFPoint FPoint(double x, double y) {
    return {x, y};
}
inline TFRect FRect(double left, double top, double right, double bottom) {
    return {left, top, right, bottom};
}

// A small set of enumeration values (bit n = value n).
template <typename E> class TEnumSet {
public:
    constexpr TEnumSet() = default;
    constexpr TEnumSet(std::initializer_list<E> values) {
        for (E v : values) FBits |= std::uint16_t(1u << unsigned(v));
    }
    constexpr bool Contains(E v) const { return FBits & (1u << unsigned(v)); }
    constexpr std::uint16_t Bits() const { return FBits; }
    constexpr TEnumSet& operator+=(E v) {
        FBits |= std::uint16_t(1u << unsigned(v));
        return *this;
    }
    constexpr TEnumSet& operator-=(E v) {
        FBits &= std::uint16_t(~(1u << unsigned(v)));
        return *this;
    }
    friend constexpr bool operator==(TEnumSet, TEnumSet) = default;

private:
    std::uint16_t FBits = 0;
};

enum TUnits { unMetric, unEnglish };
enum TShowMargin { shNoMargin, shMargin };
enum TScaleType { stLin, stLog, stHor, stVert };
using TScaleTypes = TEnumSet<TScaleType>;
enum TAxisStyle {
    asGrid,
    asNoText,
    asPrefix,
    asFixed,
    asLeft,
    asTop,
    asRight,
    asBottom,
    asRotate,
    asNoZero,
    asWeekday
};
using TAxisStyles = TEnumSet<TAxisStyle>;
enum TPrinterOrientation { poPortrait, poLandscape };

struct TUserScale {
    bool lin = true;
    bool hor = true;
    double scanf = 0;
    double scend = 0;
    double scfak = 0;
    double scoff = 0;
};

struct TAxis {
    int Digits = -999; // -999: automatic
    double Abst = 0;   // label reference point from the axis line
    double XG = 0;     // half length of a major tick
    double XF = 0;     // half length of a minor tick
    double TSz = 0;    // label text height
    double LnTh = 0;   // axis line width
};

// Colours of a cell grid: Low..High onto a sequence from dark violet over blue and green to
// yellow, so that the lowest value never looks like a blank cell. Values below Low take the
// first colour, values above High the top colour.
struct TColorScale {
    double Low = 0;
    double High = 1;
    TColor Color(double v) const;
};
// The value of a cell (column from the left, row from the top); NaN: no value, left blank.
using TCellValue = std::function<double(int col, int row)>;

// The 16-colour palette; indices above 15 are taken as 15.
TColor PaletteColor(unsigned index);
// Axis defaults of a unit system.
TAxis DefaultAxisProperties(TUnits units);

class TPlot {
public:
    // Create: on a canvas that belongs to the caller and must outlive the plot.
    explicit TPlot(TCanvas* NewCanvas);
    // Create1: without a canvas.
    TPlot();
    virtual ~TPlot() = default;
    TPlot(const TPlot&) = delete;
    TPlot& operator=(const TPlot&) = delete;

    bool POEMConvert = false;
    TUnits PlotUnits = unMetric;
    double scx0 = 100;
    double scy0 = 100;
    int PenStat = 0; // 3 pen up, 2 pen down
    TColor ActPenColor = 0;
    TColor ActBgColor = 0;
    std::uint16_t ActBgTPFarbe = 0;
    TFPoint Posit;
    TFPoint UserOrigin;
    TFPoint Offset;
    TFPoint Fac;
    TUserScale Xsc[9]; // 1..8 used
    TUserScale Tsc;
    TFontStyles TextStyle = 0;
    float TextHgt = 0.5f;
    float TextAngle = 0;
    bool TextBackMode = false;
    bool RotReverse = false;
    bool FontChange = true;
    TCanvas* PlotCanvas = nullptr;
    TFRect PlotField;
    TFRect UserField;
    TRect PaperField;
    TRect WindRand;
    TRect WindField;
    TAxis AxisProperties;
    double Ratio = 0;
    double SymbolHeight = 0;
    // Bounds of the labels the last numbered axis drew, relative plot units (Left > Right
    // when it drew none), for texts placed beside it.
    TFRect AxisLabelBounds;

    // Properties.
    TColor PenColor() const;
    void SetPenColor(TColor c);
    TColor BackColor() const { return ActBgColor; }
    void SetBackColorValue(TColor c); // the property writer: also the canvas brush
    TUnits Units() const { return PlotUnits; }
    void SetUnits(TUnits Value);
    bool OEMConvert() const { return POEMConvert; }
    void SetOEMConvert(bool Value) { POEMConvert = Value; }

    // Paper.
    void GetPaperSize(const TPrinterPage& APrinter, double& Width, double& Height) const;
    void GetPaperSize(double& Width, double& Height) const; // the default printer
    void GetDefMargins(TPrinterOrientation Orientation, TFRect& Margin) const;

    // Plot field and windows.
    void SetPlotField(TFPoint ASize, TFRect ARand);
    void SetPrintWindow(TShowMargin ShowRand);
    void SetClipWindow(const TRect& Rect);
    void SetScreenWindow(TShowMargin ShowRand, TPoint Size);
    void SetScreenWindowEx(TPoint WinSize, TFPoint Origin, TFPoint Zoom);
    void GetActWindow(std::int16_t& x, std::int16_t& y) const;
    void ViewToWindow(TPoint& Pt) const;
    void WindowToView(TPoint& Pt) const;

    // Plot units <-> logical units.
    void RawScale(double x, double y, int& gx, int& gy) const;
    void Scale(double x, double y, int& gx, int& gy) const;
    void InvScale(int gx, int gy, double& x, double& y) const;
    void CScale(double X, double Y, int& IX, int& IY) const;
    void InvCScale(int ix, int iy, double& x, double& y) const;

    // User field and scales.
    void DefUserField(int Mode, double XL, double XR, double YU, double YO);
    void DefUserScale(int varNr, TScaleTypes ScalTyp, double XLL, double XUR);
    double UserScale(int varNr, double Val) const;
    double RelUserScale(int varNr, double Val) const;
    double InvUserScale(int varNr, double Val) const;
    bool InUserRange(int varNr, double& Val) const;
    double GetUserMinValue(int varNr) const;
    double GetUserMaxValue(int varNr) const;

    // Colours, pen, marks.
    void SetColor(std::uint16_t TPFarbe);
    std::uint16_t SetBackColor(std::uint16_t TPFarbe);
    std::uint16_t GetBackColor() const { return ActBgTPFarbe; }
    void SetLineStyle(int Typ);
    void SetLineWidth(int Width);
    int GetLineWidth() const;
    void SetSymbolSize(double Size) { SymbolHeight = Size; }

    // Drawing.
    void MoveA(double X, double Y);
    void DrawA(double X, double Y);
    void CPlot(double XIN, double YIN, int PenMode, int Mark);
    void PlotDot(double x, double y, TColor Col);
    void PlotRect(double x1, double y1, double x2, double y2, TColor Col);
    void ClrBox(double x1, double y1, double x2, double y2, std::uint16_t Bak);
    void PlotImage(double x, double y, double w, double h, const QImage& Bitmap);
    // A grid of Columns x Rows cells filling the box (x1, y1) lower left to (x2, y2) upper
    // right, row 0 at the top, drawn as one image; cells without a value stay blank.
    void PlotCells(double x1, double y1, double x2, double y2, int Columns, int Rows,
                   const TCellValue& Value, const TColorScale& Scale);
    // The legend of a cell grid: a bar from x1 to x2 over the user field's height, its colours
    // along the vertical user scale varNr (defined by the caller from Scale.Low to
    // Scale.High), numbered on its right like an axis of that scale.
    void PlotColorBar(int varNr, double x1, double x2, const TColorScale& Scale, TColor Farbe);
    void PlotFrame(const TRect& Border, TColor FCol, TPenStyle FStyle, TPenMode FMode);
    void PlotCrosshair(TPoint Center, TColor FCol, TPenStyle FStyle, TPenMode FMode);

    void InitPlot(bool Clear, TColor Col);
    void StartPlot(bool Clear, std::uint16_t BakCol);
    void EndPlot() {}

    // Text output.
    virtual double GetTextHeight() const;
    virtual double GetTextWidth(const QString& s) const;
    virtual void SetTextHeight(double ASize);
    virtual void SetTextSize(double ASize);
    virtual void SetTextStyle(int Style);
    virtual void SetTextDir(double Angle);
    virtual void PlotStr(double X, double Y, const QString& S, bool Format, int Align,
                         std::uint16_t TPFarbe);
    virtual void PlotColStr(double X, double Y, const QString& S, bool Format, int Align,
                            TColor Farbe);
    void SetTextFont(const QString& FName);
    void SetReverseDir(bool Reverse) { RotReverse = Reverse; }
    void SetTransparent(bool ATrans) { TextBackMode = ATrans; }
    void PlotFontStr(double X, double Y, const QString& S, bool Format, int Align, TColor Farbe,
                     const QString& FName);
    QString StrTrunc(const QString& s, double x) const;

    // Axes.
    void SetAxisProp(int ADec, double ASize, double AThick, double ADist, double ACoLen,
                     double AFiLen);
    void PlotColAxis(int varNr, double Pos, double Grob, int Teil, TAxisStyles AxStyle,
                     TColor Farbe);
    void Axis(int varNr, double Pos, double Grob, int Teil, TAxisStyles AxStyle,
              std::uint16_t TPFarbe);
    double GetGrid(int varNr) const;
    int GetFGrid(int varNr, double Grob) const;

    // Time scale and axis.
    void DefTimeScale(TDateTime TAnf, TDateTime TEnd);
    double TimeScale(TDateTime Val) const { return Tsc.scfak * Val + Tsc.scoff; }
    TDateTime InvTimeScale(double Val) const { return (Val - Tsc.scoff) / Tsc.scfak; }
    static void TimeGrid(TDateTime Anf, TDateTime Ende, TDateTime& AGrob, double& Zwg,
                         TDateTime& AFein, double& Zwf, int& IFein);
    bool PlotTime(double X, double Y, TDateTime DT, double Zwg, int Align, TColor Farbe);
    void PlotDate(double X, double Y, TDateTime DT, bool Wd, int Align, TColor Farbe);
    void TimeAxis(double Pos, TAxisStyles AxStyle, TColor Farbe, double& Grid);

private:
    bool ValidScale(int varNr) const { return varNr >= 1 && varNr <= 8; }
    void LogicalWindow(const TRect& r, int mapMode);
    // Where a label centred at X is centred so that it ends at the field's right edge at most.
    double EdgeLabelCentre(double X, const QString& text) const;
    void PlotEdgeLabel(double X, double Y, const QString& text, int Align, TColor Farbe);
    void LinearAxisTicks(int v, double Pos, double Grob, int Teil, TAxisStyles AxStyle,
                         TColor Farbe, int digits, double lx, double ly, int code);
    void LogAxisTicks(int v, double Pos, TAxisStyles AxStyle, TColor Farbe, double lx, double ly,
                      int code);
    void AxisTick(int v, double Pos, double t, double half);
    void AxisGridLine(int v, double t);
    void AxisLabel(int v, double t, double value, int digits, TAxisStyles AxStyle, TColor Farbe,
                   double lx, double ly, int code);
};

// Text helpers of the engine.
QString OEMToAnsi(const QString& s);
QString FloatToPlotStr(double Value, int n);
QString ANumb(double F, int N);
QString ZNumb(double x, int n);
// Fixed-point label text with n significant digits; Sep 0 = the locale's separator.
QString FloatToStrDigits(int n, QChar Sep, double x);
