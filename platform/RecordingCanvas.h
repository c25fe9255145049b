#pragma once
// A canvas that logs every primitive in logical units together with the state it was drawn
// with, for tests of drawing code. With a device it paints as well.
#include "platform/Canvas.h"

#include <vector>

struct TCanvasRecord {
    enum TKind { rkLine, rkFill, rkText, rkImage };
    TKind Kind = rkLine;
    std::vector<TPoint> Points; // rkLine: the joined points; rkText: the reference point
    TRect Rect;                 // rkFill, rkImage
    QString Text;               // rkText
    TPen Pen;
    TBrush Brush;
    TLogFont Font;        // rkText: the font in use (selected or canvas font)
    TColor FontColor = 0; // rkText
    int BkMode = OPAQUE;  // rkText
    int TextWidth = 0;    // rkText, logical units
    int TextCell = 0;     // rkText: the cell's thickness across the text, logical units
};

class TRecordingCanvas : public TCanvas {
public:
    explicit TRecordingCanvas(QPaintDevice* device = nullptr) : TCanvas(device) {}

    // Flushes first, so that pending lines are in the log.
    const std::vector<TCanvasRecord>& Records();
    void Clear();

    // Every single segment (pairs of points) of the logged lines, in drawing order.
    struct TSegment {
        TPoint From, To;
        TPen Pen;
    };
    std::vector<TSegment> Segments();
    std::vector<TCanvasRecord> Texts();

protected:
    void DoLine(const std::vector<TPoint>& polyline) override;
    void DoFillRect(const TRect& r) override;
    void DoTextOut(TPoint p, const QString& text) override;
    void DoStretchDraw(const TRect& r, const QImage& image) override;

private:
    std::vector<TCanvasRecord> FRecords;
};
