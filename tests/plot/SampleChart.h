#pragma once
// A chart drawn the way the chart pages draw theirs: time axis along the bottom, value axis
// with prefix labels on the left, an upward title and a red curve. Shared by the image test
// and the drawing benchmark.
#include "plot/Winplot.h"

#include <functional>

inline void DrawSampleChart(TPlot& plot, TDateTime from, TDateTime to, double fullScale, int points,
                            const std::function<double(int)>& value) {
    plot.StartPlot(true, 15);
    plot.DefUserField(1, 1.0, 9.8, 1.3, 9.5);
    plot.DefTimeScale(from, to);
    plot.DefUserScale(5, {stLin, stVert}, 0, fullScale);
    plot.SetTextHeight(0.25);
    double grid;
    plot.TimeAxis(plot.UserScale(5, 0), {asGrid, asBottom, asWeekday}, clBlack, grid);
    plot.Axis(5, plot.TimeScale(from), plot.GetGrid(5), 10, {asGrid, asPrefix, asLeft}, 0);
    plot.SetTextHeight(0.4);
    plot.SetTextDir(90);
    plot.PlotStr(0.1, 5.0, QStringLiteral("Mittlere Leistung / W"), false, 6, 0);
    plot.SetTextDir(0);
    plot.SetColor(4);
    plot.SetLineStyle(0);
    for (int i = 0; i < points; ++i)
        plot.CPlot(plot.TimeScale(from + (to - from) * i / (points - 1)),
                   plot.UserScale(5, value(i)), i == 0 ? 3 : 2, 0);
    plot.EndPlot();
}
