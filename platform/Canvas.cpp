// The device-context style canvas over QPainter: logical units, mapping modes, primitives.
#include "platform/Canvas.h"

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QTransform>
#include <QVector>
#include <algorithm>
#include <cmath>

QColor ColorToQColor(TColor c) {
    return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

TColor QColorToColor(const QColor& c) {
    return TColor(c.red()) | (TColor(c.green()) << 8) | (TColor(c.blue()) << 16);
}

int TFont::Size() const {
    return int(std::lround(-FHeight * 72.0 / PixelsPerInch));
}

void TFont::SetSize(int points) {
    FHeight = -int(std::lround(points * double(PixelsPerInch) / 72));
}

namespace {

int RoundHalfUp(double v) {
    return int(std::floor(v + 0.5));
}

QPainter::CompositionMode CompositionOf(TPenMode m) {
    switch (m) {
    case pmBlack:
        return QPainter::RasterOp_ClearDestination;
    case pmWhite:
        return QPainter::RasterOp_SetDestination;
    case pmNop:
        return QPainter::CompositionMode_Destination;
    case pmNot:
        return QPainter::RasterOp_NotDestination;
    case pmNotCopy:
        return QPainter::RasterOp_NotSource;
    case pmMergePenNot:
        return QPainter::RasterOp_SourceOrNotDestination;
    case pmMaskPenNot:
        return QPainter::RasterOp_SourceAndNotDestination;
    case pmMergeNotPen:
        return QPainter::RasterOp_NotSourceOrDestination;
    case pmMaskNotPen:
        return QPainter::RasterOp_NotSourceAndDestination;
    case pmMerge:
        return QPainter::RasterOp_SourceOrDestination;
    case pmNotMerge:
        return QPainter::RasterOp_NotSourceAndNotDestination;
    case pmMask:
        return QPainter::RasterOp_SourceAndDestination;
    case pmNotMask:
        return QPainter::RasterOp_NotSourceOrNotDestination;
    case pmXor:
        return QPainter::RasterOp_SourceXorDestination;
    case pmNotXor:
        return QPainter::RasterOp_NotSourceXorDestination;
    case pmCopy:
        break;
    }
    return QPainter::CompositionMode_SourceOver;
}

Qt::PenStyle QtPenStyle(TPenStyle s) {
    switch (s) {
    case psDash:
        return Qt::DashLine;
    case psDot:
        return Qt::DotLine;
    case psDashDot:
        return Qt::DashDotLine;
    case psDashDotDot:
        return Qt::DashDotDotLine;
    case psClear:
        return Qt::NoPen;
    case psSolid:
    case psInsideFrame:
        break;
    }
    return Qt::SolidLine;
}

// Em height per unit of cell height (ascent + descent) of a face.
double EmPerCell(const QFont& f) {
    QFont probe(f);
    probe.setPixelSize(1000);
    QFontMetricsF fm(probe);
    const double cell = fm.ascent() + fm.descent();
    return cell > 0 ? 1000.0 / cell : 1.0;
}

// A run of four or more consecutive points in one device column becomes its first point, its
// lowest and highest in the order they come, and its last: the run's segments all lie in the
// column and together cover it from the lowest to the highest point, as the shorter path does.
// A month of minute readings puts dozens of points into each column of a chart.
void CollapseColumns(QVector<QPoint>& pts) {
    const qsizetype n = pts.size();
    qsizetype out = 0;
    for (qsizetype i = 0; i < n;) {
        qsizetype j = i, lo = i, hi = i;
        while (j + 1 < n && pts[j + 1].x() == pts[i].x()) {
            ++j;
            if (pts[j].y() < pts[lo].y()) lo = j;
            if (pts[j].y() > pts[hi].y()) hi = j;
        }
        if (j - i < 3) {
            for (qsizetype k = i; k <= j; ++k) pts[out++] = pts[k];
        } else {
            const qsizetype a = std::min(lo, hi), b = std::max(lo, hi);
            const QPoint first = pts[i], pa = pts[a], pb = pts[b], last = pts[j];
            pts[out++] = first;
            if (a != i) pts[out++] = pa;
            if (b != a && b != i && b != j) pts[out++] = pb;
            pts[out++] = last;
        }
        i = j + 1;
    }
    pts.resize(out);
}

} // namespace

TCanvas::TCanvas(QPaintDevice* device) : FDevice(device) {}

TCanvas::~TCanvas() {
    EndPaint();
}

TCanvas::TCanvas(QPainter& shared) : FDevice(shared.device()), FShared(&shared) {}

bool TCanvas::BeginPaint() {
    if (FPainter) return true;
    if (FShared) return FShared->isActive();
    if (!FDevice) return false;
    FPainter = std::make_unique<QPainter>();
    if (!FPainter->begin(FDevice)) {
        FPainter.reset();
        return false;
    }
    return true;
}

void TCanvas::EndPaint() {
    Flush();
    if (FPainter) {
        FPainter->end();
        FPainter.reset();
    }
}

QPainter* TCanvas::Painter() {
    if (FShared) return FShared->isActive() ? FShared : nullptr;
    if (!FPainter && FDevice) BeginPaint();
    return FPainter.get();
}

QPaintDevice* TCanvas::MetricsDevice() const {
    // Without a device text is measured as on a 96 dpi image.
    static QImage reference = [] {
        QImage img(1, 1, QImage::Format_RGB32);
        img.setDotsPerMeterX(3780);
        img.setDotsPerMeterY(3780);
        return img;
    }();
    return FDevice ? FDevice : &reference;
}

int TCanvas::DpiX() const {
    return MetricsDevice()->logicalDpiX();
}
int TCanvas::DpiY() const {
    return MetricsDevice()->logicalDpiY();
}

// ---- mapping ----

int TCanvas::SetMapMode(int mode) {
    Flush();
    const int old = FMapMode;
    if (mode == MM_TEXT || mode == MM_LOMETRIC || mode == MM_HIENGLISH || mode == MM_ANISOTROPIC)
        FMapMode = mode;
    return old;
}

void TCanvas::SetWindowOrgEx(int x, int y, TPoint* old) {
    Flush();
    if (old) *old = FWinOrg;
    FWinOrg = {x, y};
}

void TCanvas::SetWindowExtEx(int x, int y, TPoint* old) {
    Flush();
    if (old) *old = GetWindowExtEx();
    if (FMapMode == MM_ANISOTROPIC && x != 0 && y != 0) FWinExt = {x, y};
}

void TCanvas::SetViewportOrgEx(int x, int y, TPoint* old) {
    Flush();
    if (old) *old = FViewOrg;
    FViewOrg = {x, y};
}

void TCanvas::SetViewportExtEx(int x, int y, TPoint* old) {
    Flush();
    if (old) *old = GetViewportExtEx();
    if (FMapMode == MM_ANISOTROPIC && x != 0 && y != 0) FViewExt = {x, y};
}

TPoint TCanvas::GetWindowExtEx() const {
    switch (FMapMode) {
    case MM_LOMETRIC:
        return {254, 254};
    case MM_HIENGLISH:
        return {1000, 1000};
    case MM_ANISOTROPIC:
        return FWinExt;
    default:
        return {1, 1};
    }
}

TPoint TCanvas::GetViewportExtEx() const {
    switch (FMapMode) {
    case MM_LOMETRIC:
    case MM_HIENGLISH:
        return {DpiX(), -DpiY()};
    case MM_ANISOTROPIC:
        return FViewExt;
    default:
        return {1, 1};
    }
}

TCanvas::TMapping TCanvas::Scales() const {
    const TPoint we = GetWindowExtEx(), ve = GetViewportExtEx();
    return {double(ve.X) / we.X, double(ve.Y) / we.Y};
}

TPoint TCanvas::LPtoDP(TPoint p) const {
    const TMapping m = Scales();
    return {RoundHalfUp((p.X - FWinOrg.X) * m.sx) + FViewOrg.X,
            RoundHalfUp((p.Y - FWinOrg.Y) * m.sy) + FViewOrg.Y};
}

TPoint TCanvas::DPtoLP(TPoint p) const {
    const TMapping m = Scales();
    return {RoundHalfUp((p.X - FViewOrg.X) / m.sx) + FWinOrg.X,
            RoundHalfUp((p.Y - FViewOrg.Y) / m.sy) + FWinOrg.Y};
}

void TCanvas::LPtoDP(TPoint* points, int count) const {
    for (int i = 0; i < count; ++i) points[i] = LPtoDP(points[i]);
}

void TCanvas::DPtoLP(TPoint* points, int count) const {
    for (int i = 0; i < count; ++i) points[i] = DPtoLP(points[i]);
}

int TCanvas::SetBkMode(int mode) {
    const int old = FBkMode;
    if (mode == TRANSPARENT || mode == OPAQUE) FBkMode = mode;
    return old;
}

// ---- lines ----

void TCanvas::MoveTo(int x, int y) {
    FlushLine();
    FPenPos = {x, y};
}

void TCanvas::LineTo(int x, int y) {
    // Joined segments with one pen are drawn as one polyline: much cheaper than one call per
    // segment. Raster modes other than copy stay segment by segment (overlaps would cancel).
    if (!FPending.empty() && (Pen != FPendingPen || Pen.Mode != pmCopy)) FlushLine();
    if (FPending.empty()) {
        FPending.push_back(FPenPos);
        FPendingPen = Pen;
    }
    FPending.push_back({x, y});
    FPenPos = {x, y};
    if (Pen.Mode != pmCopy) FlushLine();
}

void TCanvas::FlushLine() {
    if (FPending.size() >= 2) {
        const TPen current = Pen;
        Pen = FPendingPen;
        DoLine(FPending);
        Pen = current;
    }
    FPending.clear();
}

void TCanvas::Flush() {
    FlushLine();
}

void TCanvas::DoLine(const std::vector<TPoint>& polyline) {
    QPainter* p = Painter();
    if (!p || Pen.Style == psClear) return;
    const TMapping m = Scales();
    // As on the original device, a styled pen is one pixel wide, and a pen wider than one
    // logical unit is always solid.
    const bool styled = Pen.Style != psSolid && Pen.Style != psInsideFrame && Pen.Width <= 1;
    const int w = int(std::lround(Pen.Width * std::fabs(m.sx)));
    QPen pen(ColorToQColor(Pen.Color));
    pen.setStyle(styled ? QtPenStyle(Pen.Style) : Qt::SolidLine);
    p->setRenderHint(QPainter::Antialiasing, false);
    p->setCompositionMode(CompositionOf(Pen.Mode));
    QVector<QPoint> pts;
    pts.reserve(qsizetype(polyline.size()));
    for (const TPoint& lp : polyline) {
        const TPoint d = LPtoDP(lp);
        pts.append(QPoint(d.X, d.Y));
    }
    if (styled || w <= 1) {
        pen.setWidth(0); // one device pixel
        pen.setCapStyle(Qt::FlatCap);
        p->setPen(pen);
        // Thin lines shrink a column's run too: solid, the pixels stay the same; dotted, the
        // pattern runs on over the fewer, longer strokes and a column full of points stays
        // the dotted column it was.
        if (Pen.Mode == pmCopy) CollapseColumns(pts);
        p->drawPolyline(pts.constData(), int(pts.size()));
    } else {
        // Wide lines segment by segment: stroking a long polyline as one outline costs
        // seconds, separate segments with square ends look the same and cost milliseconds.
        pen.setWidth(w);
        pen.setCapStyle(Qt::SquareCap);
        p->setPen(pen);
        // Each segment is filled on its own, so the pixels are the union of the segments' and
        // a column's run may shrink to its extremes (raster modes other than copy see every
        // overlap and keep all).
        if (Pen.Mode == pmCopy) CollapseColumns(pts);
        QVector<QLine> lines;
        lines.reserve(pts.size());
        for (qsizetype i = 1; i < pts.size(); ++i) lines.append(QLine(pts[i - 1], pts[i]));
        p->drawLines(lines);
    }
    p->setCompositionMode(QPainter::CompositionMode_SourceOver);
}

// ---- areas and images ----

void TCanvas::FillRect(const TRect& r) {
    Flush();
    DoFillRect(r);
}

void TCanvas::DoFillRect(const TRect& r) {
    QPainter* p = Painter();
    if (!p || Brush.Style == bsClear) return;
    const TPoint a = LPtoDP({r.Left, r.Top}), b = LPtoDP({r.Right, r.Bottom});
    const QRect dr(QPoint(std::min(a.X, b.X), std::min(a.Y, b.Y)),
                   QPoint(std::max(a.X, b.X) - 1, std::max(a.Y, b.Y) - 1));
    if (dr.isEmpty()) return;
    p->setCompositionMode(QPainter::CompositionMode_SourceOver);
    p->fillRect(dr, ColorToQColor(Brush.Color));
}

void TCanvas::StretchDraw(const TRect& r, const QImage& image) {
    Flush();
    DoStretchDraw(r, image);
}

void TCanvas::DoStretchDraw(const TRect& r, const QImage& image) {
    QPainter* p = Painter();
    if (!p || image.isNull()) return;
    const TPoint a = LPtoDP({r.Left, r.Top}), b = LPtoDP({r.Right, r.Bottom});
    const QRect dr(QPoint(std::min(a.X, b.X), std::min(a.Y, b.Y)),
                   QPoint(std::max(a.X, b.X) - 1, std::max(a.Y, b.Y) - 1));
    if (dr.isEmpty()) return;
    p->setCompositionMode(QPainter::CompositionMode_SourceOver);
    if (SmoothStretch) {
        p->setRenderHint(QPainter::SmoothPixmapTransform, true);
        p->drawImage(dr, image);
        return;
    }
    const bool smooth = p->testRenderHint(QPainter::SmoothPixmapTransform);
    p->setRenderHint(QPainter::SmoothPixmapTransform, false);
    p->drawImage(dr, image);
    p->setRenderHint(QPainter::SmoothPixmapTransform, smooth);
}

// ---- text ----

std::optional<TLogFont> TCanvas::SelectFont(const std::optional<TLogFont>& font) {
    std::optional<TLogFont> old = FSelected;
    FSelected = font;
    return old;
}

TLogFont TCanvas::ActiveLogFont() const {
    if (FSelected) return *FSelected;
    TLogFont lf;
    lf.FaceName = Font.Name;
    lf.Height = Font.Height();
    lf.Weight = (Font.Style & fsBold) ? 700 : 400;
    lf.Italic = Font.Style & fsItalic;
    lf.Underline = Font.Style & fsUnderline;
    lf.StrikeOut = Font.Style & fsStrikeOut;
    return lf;
}

TCanvas::TTextScales TCanvas::TextScales(const TLogFont& lf) const {
    const TMapping m = Scales();
    const double e = lf.Escapement / 10.0 * M_PI / 180.0;
    const double c = std::cos(e), s = -std::sin(e); // logical direction of the text
    TTextScales t;
    t.along = std::hypot(c * m.sx, s * m.sy);
    t.angle = std::atan2(-s * m.sy, c * m.sx) * 180.0 / M_PI;
    return t;
}

QFont TCanvas::DeviceFont(double* angle) const {
    const TLogFont lf = ActiveLogFont();
    QFont f(lf.FaceName);
    f.setWeight(lf.Weight >= 700   ? QFont::Bold
                : lf.Weight >= 600 ? QFont::DemiBold
                                   : QFont::Normal);
    f.setItalic(lf.Italic);
    f.setUnderline(lf.Underline);
    f.setStrikeOut(lf.StrikeOut);
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setStyleStrategy(lf.Antialiased ? QFont::PreferAntialias : QFont::NoAntialias);
    // The height follows the y scale whatever the direction, as on the original device;
    // glyph widths keep their natural proportion.
    const TTextScales t = TextScales(lf);
    double em = std::fabs(lf.Height * Scales().sy);
    if (lf.Height > 0) em *= EmPerCell(f);
    if (em < 0.5) em = 0.5;
    f.setPointSizeF(em * 72.0 / DpiY());
    if (angle) *angle = t.angle;
    return f;
}

// Measured along the text's own direction, so that rotated text is placed right in a
// mapping with different x and y scales.
int TCanvas::TextWidth(const QString& text) const {
    if (text.isEmpty()) return 0;
    const QFontMetricsF fm(DeviceFont(), MetricsDevice());
    return RoundHalfUp(fm.horizontalAdvance(text) / TextScales(ActiveLogFont()).along);
}

int TCanvas::TextHeight(const QString& text) const {
    Q_UNUSED(text);
    const QFontMetricsF fm(DeviceFont(), MetricsDevice());
    return RoundHalfUp((fm.ascent() + fm.descent()) / std::fabs(Scales().sy));
}

void TCanvas::TextOut(int x, int y, const QString& text) {
    Flush();
    DoTextOut({x, y}, text);
}

void TCanvas::DoTextOut(TPoint pt, const QString& text) {
    QPainter* p = Painter();
    if (!p || text.isEmpty()) return;
    double angle = 0;
    const QFont f = DeviceFont(&angle);
    const QFontMetricsF fm(f, MetricsDevice());
    const TPoint d = LPtoDP(pt);
    p->save();
    p->setCompositionMode(QPainter::CompositionMode_SourceOver);
    p->setRenderHint(QPainter::TextAntialiasing, true);
    p->translate(d.X, d.Y);
    p->rotate(-angle);
    if (FBkMode == OPAQUE)
        p->fillRect(QRectF(0, 0, fm.horizontalAdvance(text), fm.ascent() + fm.descent()),
                    ColorToQColor(Brush.Color));
    p->setFont(f);
    p->setPen(ColorToQColor(Font.Color));
    p->drawText(QPointF(0, fm.ascent()), text);
    p->restore();
}
