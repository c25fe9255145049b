// Helpers of the plot tests: images, pixels, ink and a plot on a recording canvas.
#include "tests/support/PlotTestUtil.h"

// Scans an area pixel by pixel and returns the smallest rectangle round the pixels that a given
// test accepts; the two public helpers differ in that test. A null area means the whole image, and
// any other is clipped to it.
static QRect Bounds(const QImage& img, const QRect& area, bool (*hit)(QRgb, TColor), TColor c) {
    const QRect r = area.isNull() ? img.rect() : area.intersected(img.rect());
    int l = INT_MAX, t = INT_MAX, rr = INT_MIN, b = INT_MIN;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (hit(img.pixel(x, y), c)) {
                l = std::min(l, x), t = std::min(t, y);
                rr = std::max(rr, x), b = std::max(b, y);
            }
    // The left edge keeps its start value only if nothing was hit. Both corners are inclusive, so
    // a single pixel gives a 1 by 1 rectangle.
    return l == INT_MAX ? QRect() : QRect(QPoint(l, t), QPoint(rr, b));
}

QRect InkBounds(const QImage& img, const QRect& area) {
    return Bounds(
        img, area, [](QRgb p, TColor) { return (p & 0xFFFFFF) != 0xFFFFFF; }, 0);
}

QRect ColorBounds(const QImage& img, TColor c, const QRect& area) {
    return Bounds(
        img, area, [](QRgb p, TColor col) { return QColorToColor(QColor(p)) == col; }, c);
}
