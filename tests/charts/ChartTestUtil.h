#pragma once
// What the chart tests read off a recorded drawing, in logical units of a 10 by 10 sheet on
// 1000 by 1000 pixels (the user field runs from x 100 to 980 and y 130 to 950).
#include "store/Records.h"
#include "tests/support/MonthData.h"
#include "tests/support/PlotTestUtil.h"

#include <QString>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace chartfix {

// Where a value of the y scale 0..top lies.
inline int YOf(double value, double top) {
    return int(std::lround(130 + 820 * value / top));
}

// The points of the curve drawn in this colour, in drawing order.
inline std::vector<TPoint> CurvePoints(TRecordingCanvas& canvas, TColor color) {
    std::vector<TPoint> points;
    for (const auto& s : canvas.Segments()) {
        if (s.Pen.Color != color) continue;
        if (points.empty() || !(points.back() == s.From)) points.push_back(s.From);
        points.push_back(s.To);
    }
    return points;
}

// Index of the first segment in this colour (-1 when none).
inline int FirstSegmentOf(TRecordingCanvas& canvas, TColor color) {
    const auto segs = canvas.Segments();
    for (size_t i = 0; i < segs.size(); ++i)
        if (segs[i].Pen.Color == color) return int(i);
    return -1;
}

// The y positions of the value axis's grid lines (drawn 2 units wide across the user field).
inline std::vector<int> GridLinesY(TRecordingCanvas& canvas) {
    std::vector<int> ys;
    for (const auto& s : canvas.Segments())
        if (s.Pen.Width == 2 && s.From.Y == s.To.Y && std::abs(s.To.X - s.From.X) == 880)
            ys.push_back(s.From.Y);
    return ys;
}

// The texts drawn turned upwards.
inline std::vector<QString> UpwardTexts(TRecordingCanvas& canvas) {
    std::vector<QString> texts;
    for (const auto& t : canvas.Texts())
        if (t.Font.Escapement != 0) texts.push_back(t.Text);
    return texts;
}

} // namespace chartfix
