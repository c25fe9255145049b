// Charts of the plot engine on the screen, on a page and in PNG, SVG and PDF files.
#include "logic/ChartSheet.h"

#include "export/core/CsvExport.h"
#include "logic/ChartOutput.h"
#include "platform/Canvas.h"
#include "plot/Winplot.h"

#include <QBuffer>
#include <QFileInfo>
#include <QFontMetrics>
#include <QPainter>
#include <QSvgGenerator>

namespace {

// Draws a chart supplied as a callback onto any canvas, after setting up the plot's field and
// window for the target's size. Image, SVG and page output all go through this function; only the
// page also paints the heading and the lines, around a chart made smaller for them.
// SaveChartSheetFile checks type and size, builds the whole file in memory and hands it to
// WriteExportFile.
void DrawOn(TCanvas& canvas, QSize size, const TChartSheet& sheet) {
    TPlot plot(&canvas);
    plot.SetPlotField(FPoint(10, 10), FRect(0, 0, 0, 0));
    plot.SetScreenWindow(shNoMargin, {size.width(), size.height()});
    // Calling an empty std::function would throw; a sheet without Draw gives an empty chart
    // instead.
    if (sheet.Draw) sheet.Draw(plot);
    canvas.Flush();
}

QByteArray PdfBytes(const TChartSheet& sheet) {
    return A4LandscapePdf(
        [&](QPainter& painter, QSize size) { PaintChartSheetPage(painter, size, sheet); });
}

QByteArray SvgBytes(QSize size, const TChartSheet& sheet) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QSvgGenerator svg;
    svg.setOutputDevice(&buffer);
    svg.setSize(size);
    svg.setViewBox(QRect(QPoint(0, 0), size));
    svg.setResolution(96);
    // The heading goes into the SVG only as its title and is not drawn; the sheet's lines are left
    // out.
    svg.setTitle(sheet.Heading);
    QPainter painter(&svg);
    TCanvas canvas(painter);
    DrawOn(canvas, size, sheet);
    // DrawOn has flushed the canvas by now. Ending the painter makes the generator write the
    // document into bytes.
    painter.end();
    return bytes;
}

} // namespace

void PaintChartSheet(QPainter& painter, QSize size, const TChartSheet& sheet) {
    TCanvas canvas(painter);
    DrawOn(canvas, size, sheet);
}

void PaintChartSheetPage(QPainter& painter, QSize size, const TChartSheet& sheet) {
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(11);
    const QFontMetrics fm(font, painter.device());
    const QStringList& lines = sheet.Lines;
    const int line = fm.height();
    // The foot has one line more than the text: half of it as a gap above, half below. With a line
    // of 40 and three texts, head is 60 and foot 160, and on a height of 2244 the texts start at
    // 2104, 2144 and 2184.
    const int head = line * 3 / 2, foot = line * (int(lines.size()) + 1);
    painter.save();
    painter.translate(0, head);
    {
        // The inner block ends the canvas's life before the painter is restored and used for the
        // texts.
        TCanvas canvas(painter);
        DrawOn(canvas, QSize(size.width(), size.height() - head - foot), sheet);
    }
    painter.restore();
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(QRect(0, 0, size.width(), head), Qt::AlignLeft | Qt::AlignTop, sheet.Heading);
    for (int i = 0; i < int(lines.size()); ++i)
        painter.drawText(QRect(0, size.height() - foot + line / 2 + i * line, size.width(), line),
                         Qt::AlignLeft | Qt::AlignTop, lines[i]);
}

QImage RenderChartSheetImage(QSize size, const TChartSheet& sheet) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    // Covers the undefined pixels of the new image.
    image.fill(Qt::white);
    TCanvas canvas(&image);
    DrawOn(canvas, size, sheet);
    canvas.EndPaint();
    return image;
}

TStatus SaveChartSheetFile(const QString& fileName, QSize size, const TChartSheet& sheet) {
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    if (suffix != QLatin1String("png") && suffix != QLatin1String("svg") &&
        suffix != QLatin1String("pdf"))
        return TError{QStringLiteral("Unbekannter Dateityp: %1 (möglich sind .png, .svg und .pdf)")
                          .arg(fileName)};
    // Checked for PDF too, though PdfBytes takes its size from the A4 page.
    if (size.width() < 1 || size.height() < 1 || size.width() > 20000 || size.height() > 20000)
        return TError{
            QStringLiteral("Ungültige Bildgröße: %1 x %2").arg(size.width()).arg(size.height())};
    QByteArray bytes;
    if (suffix == QLatin1String("pdf")) {
        bytes = PdfBytes(sheet);
    } else if (suffix == QLatin1String("svg")) {
        bytes = SvgBytes(size, sheet);
    } else {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        // The image holds the chart alone, without heading or lines.
        RenderChartSheetImage(size, sheet).save(&buffer, "PNG");
    }
    return WriteExportFile(fileName, bytes);
}
