// The readings table on paper: the month's readings as pages of rows.
#include "logic/ReadingsPrint.h"

#include "logic/MonthTable.h"
#include "logic/Navigation.h"
#include "util/NumberUtils.h"

#include <QPagedPaintDevice>
#include <QPainter>
#include <algorithm>

namespace {

// Data is read only when OnlySelected is set, so a caller that sets it with MLen above 0 must
// supply the array, at least MLen long.
bool Printed(const TReadingsPrintInput& in, int i) {
    return !in.OnlySelected || (*in.Data)[size_t(i)].IsSelected;
}

} // namespace

// Uses the same test as the painting loop in PrintReadings, so the count printed under the table
// matches the rows above it.
int PrintedReadingCount(const TReadingsPrintInput& in) {
    int n = 0;
    for (int i = 0; i < in.MLen; ++i) n += Printed(in, i) ? 1 : 0;
    return n;
}

// Works on a copy of the input in which null Data becomes an empty array and MLen is cut to the
// array's size, so the loops below can index freely. An empty month still gives one page, with
// captions and totals.
int PrintReadings(QPagedPaintDevice& device, const TReadingsPrintInput& input) {
    static const TDataArray none;
    TReadingsPrintInput in = input;
    if (!in.Data) in.Data = &none;
    in.MLen = std::clamp(in.MLen, 0, int(in.Data->size()));

    QPainter p;
    if (!p.begin(&device)) return 0;
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(9);
    QFont bold = font;
    bold.setBold(true);
    const QFontMetrics fm(font, &device);
    // A quarter of the line spacing is added as air: a spacing of 16 gives rows of 20.
    const int row = fm.lineSpacing() * 5 / 4;
    const int width = device.width();
    const int height = device.height();
    // Column right edges as shares of the width: the time left-aligned, the numbers right.
    const int edges[4] = {width * 30 / 100, width * 42 / 100, width * 66 / 100, width * 90 / 100};
    const QStringList captions = TableColumnCaptions(in.Mode);
    // Four rows are held back: the heading takes one and a half, the captions one, the rest stays
    // free. With a height of 1000 and rows of 20 that leaves 46 rows. On a very low page the max
    // keeps the count at one.
    const int rowsPerPage = std::max(1, (height - 4 * row) / row);

    const int total = PrintedReadingCount(in);
    int page = 0;
    int y = 0;
    double sum = 0;
    auto cell = [&](int col, const QString& text) {
        // A column begins where the one before it ends: at a width of 1000, column 2 runs from 420
        // to 660.
        const int left = col == 0 ? 0 : edges[col - 1];
        p.drawText(QRect(left, y, edges[col] - left, row),
                   (col == 0 ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter, text);
    };
    auto startPage = [&] {
        // The painter opens on the first page, so only later pages are asked for.
        if (page > 0) device.newPage();
        ++page;
        y = 0;
        p.setFont(bold);
        p.drawText(QRect(0, y, width, row), Qt::AlignLeft | Qt::AlignVCenter, in.Heading);
        p.setFont(font);
        p.drawText(QRect(0, y, width, row), Qt::AlignRight | Qt::AlignVCenter,
                   QStringLiteral("Seite %1").arg(page));
        y += row * 3 / 2;
        p.setFont(bold);
        for (int c = 0; c < 4; ++c) cell(c, captions.value(c));
        y += row;
        p.drawLine(0, y, edges[3], y);
        p.setFont(font);
    };
    startPage();
    int onPage = 0;
    for (int i = 0; i < in.MLen; ++i) {
        if (!Printed(in, i)) continue;
        // Tested before a row is drawn, not after, so a full page is followed by another only when
        // there is something to put on it.
        if (onPage == rowsPerPage) {
            startPage();
            onPage = 0;
        }
        const TZData& r = (*in.Data)[size_t(i)].Data;
        for (int c = 0; c < 4; ++c) cell(c, RecordText(r, c));
        // Used only when the marked rows are printed; the whole month takes its total from
        // MonthTotal.
        sum += r.E;
        y += row;
        ++onPage;
    }
    // The totals need two rows of their own.
    if (onPage + 2 > rowsPerPage) startPage();
    p.drawLine(0, y, edges[3], y);
    y += row / 4;
    const QString unit = UnitTextsOf(in.Mode).Unit6;
    p.setFont(bold);
    const QString what = in.OnlySelected ? QStringLiteral("Summe der ausgewählten Datensätze")
                                         : QStringLiteral("Monatsverbrauch");
    p.drawText(QRect(0, y, edges[1], row), Qt::AlignLeft | Qt::AlignVCenter, what);
    cell(2, FloatToStrNum(ffFixed, 15, 2, in.OnlySelected ? sum : MonthTotal(*in.Data, in.MLen)) +
                QLatin1Char(' ') + unit);
    y += row;
    p.setFont(font);
    p.drawText(QRect(0, y, edges[1], row), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Anzahl der Datensätze: %1").arg(total));
    p.end();
    return page;
}
