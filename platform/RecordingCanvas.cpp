// The canvas that logs every primitive in logical units with the state it was drawn in.
#include "platform/RecordingCanvas.h"

#include <cmath>

// Each drawing primitive is copied into a list with its coordinates and state, then handed to the
// base canvas, which does the real output. Readers go through Records, which flushes the base
// canvas first so that lines still held back reach the list. The returned reference is to the live
// list, so further drawing or Clear can invalidate what was taken from it.
const std::vector<TCanvasRecord>& TRecordingCanvas::Records() {
    Flush();
    return FRecords;
}

void TRecordingCanvas::Clear() {
    // Without the flush, lines drawn before the call would turn up in the emptied log later.
    Flush();
    FRecords.clear();
}

std::vector<TRecordingCanvas::TSegment> TRecordingCanvas::Segments() {
    std::vector<TSegment> result;
    for (const TCanvasRecord& r : Records()) {
        if (r.Kind != TCanvasRecord::rkLine) continue;
        // A line of n points gives n - 1 segments; one with a single point gives none.
        for (size_t i = 1; i < r.Points.size(); ++i)
            result.push_back({r.Points[i - 1], r.Points[i], r.Pen});
    }
    return result;
}

std::vector<TCanvasRecord> TRecordingCanvas::Texts() {
    std::vector<TCanvasRecord> result;
    for (const TCanvasRecord& r : Records())
        if (r.Kind == TCanvasRecord::rkText) result.push_back(r);
    return result;
}

void TRecordingCanvas::DoLine(const std::vector<TPoint>& polyline) {
    TCanvasRecord r;
    r.Kind = TCanvasRecord::rkLine;
    r.Points = polyline;
    r.Pen = Pen;
    FRecords.push_back(std::move(r));
    TCanvas::DoLine(polyline);
}

void TRecordingCanvas::DoFillRect(const TRect& rect) {
    TCanvasRecord r;
    r.Kind = TCanvasRecord::rkFill;
    r.Rect = rect;
    r.Brush = Brush;
    FRecords.push_back(std::move(r));
    TCanvas::DoFillRect(rect);
}

void TRecordingCanvas::DoTextOut(TPoint p, const QString& text) {
    TCanvasRecord r;
    r.Kind = TCanvasRecord::rkText;
    r.Points = {p};
    r.Text = text;
    r.Brush = Brush;
    r.Font = ActiveLogFont();
    r.FontColor = Font.Color;
    r.BkMode = GetBkMode();
    r.TextWidth = TextWidth(text);
    // The cell's device height taken back across the text's direction (x for upright text
    // turned by 90 degrees, y for level text).
    const TMapping m = Scales();
    // Escapement counts tenths of a degree, so 900 is a quarter turn.
    const double e = r.Font.Escapement / 10.0 * M_PI / 180.0;
    const double across = std::hypot(std::sin(e) * m.sx, std::cos(e) * m.sy);
    // With sx 2, sy 4 and a text height of 10 the cell is 40 device units thick: level text
    // divides by 4 and gives 10, text turned by 90 degrees divides by 2 and gives 20.
    r.TextCell = int(std::lround(TextHeight(text) * std::fabs(m.sy) / across));
    FRecords.push_back(std::move(r));
    TCanvas::DoTextOut(p, text);
}

void TRecordingCanvas::DoStretchDraw(const TRect& rect, const QImage& image) {
    TCanvasRecord r;
    r.Kind = TCanvasRecord::rkImage;
    r.Rect = rect;
    FRecords.push_back(std::move(r));
    TCanvas::DoStretchDraw(rect, image);
}
