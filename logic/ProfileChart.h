#pragma once
// The year page's views "Tagesprofil" and "Wärmebild" on a plot object: the mean power per
// quarter hour of the day as a line or steps, and the days against the time of day as a grid
// of coloured cells with its colour legend. Free of widgets, so that the page, the print and
// the chart files draw the same.
#include "logic/ChartSheet.h"
#include "logic/DayProfile.h"
#include "plot/Winplot.h"

#include <QPointF>

struct TProfileChartArgs {
    const TDayProfile* Profile = nullptr;
    TProfileDays Days = pdAll;
    bool Steps = true; // each quarter hour's mean level across it; else a line through them
};

void PlotDayProfile(TPlot& plot, const TProfileChartArgs& args);
// The chart with its heading and the base load beneath.
TChartSheet DayProfileSheet(const TProfileChartArgs& args);
// The quarter hour under a point at fraction x of the drawing's width; -1 beside the curve.
int DayProfileQuarterAt(double x);
// What the hover shows of a quarter hour: its time and the curve's mean there.
QString DayProfileTip(const TDayProfile& p, TProfileDays days, int quarter);

struct THeatMapArgs {
    const THeatMap* Map = nullptr;
    int SelectedDay = -1, SelectedRow = -1; // the cell chosen by keyboard, framed
};

// The grid's colours: from 0 (or the lowest cell when below) to the map's top.
TColorScale HeatMapScale(const THeatMap& map);
void PlotHeatMap(TPlot& plot, const THeatMapArgs& args);
TChartSheet HeatMapSheet(const THeatMapArgs& args);

// The cell under a point at fractions of the drawing (x from the left, y from the top);
// false beside the grid.
bool HeatMapCellAt(const THeatMap& map, double x, double y, int& day, int& row);
// The middle of a cell in the same fractions.
QPointF HeatMapCellCentre(const THeatMap& map, int day, int row);
// What the hover shows of a cell: its day, time and value, or that it has no reading.
QString HeatMapCellTip(const THeatMap& map, int day, int row);
// The lines beneath the heat map: the scale and how to read the grid.
QStringList HeatMapLines(const THeatMap& map);
// "März 2024" for a month, "Jahr 2024" for a year.
QString ProfileSpanName(TDateTime from, TDateTime to);
