#pragma once
// Helpers of the plot tests: images to draw on, pixels, ink and a plot on a recording canvas.
#include "platform/RecordingCanvas.h"
#include "plot/Winplot.h"

#include <QImage>
#include <QRect>
#include <memory>

inline QImage WhiteImage(int w, int h) {
    QImage img(w, h, QImage::Format_RGB32);
    img.setDotsPerMeterX(3780);
    img.setDotsPerMeterY(3780);
    img.fill(Qt::white);
    return img;
}

inline TColor Pixel(const QImage& img, int x, int y) {
    return QColorToColor(img.pixelColor(x, y));
}

// Bounding box of every pixel that is not white (empty when there is none).
QRect InkBounds(const QImage& img, const QRect& area = QRect());
// Bounding box of the pixels of exactly this colour.
QRect ColorBounds(const QImage& img, TColor c, const QRect& area = QRect());

// A plot on a recording canvas, a 10 by 10 sheet without margins mapped onto 1000 by 1000
// pixels: one logical unit is one pixel, and texts are measured at their true size.
struct TRecordedPlot {
    TRecordingCanvas Canvas;
    TPlot Plot{&Canvas};
    explicit TRecordedPlot(int pixels = 1000) : TRecordedPlot(pixels, pixels) {}
    // The sheet stretched over a paint box of this shape.
    TRecordedPlot(int width, int height) {
        Plot.SetPlotField(FPoint(10, 10), FRect(0, 0, 0, 0));
        Plot.SetScreenWindow(shNoMargin, {width, height});
        Plot.StartPlot(true, 15);
        Canvas.Clear();
    }
};
