#pragma once
// The year page's chart on a plot object: a bar per month, ISO week or day in the meter's
// unit, with a lighter bar of the year before beside it; a period without readings has no
// bar and is marked as such, a partly covered one is drawn lighter. Free of widgets, so that
// the page, the print, the chart files and the year report draw the same.
#include "logic/ChartSheet.h"
#include "logic/YearFigures.h"
#include "platform/Result.h"

#include <QImage>
#include <QSize>
#include <QString>

class QPainter;
class TPlot;

struct TYearChartArgs {
    const TYearFigures* Figures = nullptr;
    bool Previous = false; // the year before's bars
    int Selected = -1;     // the period chosen by keyboard, framed
};

// Draws the chart; the caller has set the plot's field (10 x 10) and window.
void PlotYearChart(TPlot& plot, const TYearChartArgs& args);

// The period under a point at fraction x (0 at the left edge, 1 at the right) of the drawing's
// width; -1 beside the bars.
int YearChartPeriodAt(double x, int periods);
// The middle of period i as a fraction of the width.
double YearChartPeriodCentre(int i, int periods);

// What the page's hover shows of a period: its name, the figure (or "keine Daten"), its
// coverage and the year before.
QString YearPeriodTip(const TYearFigures& y, int i, bool previous);

// The chart with its heading and the year's lines, for the page, the print and the files.
TChartSheet YearChartSheet(const TYearChartArgs& args);
// The chart over size (device units) through a painter the caller has begun.
void PaintYearChart(QPainter& painter, QSize size, const TYearChartArgs& args);
// A page of paper or PDF: the sensor and year, the chart, and the year's lines beneath it.
void PaintYearChartPage(QPainter& painter, QSize size, const TYearChartArgs& args);
// The chart alone, as the page's chart of that size shows it.
QImage RenderYearChartImage(QSize size, const TYearChartArgs& args);
// Writes the chart as PNG or SVG at size, or PDF as one A4 landscape page; the file is
// replaced only when complete.
TStatus SaveYearChartFile(const QString& fileName, QSize size, const TYearChartArgs& args);
