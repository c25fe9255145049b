// The year report as a PDF: the month bars with the year before and the table of months.
#include "logic/YearReport.h"

#include "check/core/CheckText.h"
#include "export/core/CsvExport.h"
#include "logic/CostReport.h"
#include "logic/Navigation.h"
#include "logic/YearChart.h"
#include "logic/YearSummary.h"
#include "platform/DateFormat.h"
#include "platform/FloatFormat.h"
#include "util/MonthNames.h"

#include <QBuffer>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <algorithm>
#include <cmath>

namespace {

constexpr int Dpi = 300;

int Mm(double mm) {
    return int(std::lround(mm * Dpi / 25.4));
}

QFont Font(double points, bool bold = false) {
    QFont f(QStringLiteral("Arial"));
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}

QString Number(double v) {
    return FloatToStrF(v, ffFixed, 15, 2);
}

// Draws text lines from top, returns the y below them.
int Lines(QPainter& p, int y, const QStringList& lines, const QFont& font) {
    p.setFont(font);
    const QFontMetrics fm(font, p.device());
    for (const QString& line : lines) {
        p.drawText(0, y + fm.ascent(), line);
        y += fm.lineSpacing();
    }
    return y;
}

class TYearReportWriter {
public:
    TYearReportWriter(QPdfWriter& pdf, const TYearReportInput& in)
        : FPdf(pdf), FIn(in), FY(*in.Figures), FUnit(YearUnit(FY.Mode)) {}

    void Write() {
        QPainter p(&FPdf);
        FirstPage(p);
        FPdf.newPage();
        MonthTable(p);
        if (FIn.Cost) {
            FPdf.newPage();
            CostTable(p, *FIn.Cost);
        }
        p.end();
    }

private:
    int Width() const { return FPdf.width(); }
    int Height() const { return FPdf.height(); }

    void Footer(QPainter& p, int page) {
        const QFont f = Font(8);
        p.setFont(f);
        const int h = QFontMetrics(f, p.device()).height();
        const int y = Height() - h;
        p.setPen(Qt::black);
        p.drawLine(0, y - Mm(1.5), Width(), y - Mm(1.5));
        const QString left = QStringLiteral("Sensor %1 (%2), Jahr %3, Dateien %4")
                                 .arg(FY.Sensor)
                                 .arg(MeterKindName(FY.Mode))
                                 .arg(FY.Year)
                                 .arg(QStringLiteral("EM%1-%2xx.dat")
                                          .arg(FY.Sensor, 2, 10, QLatin1Char('0'))
                                          .arg(FY.Year));
        const QString right =
            QStringLiteral("Bericht vom %1, Seite %2").arg(DateToStr(FIn.ReportDate)).arg(page);
        p.drawText(QRect(0, y, Width(), h), Qt::AlignLeft | Qt::AlignVCenter, left);
        p.drawText(QRect(0, y, Width(), h), Qt::AlignRight | Qt::AlignVCenter, right);
    }

    QString MonthLine(const QString& what, int i) const {
        const TPeriodFigure& m = FY.Periods[size_t(i)];
        QString line =
            QStringLiteral("%1: %2 %3 %4")
                .arg(what, GermanMonthNames().at(m.Number - 1), Number(m.Figure.Total), FUnit);
        if (m.Figure.Coverage < 100.0)
            line += QStringLiteral(" (Abdeckung %1)").arg(CoverageText(m.Figure.Coverage));
        return line;
    }

    void FirstPage(QPainter& p) {
        int y = Lines(p, 0, {QStringLiteral("Jahresbericht %1").arg(FY.Year)}, Font(16, true));
        y = Lines(p, y,
                  {QStringLiteral("Sensor %1 (%2)").arg(FY.Sensor).arg(MeterKindName(FY.Mode))},
                  Font(10));
        y += Mm(3);
        QStringList figures = YearTotalLines(FY);
        const TYearExtremes e = YearExtremes(FY);
        if (e.Highest >= 0)
            figures << MonthLine(QStringLiteral("Höchster Monatsverbrauch"), e.Highest)
                    << MonthLine(QStringLiteral("Niedrigster Monatsverbrauch"), e.Lowest);
        else
            figures << QStringLiteral("Keine Messwerte in diesem Jahr.");
        y = Lines(p, y, figures, Font(11));
        y += Mm(4);
        const int footer = Mm(10);
        TYearChartArgs args;
        args.Figures = &FY;
        args.Previous = FY.Compared;
        p.save();
        p.translate(0, y);
        // In the shape of a window's chart, so that its texts keep their proportions.
        const QSize size(Width(), std::min(Height() - y - footer, Width() * 6 / 10));
        p.setClipRect(QRect(QPoint(0, 0), size));
        PaintYearChart(p, size, args);
        p.restore();
        Footer(p, 1);
    }

