#pragma once
// The two chart pages' drawings on a plot object: the mean power (or flow) over a time range
// and the consumption accumulating over a month. Free of widgets, so that tests and an export
// draw them on any canvas; the caller has set the plot's field and window.
#include "platform/DateTime.h"
#include "store/Records.h"

#include <QString>
#include <optional>

class TPlot;

// The vertical titles of the two charts.
QString PowerChartTitle(TDisplayMode Mode);
QString ConsumptionChartTitle(TDisplayMode Mode);

struct TPowerChartArgs {
    TDisplayMode Mode = dmStrom;
    TDateTime ADt = 0, EDt = 0; // the shown range
    double FullScale = 1;       // top of the y axis
    bool TimeMark = false;      // second curve from FDt over the same length
    TDateTime FDt = 0;
};

// Draws the power chart of Data and returns the consumption summed over the range.
double PlotPowerChart(TPlot& Plot, const TDataArray& Data, const TPowerChartArgs& Args);

// 00:00 of the last day of MonStart's month: the end of the consumption chart's window.
TDateTime ConsumptionWindowEnd(TDateTime MonStart);
// The sum of E over the window (readings with Iv 0 too, damaged ones left out); 100 when it is
// at most 0.1.
double ConsumptionTotal(const TDataArray& Data, TDateTime MonStart);
void PlotConsumptionChart(TPlot& Plot, const TDataArray& Data, TDateTime MonStart,
                          TDisplayMode Mode);

// The full scale one step up or down from Value, on one decimal; nullopt when going down from
// 0.15 or less. Going down takes the step that going up took to reach Value.
std::optional<double> StepYRange(double Value, bool Up);
