#pragma once
// A chart drawn by the plot engine on its 10 x 10 sheet, with a heading and lines for a page:
// the same drawing on the screen, on paper, and in PNG, SVG and PDF files.
#include "platform/Result.h"

#include <QImage>
#include <QSize>
#include <QString>
#include <QStringList>
#include <functional>

class QPainter;
class TPlot;

struct TChartSheet {
    // Draws the chart; the plot's field (10 x 10) and window are set.
    std::function<void(TPlot&)> Draw;
    QString Heading;   // above the chart on a page, and the SVG's title
    QStringList Lines; // beneath it on a page
};

// The chart over size (device units) through a painter the caller has begun.
void PaintChartSheet(QPainter& painter, QSize size, const TChartSheet& sheet);
// A page of paper or PDF: the heading, the chart, and the lines beneath it.
void PaintChartSheetPage(QPainter& painter, QSize size, const TChartSheet& sheet);
// The chart alone, as a paint box of that size shows it.
QImage RenderChartSheetImage(QSize size, const TChartSheet& sheet);
// Writes the chart as PNG or SVG at size, or PDF as one A4 landscape page; the file is
// replaced only when complete.
TStatus SaveChartSheetFile(const QString& fileName, QSize size, const TChartSheet& sheet);