    void MonthTable(QPainter& p) {
        int y = Lines(p, 0, {QStringLiteral("Monatsverbrauch %1").arg(FY.Year)}, Font(14, true));
        y += Mm(3);
        const QFont f = Font(10), bold = Font(10, true);
        const int row = QFontMetrics(f, p.device()).lineSpacing() + Mm(1);
        const int edges[] = {0, Mm(40), Mm(80), Mm(120), Mm(150), Mm(180)};
        const auto line = [&](const QStringList& cells) {
            for (int c = 0; c < 5; ++c)
                p.drawText(QRect(edges[c], y, edges[c + 1] - edges[c] - Mm(2), row),
                           (c == 0 ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter,
                           cells.value(c));
            y += row;
        };
        p.setFont(bold);
        line({QStringLiteral("Monat"), QStringLiteral("%1 in %2").arg(FY.Year).arg(FUnit),
              QStringLiteral("%1 in %2").arg(FY.Year - 1).arg(FUnit), QStringLiteral("Änderung"),
              QStringLiteral("Abdeckung")});
        p.drawLine(0, y, edges[5], y);
        p.setFont(f);
        const auto figure = [](const TSpanFigure& s) {
            return s.HasData ? Number(s.Total) : QStringLiteral("keine Daten");
        };
        const auto change = [](const TSpanFigure& now, const TSpanFigure& before) {
            double percent = 0;
            return now.HasData && before.HasData && ChangePercent(now.Total, before.Total, percent)
                       ? PercentChangeText(percent)
                       : QString();
        };
        for (const TPeriodFigure& m : FY.Periods)
            line({GermanMonthNames().at(m.Number - 1), figure(m.Figure), figure(m.Previous),
                  change(m.Figure, m.Previous),
                  m.Figure.HasData ? CoverageText(m.Figure.Coverage) : QString()});
        p.drawLine(0, y, edges[5], y);
        p.setFont(bold);
        line({QStringLiteral("Jahr"), figure(FY.Figure), figure(FY.Previous),
              change(FY.Figure, FY.Previous),
              FY.Figure.HasData ? CoverageText(FY.Figure.Coverage) : QString()});
        if (!FY.Complete && FY.SpanFrom <= FY.SpanTo) {
            y += Mm(3);
            Lines(p, y,
                  {QStringLiteral("Die Jahre sind nicht vollständig erfasst: verglichen wird über "
                                  "%1 beider Jahre (siehe Seite 1).")
                       .arg(SpanText(FY.SpanFrom, FY.SpanTo))},
                  f);
        }
        Footer(p, 2);
    }

    // Per tariff period: consumption, price and amount, then the Grundpreis and the total.
    void CostTable(QPainter& p, const TCostSum& sum) {
        int y = Lines(p, 0, {QStringLiteral("Kosten %1").arg(FY.Year)}, Font(14, true));
        y += Mm(3);
        const QFont f = Font(10);
        y = PaintCostRows(p, sum, y, {0, Mm(48), Mm(72), Mm(125), Mm(152), Width()}, Mm(2), Mm(1),
                          f, Font(10, true));
        y += Mm(3);
        Lines(p, y, CostReportNotes(sum), f);
        Footer(p, 3);
    }

    QPdfWriter& FPdf;
    const TYearReportInput& FIn;
    const TYearFigures& FY;
    QString FUnit;
};

} // namespace

TYearExtremes YearExtremes(const TYearFigures& y) {
    TYearExtremes e;
    for (int i = 0; i < int(y.Periods.size()); ++i) {
        const TSpanFigure& f = y.Periods[size_t(i)].Figure;
        if (!f.HasData) continue;
        if (e.Highest < 0 || f.Total > y.Periods[size_t(e.Highest)].Figure.Total) e.Highest = i;
        if (e.Lowest < 0 || f.Total < y.Periods[size_t(e.Lowest)].Figure.Total) e.Lowest = i;
    }
    return e;
}

TStatus WriteYearReport(const QString& fileName, const TYearReportInput& input) {
    QByteArray bytes;
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter pdf(&buffer);
        pdf.setCreator(QStringLiteral("Strovia"));
        pdf.setTitle(QStringLiteral("Jahresbericht %1").arg(input.Figures->Year));
        pdf.setResolution(Dpi);
        pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                      QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter));
        TYearReportWriter(pdf, input).Write();
    }
    return WriteExportFile(fileName, bytes);
}
