#pragma once
// The chart pages drawn away from the screen: on a page of a printer or a report, into a PNG
// image, an SVG drawing or a PDF page. The drawing is the charts' own (Charts.h) through a
// canvas on the target, so a file shows what the paint box shows.
#include "logic/Charts.h"
#include "platform/Result.h"
#include "store/Records.h"

#include <QImage>
#include <QSize>
#include <QString>
#include <functional>
#include <optional>

class QPainter;

// One landscape A4 page of PDF (10 mm margins, 300 dpi) painted by paint over the page's
// size in device units.
QByteArray A4LandscapePdf(const std::function<void(QPainter&, QSize)>& paint);

// What a chart page shows: the power chart over a range (with the time mark's curve when it
// is on) or the consumption chart of a month.
struct TChartView {
    bool Consumption = false;
    TPowerChartArgs Power;
    TDateTime MonStart = 0; // consumption chart
    TDisplayMode Mode = dmStrom;
    int Sensor = 1;
};

// Draws the chart over size (device units) through a painter the caller has begun, from the
// painter's current origin. Returns the power chart's sum over its range (0 otherwise).
double PaintChart(QPainter& painter, QSize size, const TDataArray& data, const TChartView& view);

// A page of paper or PDF: a heading line (sensor, range or month, and the sum the window shows
// beside the chart) above the chart, which fills the rest of size.
void PaintChartPage(QPainter& painter, QSize size, const TDataArray& data, const TChartView& view);

// The chart as the paint box of that size shows it.
QImage RenderChartImage(QSize size, const TDataArray& data, const TChartView& view);

enum class TChartFileKind { Png, Svg, Pdf };
// By the file's extension, without regard to case; nullopt for any other.
std::optional<TChartFileKind> ChartFileKindOf(const QString& fileName);

// Writes the chart: PNG at pngSize, SVG at pngSize in pixels as vectors, PDF as one A4
// landscape page as PaintChartPage draws it. The file is replaced only when complete; the error
// names the file.
TStatus SaveChartFile(const QString& fileName, QSize pngSize, const TDataArray& data,
                      const TChartView& view);
