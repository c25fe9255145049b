#pragma once
// A device-context style canvas over QPainter: integer logical units, mapping modes with
// window and viewport, pens with raster modes, brushes, fonts (also rotated) and text out with
// the top-left corner of the text cell as reference. Draws on any QPaintDevice (widget, image,
// printer); without a device it only keeps state and measures text.
#include <QImage>
#include <QPainter>
#include <QPoint>
#include <QString>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

// $00BBGGRR, as the original colour values.
using TColor = std::uint32_t;
constexpr TColor clBlack = 0x000000;
constexpr TColor clWhite = 0xFFFFFF;
constexpr TColor clRed = 0x0000FF;
constexpr TColor clBlue = 0xFF0000;
QColor ColorToQColor(TColor c);
TColor QColorToColor(const QColor& c);

struct TPoint {
    int X = 0;
    int Y = 0;
    friend bool operator==(const TPoint&, const TPoint&) = default;
};
struct TRect {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
    friend bool operator==(const TRect&, const TRect&) = default;
};

enum TMapMode { MM_TEXT = 1, MM_LOMETRIC = 2, MM_HIENGLISH = 5, MM_ANISOTROPIC = 8 };
enum TBkMode { TRANSPARENT = 1, OPAQUE = 2 };

enum TPenStyle { psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear, psInsideFrame };
// Raster operations in the original order.
enum TPenMode {
    pmBlack,
    pmWhite,
    pmNop,
    pmNot,
    pmCopy,
    pmNotCopy,
    pmMergePenNot,
    pmMaskPenNot,
    pmMergeNotPen,
    pmMaskNotPen,
    pmMerge,
    pmNotMerge,
    pmMask,
    pmNotMask,
    pmXor,
    pmNotXor
};
enum TBrushStyle { bsSolid, bsClear };

enum TFontStyle : std::uint8_t { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };
using TFontStyles = std::uint8_t; // bits of TFontStyle

struct TPen {
    TColor Color = clBlack;
    int Width = 1; // logical units
    TPenStyle Style = psSolid;
    TPenMode Mode = pmCopy;
    friend bool operator==(const TPen&, const TPen&) = default;
};

struct TBrush {
    TColor Color = clWhite;
    TBrushStyle Style = bsSolid;
};

// The canvas font. Height < 0 is a character (em) height, Height > 0 a cell height
// (ascent + descent), both in logical units; Size is in points at 96 pixels per inch, so
// setting one sets the other as the original does.
class TFont {
public:
    static constexpr int PixelsPerInch = 96;
    QString Name = QStringLiteral("Arial");
    TColor Color = clBlack;
    TFontStyles Style = 0;

    int Height() const { return FHeight; }
    void SetHeight(int h) { FHeight = h; }
    int Size() const;
    void SetSize(int points);

private:
    int FHeight = -13;
};

// A font built for selection, like a logical font record. Escapement is in tenths of a degree;
// the text runs along (cos e, -sin e) in logical units, so in a mapping with y growing
// upwards a positive escapement turns the text clockwise as seen on the device.
struct TLogFont {
    int Height = 0; // as TFont::Height
    int Escapement = 0;
    int Orientation = 0; // kept for the record; glyphs follow the escapement
    int Weight = 400;    // 400 normal, 600 semibold, 700 bold
    bool Italic = false;
    bool Underline = false;
    bool StrikeOut = false;
    bool Antialiased = true;
    QString FaceName = QStringLiteral("Arial");
};

class TCanvas {
public:
    explicit TCanvas(QPaintDevice* device = nullptr);
    // Draws through a painter that the caller has begun and keeps (a page of a report or a
    // print job, with the caller's translation and clip); EndPaint then only flushes.
    explicit TCanvas(QPainter& shared);
    virtual ~TCanvas();
    TCanvas(const TCanvas&) = delete;
    TCanvas& operator=(const TCanvas&) = delete;

    QPaintDevice* Device() const { return FDevice; }
    // Drawing opens a painter on the device when needed; EndPaint flushes and closes it (a
    // widget must have it closed before its paint event returns: see TCanvasPaintScope).
    bool BeginPaint();
    void EndPaint();
    bool Painting() const { return FPainter != nullptr || (FShared && FShared->isActive()); }

