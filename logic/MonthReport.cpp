// The month report: one PDF with the month's charts, its figures and day totals.
#include "logic/MonthReport.h"

#include "export/core/CsvExport.h"
#include "logic/ChartOutput.h"
#include "logic/CostReport.h"
#include "logic/MonthTable.h"
#include "logic/Navigation.h"
#include "platform/DateFormat.h"
#include "util/MonthNames.h"
#include "util/NumberUtils.h"

#include <QBuffer>
#include <QFileInfo>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <cmath>

namespace {

// Renders one month of readings as an A4 PDF in memory and passes the finished bytes to the export
// writer. WriteMonthReport normalises the input; TReportWriter then computes the figures once, in
// its constructor, and draws the pages with a single painter: figures and two charts, the day
// table and, if the sensor has tariff periods, the costs. Content is laid out from the top by
// handing y from block to block, while the footer is placed from the bottom edge. Coordinates are
// device pixels, so Dpi must stay the resolution set on the PDF writer, or the millimetre measures
// no longer hold.
constexpr int Dpi = 300;

// Rounds to the nearest pixel: 10 mm gives 10 * 300 / 25.4 = 118.1, so 118.
int Mm(double mm) {
    return int(std::lround(mm * Dpi / 25.4));
}

QString Number(double v) {
    return FloatToStrNum(ffFixed, 15, 2, v);
}

QString DayText(TDateTime day) {
    return FormatDateTime(QStringLiteral("dddd, ddddd"), day);
}

QFont Font(double points, bool bold = false) {
    QFont f(QStringLiteral("Arial"));
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}

// Draws text lines from top, returns the y below them.
int Lines(QPainter& p, int x, int y, const QStringList& lines, const QFont& font) {
    p.setFont(font);
    // The metrics are taken for the painter's device; screen metrics would give a line step far
    // too small at the PDF's resolution.
    const int step = QFontMetrics(font, p.device()).lineSpacing();
    for (const QString& line : lines) {
        // drawText at a point expects the baseline, so the ascent is added to keep y the top edge
        // of the line.
        p.drawText(x, y + QFontMetrics(font, p.device()).ascent(), line);
        y += step;
    }
    return y;
}

// Holds references to the PDF writer and the input, so both must outlive it. The input's Data must
// not be null, because the constructor dereferences it to compute the figures.
class TReportWriter {
public:
    TReportWriter(QPdfWriter& pdf, const TMonthReportInput& in)
        : FPdf(pdf), FIn(in), FMode(DisplayModeOf(in.Sensor)),
          FFig(MonthReportFigures(*in.Data, in.MLen)), FUnit(UnitTextsOf(FMode).Unit6) {}

    // The first two pages are written even for a month without readings. The order of the calls
    // must match the page numbers 1, 2 and 3 that the page methods pass to Footer.
    void Write() {
        QPainter p(&FPdf);
        FirstPage(p);
        FPdf.newPage();
        DayTable(p);
        if (FIn.Tariffs && !PeriodsOf(*FIn.Tariffs, FIn.Sensor).empty()) {
            FPdf.newPage();
            CostTable(p);
        }
        // Ending the painter completes the PDF, which has to happen while the writer and its
        // buffer still exist.
        p.end();
    }

private:
    int Width() const { return FPdf.width(); }
    int Height() const { return FPdf.height(); }

    QString MonthText() const {
        const int m = MonthOf(FIn.MonStart);
        return GermanMonthNames().value(m - 1) + QLatin1Char(' ') +
               QString::number(YearOf(FIn.MonStart));
    }

    void Footer(QPainter& p, int page) {
        const QFont f = Font(8);
        p.setFont(f);
        const int h = QFontMetrics(f, p.device()).height();
        const int y = Height() - h;
        p.setPen(Qt::black);
        p.drawLine(0, y - Mm(1.5), Width(), y - Mm(1.5));
        // The sensor number fills %1; the three texts then go in with one arg call, which replaces
        // them in a single pass. With chained calls, a file name containing "%1" would itself be
        // taken for a placeholder.
        const QString left =
            QStringLiteral("Sensor %1 (%2), %3, Datei %4")
                .arg(FIn.Sensor)
                .arg(MeterKindName(FMode), MonthText(), QFileInfo(FIn.DataName).fileName());
        const QString right =
            QStringLiteral("Bericht vom %1, Seite %2").arg(DateToStr(FIn.ReportDate)).arg(page);
        p.drawText(QRect(0, y, Width(), h), Qt::AlignLeft | Qt::AlignVCenter, left);
        p.drawText(QRect(0, y, Width(), h), Qt::AlignRight | Qt::AlignVCenter, right);
    }

