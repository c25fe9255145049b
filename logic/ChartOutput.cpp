// The chart pages drawn away from the screen: on printer pages, into PNG, SVG and PDF files.
#include "logic/ChartOutput.h"

#include "export/core/CsvExport.h"
#include "logic/Navigation.h"
#include "platform/Canvas.h"
#include "platform/DateFormat.h"
#include "plot/Winplot.h"
#include "util/MonthNames.h"
#include "util/NumberUtils.h"

#include <QBuffer>
#include <QFileInfo>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSvgGenerator>
#include <cmath>

namespace {

// Draws a power or consumption chart through one routine, DrawOn, whatever the target is.
// PaintChart puts a canvas on a painter that is already active, RenderChartImage on a new image,
// and PaintChartPage adds a heading that needs the sum DrawOn returns. SaveChartFile checks its
// arguments, has the PDF, SVG or PNG built completely in memory, and only then passes the bytes to
// WriteExportFile.
double DrawOn(TCanvas& canvas, QSize size, const TDataArray& data, const TChartView& view) {
    TPlot plot(&canvas);
    // The sheet the window's paint boxes use, stretched over the target.
    plot.SetPlotField(FPoint(10, 10), FRect(0, 0, 0, 0));
    plot.SetScreenWindow(shNoMargin, {size.width(), size.height()});
    // Stays 0 for the consumption chart, whose plot function returns nothing; Heading adds up the
    // month itself.
    double sum = 0;
    if (view.Consumption)
        PlotConsumptionChart(plot, data, view.MonStart, view.Mode);
    else
        sum = PlotPowerChart(plot, data, view.Power);
    canvas.Flush();
    return sum;
}

// The page size comes from the PDF writer, so the pixel size given to SaveChartFile has no
// influence here.
QByteArray PdfBytes(const TDataArray& data, const TChartView& view) {
    return A4LandscapePdf(
        [&](QPainter& painter, QSize size) { PaintChartPage(painter, size, data, view); });
}

QByteArray SvgBytes(QSize size, const TDataArray& data, const TChartView& view) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QSvgGenerator svg;
    svg.setOutputDevice(&buffer);
    svg.setSize(size);
    // With a view box equal to the size, one drawing unit is one pixel.
    svg.setViewBox(QRect(QPoint(0, 0), size));
    // Ties pixels to a physical size: 960 pixels at 96 dpi are 10 inches.
    svg.setResolution(96);
    svg.setTitle(view.Consumption ? ConsumptionChartTitle(view.Mode)
                                  : PowerChartTitle(view.Power.Mode));
    QPainter painter(&svg);
    PaintChart(painter, size, data, view);
    // The generator writes its document when painting ends, so this has to come before bytes is
    // returned.
    painter.end();
    return bytes;
}

QString Heading(const TDataArray& data, const TChartView& view, double sum) {
    const QString sensor =
        QStringLiteral("Sensor %1 (%2)").arg(view.Sensor).arg(MeterKindName(view.Mode));
    const QString unit = UnitTextsOf(view.Mode).Unit6;
    if (view.Consumption) {
        // ConsumptionTotal would not do here: it serves the value axis and turns a total of 0.1 or
        // less into 100, which an empty month would then show as its consumption.
        double total = 0;
        for (const TSData& s : data)
            if (IsSameMonth(s.Data.Zeit, view.MonStart) && std::isfinite(s.Data.E))
                total += s.Data.E;
        // MonthOf counts from 1 and the list from 0, so March is entry 2. The chained calls fill
        // the lowest free placeholders: first %1 and %2, then %3, then %4 and %5.
        return QStringLiteral("%1: %2 %3, Monatsverbrauch %4 %5")
            .arg(sensor, GermanMonthNames().value(MonthOf(view.MonStart) - 1))
            .arg(YearOf(view.MonStart))
            .arg(FloatToStrNum(ffFixed, 15, 2, total), unit);
    }
    const QString form = QStringLiteral("ddddd t");
    return QStringLiteral("%1: %2 bis %3, Summe %4 %5")
        .arg(sensor, FormatDateTime(form, view.Power.ADt), FormatDateTime(form, view.Power.EDt),
             FloatToStrNum(ffFixed, 5, 2, sum), unit);
}

} // namespace