    TPen Pen;
    TBrush Brush;
    TFont Font;
    // Stretch-draw blends neighbouring pixels; off, each pixel keeps its colour (cell grids).
    bool SmoothStretch = true;

    // Mapping: device = (logical - window origin) * viewport ext / window ext + viewport
    // origin. The extents are fixed by the mode except in MM_ANISOTROPIC.
    int SetMapMode(int mode); // returns the previous mode
    int GetMapMode() const { return FMapMode; }
    void SetWindowOrgEx(int x, int y, TPoint* old = nullptr);
    void SetWindowExtEx(int x, int y, TPoint* old = nullptr);
    void SetViewportOrgEx(int x, int y, TPoint* old = nullptr);
    void SetViewportExtEx(int x, int y, TPoint* old = nullptr);
    TPoint GetWindowOrgEx() const { return FWinOrg; }
    TPoint GetWindowExtEx() const;
    TPoint GetViewportOrgEx() const { return FViewOrg; }
    TPoint GetViewportExtEx() const;
    void DPtoLP(TPoint* points, int count) const;
    void LPtoDP(TPoint* points, int count) const;
    TPoint LPtoDP(TPoint p) const;
    TPoint DPtoLP(TPoint p) const;
    // Device pixels per inch of the device (96 without one).
    int DpiX() const;
    int DpiY() const;

    int SetBkMode(int mode); // returns the previous mode
    int GetBkMode() const { return FBkMode; }

    TPoint PenPos() const { return FPenPos; }
    void MoveTo(int x, int y);
    void LineTo(int x, int y);
    // Fills with the brush; the corners may come in any order; right and bottom edges are
    // excluded as on the original.
    void FillRect(const TRect& r);
    void StretchDraw(const TRect& r, const QImage& image);

    // Selects a built font in place of Font for text out and text width; nullopt goes back
    // to Font. Returns the font selected before.
    std::optional<TLogFont> SelectFont(const std::optional<TLogFont>& font);
    const std::optional<TLogFont>& SelectedFont() const { return FSelected; }
    // Text with the top-left corner of its cell at (x, y), in the font colour; opaque
    // background mode fills the cell with the brush colour first.
    void TextOut(int x, int y, const QString& text);
    // Logical units along the direction of the text.
    int TextWidth(const QString& text) const;
    int TextHeight(const QString& text) const; // cell height in logical y units

    // Draws what is pending (joined line segments).
    void Flush();

protected:
    // What reaches the device, in logical units. Overridden by the recording canvas.
    virtual void DoLine(const std::vector<TPoint>& polyline);
    virtual void DoFillRect(const TRect& r);
    virtual void DoTextOut(TPoint p, const QString& text);
    virtual void DoStretchDraw(const TRect& r, const QImage& image);
    QPainter* Painter();

    struct TMapping {
        double sx, sy; // device units per logical unit (signed)
    };
    TMapping Scales() const;
    // The font of text out in device pixels and the visible angle (degrees, counter-
    // clockwise on the device).
    QFont DeviceFont(double* angle = nullptr) const;
    TLogFont ActiveLogFont() const;
    struct TTextScales {
        double along; // device units per logical unit along the text
        double angle; // visible direction, degrees counter-clockwise on the device
    };
    TTextScales TextScales(const TLogFont& lf) const;

private:
    void FlushLine();
    QPaintDevice* MetricsDevice() const;

    QPaintDevice* FDevice = nullptr;
    std::unique_ptr<QPainter> FPainter;
    QPainter* FShared = nullptr;
    int FMapMode = MM_TEXT;
    TPoint FWinOrg, FWinExt{1, 1}, FViewOrg, FViewExt{1, 1};
    int FBkMode = OPAQUE;
    TPoint FPenPos;
    std::optional<TLogFont> FSelected;
    std::vector<TPoint> FPending; // polyline in logical units
    TPen FPendingPen;
};

// Keeps a canvas painting for the lifetime of the scope (use in a paint event).
class TCanvasPaintScope {
public:
    explicit TCanvasPaintScope(TCanvas& canvas) : FCanvas(canvas) { FCanvas.BeginPaint(); }
    ~TCanvasPaintScope() { FCanvas.EndPaint(); }
    TCanvasPaintScope(const TCanvasPaintScope&) = delete;
    TCanvasPaintScope& operator=(const TCanvasPaintScope&) = delete;

private:
    TCanvas& FCanvas;
};