    // PaintChart is given only a size and draws from the origin, so the origin is moved to r and
    // drawing is clipped to it. save and restore keep the shift, the clip and any painter settings
    // from reaching the footer or the next chart.
    void Chart(QPainter& p, QRect r, const TChartView& view) {
        p.save();
        p.translate(r.topLeft());
        p.setClipRect(QRect(QPoint(0, 0), r.size()));
        PaintChart(p, r.size(), *FIn.Data, view);
        p.restore();
    }

    void FirstPage(QPainter& p) {
        int y =
            Lines(p, 0, 0, {QStringLiteral("Monatsbericht %1").arg(MonthText())}, Font(16, true));
        y = Lines(p, 0, y,
                  {QStringLiteral("Sensor %1 (%2), Datei %3")
                       .arg(FIn.Sensor)
                       .arg(MeterKindName(FMode), FIn.DataName)},
                  Font(10));
        y += Mm(3);
        QStringList figures;
        if (FFig.Records == 0) {
            figures << QStringLiteral("Keine Messwerte in diesem Monat.");
        } else {
            figures << QStringLiteral("Monatsverbrauch: %1 %2").arg(Number(FFig.Total), FUnit)
                    << QStringLiteral("Anzahl der Messwerte: %1").arg(FFig.Records);
            // Testing HighestDay is enough for both: MonthReportFigures sets the two indices at
            // the same first finite day, so LowestDay is valid as well.
            if (FFig.HighestDay >= 0) {
                const auto& hi = FFig.Days[size_t(FFig.HighestDay)];
                const auto& lo = FFig.Days[size_t(FFig.LowestDay)];
                figures << QStringLiteral("Höchster Tagesverbrauch: %1 %2 am %3")
                               .arg(Number(hi.Total), FUnit, DayText(hi.Day))
                        << QStringLiteral("Niedrigster Tagesverbrauch: %1 %2 am %3")
                               .arg(Number(lo.Total), FUnit, DayText(lo.Day));
            }
        }
        y = Lines(p, 0, y, figures, Font(11));
        y += Mm(4);

        const int footer = Mm(10);
        // The height left below the figures, less 10 mm for the footer and a 6 mm gap, is split
        // evenly between the charts. More figure lines therefore make both charts lower instead of
        // pushing the second into the footer.
        const int chartH = (Height() - y - footer - Mm(6)) / 2;
        TChartView consumption;
        consumption.Consumption = true;
        consumption.MonStart = FIn.MonStart;
        consumption.Mode = FMode;
        Chart(p, QRect(0, y, Width(), chartH), consumption);
        y += chartH + Mm(6);

        TChartView power;
        power.Power.Mode = FMode;
        // The range runs from the start of the month to the start of the next, for example 1 March
        // to 1 April, so it fits months of any length.
        power.Power.ADt = FIn.MonStart;
        power.Power.EDt = IncMonth(FIn.MonStart);
        power.Power.FullScale = MonthPowerScale(*FIn.Data, FIn.MLen);
        power.Mode = FMode;
        Chart(p, QRect(0, y, Width(), chartH), power);
        Footer(p, 1);
    }