// Calls paint once, before returning, so a lambda may capture its surroundings by reference.
QByteArray A4LandscapePdf(const std::function<void(QPainter&, QSize)>& paint) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter pdf(&buffer);
    pdf.setCreator(QStringLiteral("Strovia"));
    pdf.setResolution(300);
    pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape,
                                  QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter));
    QPainter painter(&pdf);
    // Resolution and layout must be set by now, since width and height follow from them: 297 x 210
    // mm less the margins is 277 x 190 mm, about 3272 x 2244 units.
    paint(painter, QSize(pdf.width(), pdf.height()));
    // Ending the painter completes the PDF in bytes.
    painter.end();
    return bytes;
}

void PaintChartPage(QPainter& painter, QSize size, const TDataArray& data, const TChartView& view) {
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(11);
    // Measured for the painter's device, so that the heading's height fits printer and PDF
    // resolutions: 11 points are about 46 units at 300 dpi.
    const QFontMetrics fm(font, painter.device());
    const int head = fm.lineSpacing() * 3 / 2;
    painter.save();
    painter.translate(0, head);
    // The chart is drawn before the heading because the heading shows its sum. It loses the height
    // of the heading, one and a half lines.
    const double sum = PaintChart(painter, QSize(size.width(), size.height() - head), data, view);
    // Brings the origin back to the top of the page for the heading. The font and pen set
    // afterwards remain on the caller's painter.
    painter.restore();
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(QRect(0, 0, size.width(), head), Qt::AlignLeft | Qt::AlignTop,
                     Heading(data, view, sum));
}

double PaintChart(QPainter& painter, QSize size, const TDataArray& data, const TChartView& view) {
    TCanvas canvas(painter);
    return DrawOn(canvas, size, data, view);
}

QImage RenderChartImage(QSize size, const TDataArray& data, const TChartView& view) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined pixels, so it must be filled before drawing.
    image.fill(Qt::white);
    TCanvas canvas(&image);
    DrawOn(canvas, size, data, view);
    canvas.EndPaint();
    return image;
}

std::optional<TChartFileKind> ChartFileKindOf(const QString& fileName) {
    // Only the part behind the last dot counts: "a.b.PNG" gives png, and a name without a dot
    // gives nullopt.
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    if (suffix == QLatin1String("png")) return TChartFileKind::Png;
    if (suffix == QLatin1String("svg")) return TChartFileKind::Svg;
    if (suffix == QLatin1String("pdf")) return TChartFileKind::Pdf;
    return std::nullopt;
}

TStatus SaveChartFile(const QString& fileName, QSize pngSize, const TDataArray& data,
                      const TChartView& view) {
    const auto kind = ChartFileKindOf(fileName);
    if (!kind)
        return TError{QStringLiteral("Unbekannter Dateityp: %1 (möglich sind .png, .svg und .pdf)")
                          .arg(fileName)};
    // Applies to PDF as well, although its page ignores the size. At the upper limit an image
    // takes 20000 x 20000 x 4 bytes, about 1.6 GB.
    if (pngSize.width() < 1 || pngSize.height() < 1 || pngSize.width() > 20000 ||
        pngSize.height() > 20000)
        return TError{QStringLiteral("Ungültige Bildgröße: %1 x %2")
                          .arg(pngSize.width())
                          .arg(pngSize.height())};
    QByteArray bytes;
    if (*kind == TChartFileKind::Pdf) {
        bytes = PdfBytes(data, view);
    } else if (*kind == TChartFileKind::Svg) {
        bytes = SvgBytes(pngSize, data, view);
    } else {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        RenderChartImage(pngSize, data, view).save(&buffer, "PNG");
    }
    return WriteExportFile(fileName, bytes);
}