    void DayTable(QPainter& p) {
        int y =
            Lines(p, 0, 0, {QStringLiteral("Tagesverbrauch %1").arg(MonthText())}, Font(14, true));
        y += Mm(3);
        const QFont f = Font(10);
        const QFont bold = Font(10, true);
        const int row = QFontMetrics(f, p.device()).lineSpacing() + Mm(1);
        const int col1 = Mm(80), col2 = Mm(120);
        p.setFont(bold);
        p.drawText(QRect(0, y, col1, row), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Tag"));
        p.drawText(QRect(col1, y, col2 - col1, row), Qt::AlignRight | Qt::AlignVCenter,
                   QStringLiteral("Verbrauch in %1").arg(FUnit));
        y += row;
        p.drawLine(0, y, col2, y);
        p.setFont(f);
        if (FFig.Days.empty()) {
            p.drawText(QRect(0, y, Width(), row), Qt::AlignLeft | Qt::AlignVCenter,
                       QStringLiteral("Keine Messwerte in diesem Monat."));
            y += row;
        }
        for (const auto& d : FFig.Days) {
            p.drawText(QRect(0, y, col1, row), Qt::AlignLeft | Qt::AlignVCenter, DayText(d.Day));
            p.drawText(QRect(col1, y, col2 - col1, row), Qt::AlignRight | Qt::AlignVCenter,
                       Number(d.Total));
            y += row;
        }
        p.drawLine(0, y, col2, y);
        // This total comes from MonthTotal and need not equal the column's sum: a day also counts
        // the first record of the following day, and record 0 belongs to no day. With E of 1, 2 on
        // one day and 3, 4 on the next, the days show 2 + 3 = 5 and 3 + 4 = 7, the month 10.
        p.setFont(bold);
        p.drawText(QRect(0, y, col1, row), Qt::AlignLeft | Qt::AlignVCenter,
                   QStringLiteral("Monat"));
        p.drawText(QRect(col1, y, col2 - col1, row), Qt::AlignRight | Qt::AlignVCenter,
                   Number(FFig.Total));
        Footer(p, 2);
    }

    // Dereferences FIn.Tariffs without a test; Write calls it only after checking the pointer.
    void CostTable(QPainter& p) {
        const TCostSum sum = MonthCost(*FIn.Tariffs, FIn.Sensor, *FIn.Data, FIn.MLen);
        int y = Lines(p, 0, 0, {QStringLiteral("Kosten %1").arg(MonthText())}, Font(14, true));
        y += Mm(3);
        const QFont f = Font(10);
        // Zeitraum | Tarif | Verbrauch | Preis | Betrag; the last three right-aligned.
        y = PaintCostRows(p, sum, y, {0, Mm(48), Mm(72), Mm(125), Mm(152), Width()}, Mm(2), Mm(1),
                          f, Font(10, true));
        y += Mm(3);
        Lines(p, 0, y, CostReportNotes(sum), f);
        Footer(p, 3);
    }

    QPdfWriter& FPdf;
    const TMonthReportInput& FIn;
    // Members are initialised in the order declared here: FMode must stay ahead of FUnit, whose
    // initialiser reads it.
    TDisplayMode FMode;
    TMonthReportFigures FFig;
    QString FUnit;
};

} // namespace

// Strict comparisons let the earliest day win a tie: for day totals 5, 8, 8, 3 HighestDay is 1 and
// LowestDay 3.
TMonthReportFigures MonthReportFigures(const TDataArray& data, int mlen) {
    TMonthReportFigures fig;
    fig.Records = mlen;
    fig.Total = MonthTotal(data, mlen);
    fig.Days = DayTotals(data, mlen);
    for (int i = 0; i < int(fig.Days.size()); ++i) {
        const double v = fig.Days[size_t(i)].Total;
        // A non-finite total must not become the first candidate: every later comparison with NaN
        // is false, so it would never be replaced.
        if (!std::isfinite(v)) continue;
        if (fig.HighestDay < 0 || v > fig.Days[size_t(fig.HighestDay)].Total) fig.HighestDay = i;
        if (fig.LowestDay < 0 || v < fig.Days[size_t(fig.LowestDay)].Total) fig.LowestDay = i;
    }
    return fig;
}

// Only the last suffix is dropped, so "a.b.dat" becomes "a.b-Bericht.pdf". QFileInfo reports "."
// as the path of a bare name too; the extra test keeps "./" only where the caller wrote it.
QString MonthReportFileName(const QString& dataName) {
    const QFileInfo info(dataName);
    const QString base = info.completeBaseName() + QStringLiteral("-Bericht.pdf");
    return info.path() == QLatin1String(".") && !dataName.startsWith(QLatin1String("./"))
               ? base
               : info.path() + QLatin1Char('/') + base;
}

// E * 60 / Iv is a record's mean over its interval. E = 0.25 with Iv = 5 gives 3; the decade is 1,
// the steps 1 and 2 are too small, so the scale is 5. A top of 34 has decade 10 and gives 50.
double MonthPowerScale(const TDataArray& data, int mlen) {
    double top = 0;
    for (int i = 0; i < mlen && i < int(data.size()); ++i) {
        const TZData& r = data[size_t(i)].Data;
        if (r.Iv == 0) continue;
        const double v = double(r.E) * 60 / r.Iv;
        if (std::isfinite(v) && v > top) top = v;
    }
    // Without a positive value there is no logarithm to take, so a usable scale is returned here.
    if (top <= 0) return 1;
    const double decade = std::pow(10.0, std::floor(std::log10(top)));
    // The tiny relative tolerance keeps a value that exceeds a step only by rounding from jumping
    // to the next one.
    for (double step : {1.0, 2.0, 5.0, 10.0})
        if (top <= step * decade * (1 + 1e-12)) return step * decade;
    return 10 * decade;
}

// Works on a copy of the input, so the substitutions below do not reach the caller. The result is
// that of writing the file.
TStatus WriteMonthReport(const QString& fileName, const TMonthReportInput& input) {
    static const TDataArray none;
    TMonthReportInput in = input;
    if (!in.Data) in.Data = &none;
    in.MLen = std::min<int>(in.MLen, int(in.Data->size()));
    QByteArray bytes;
    {
        // The buffer is declared before the PDF writer so that it is destroyed after it. The block
        // ends both before bytes is handed on.
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter pdf(&buffer);
        pdf.setCreator(QStringLiteral("Strovia"));
        pdf.setTitle(QStringLiteral("Monatsbericht"));
        pdf.setResolution(Dpi);
        pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                      QMarginsF(15, 15, 15, 12), QPageLayout::Millimeter));
        TReportWriter(pdf, in).Write();
    }
    return WriteExportFile(fileName, bytes);
}
