// Texts of the year's figures: the page's lines, the tool's table and JSON form.
#include "YearSummary.h"

#include "check/core/CheckText.h"
#include "logic/Navigation.h"
#include "platform/FloatFormat.h"
#include "util/MonthNames.h"

#include "platform/DateFormat.h"
#include <QJsonArray>
#include <QJsonValue>
#include <algorithm>
#include <cmath>

namespace {

QJsonValue JsonNumber(bool has, double value) {
    return has ? QJsonValue(value) : QJsonValue(QJsonValue::Null);
}

QString CoverageNote(const TSpanFigure& f, const TFormatSettings& fs) {
    if (!f.HasData || f.Coverage >= 100.0) return QString();
    return QStringLiteral(" (Abdeckung %1)").arg(CoverageText(f.Coverage, fs));
}

QString YearLine(int year, const TSpanFigure& f, TDisplayMode mode, const TFormatSettings& fs) {
    if (!f.HasData) return QStringLiteral("Jahr %1: keine Daten").arg(year);
    return QStringLiteral("Jahr %1: %2%3")
        .arg(year)
        .arg(YearAmountText(f.Total, mode, fs), CoverageNote(f, fs));
}

// Rows of cells as lines: each column as wide as its widest cell, right-aligned ones padded on
// the left, two blanks between columns, no blanks at a line's end.
QString Layout(const std::vector<QStringList>& rows, const std::vector<bool>& right) {
    std::vector<qsizetype> width(right.size(), 0);
    for (const QStringList& r : rows)
        for (size_t c = 0; c < right.size(); ++c)
            width[c] = std::max(width[c], r[qsizetype(c)].size());
    QString out;
    for (const QStringList& r : rows) {
        QString line;
        for (size_t c = 0; c < right.size(); ++c) {
            if (c) line += QStringLiteral("  ");
            const QString& cell = r[qsizetype(c)];
            line += right[c] ? cell.rightJustified(width[c]) : cell.leftJustified(width[c]);
        }
        while (line.endsWith(QLatin1Char(' '))) line.chop(1);
        out += line + QLatin1Char('\n');
    }
    return out;
}

QString Figure(const TSpanFigure& f, const TFormatSettings& fs) {
    return f.HasData ? FloatToStrF(f.Total, ffFixed, 15, 2, fs) : QStringLiteral("keine Daten");
}

} // namespace

QString YearUnit(TDisplayMode mode) {
    return UnitTextsOf(mode).Unit6;
}

QString YearAmountText(double value, TDisplayMode mode, const TFormatSettings& fs) {
    return FloatToStrF(value, ffNumber, 15, 1, fs) + QLatin1Char(' ') + YearUnit(mode);
}

QString PercentChangeText(double percent, const TFormatSettings& fs) {
    const QString digits = FloatToStrF(std::fabs(percent), ffFixed, 15, 1, fs);
    const bool zero = digits == FloatToStrF(0.0, ffFixed, 15, 1, fs);
    const QString sign =
        zero ? QString() : (percent < 0 ? QStringLiteral("−") : QStringLiteral("+"));
    return sign + digits + QStringLiteral(" %");
}

QString PeriodName(const TPeriodFigure& p, TYearBy by) {
    switch (by) {
    case ybMonth:
        return QStringLiteral("%1 %2").arg(GermanMonthNames().at(p.Number - 1)).arg(YearOf(p.From));
    case ybWeek:
        return QStringLiteral("KW %1/%2").arg(p.Number).arg(p.Key.left(4));
    default:
        return DateToStr(p.From);
    }
}

QStringList YearTotalLines(const TYearFigures& y, const TFormatSettings& fs) {
    QStringList lines{YearLine(y.Year, y.Figure, y.Mode, fs)};
    if (!y.Compared) return lines;
    lines << YearLine(y.Year - 1, y.Previous, y.Mode, fs);
    const TSpanFigure& now = y.Complete ? y.Figure : y.Span;
    const TSpanFigure& before = y.Complete ? y.Previous : y.SpanPrevious;
    const QString span = y.Complete || y.SpanTo < y.SpanFrom
                             ? QString()
                             : QLatin1Char(' ') + SpanText(y.SpanFrom, y.SpanTo);
    double percent = 0;
    if (!now.HasData || !before.HasData || !ChangePercent(now.Total, before.Total, percent)) {
        lines << QStringLiteral("Veränderung%1: kein Vergleich möglich").arg(span);
        return lines;
    }
    QString line = QStringLiteral("Veränderung%1: %2").arg(span, PercentChangeText(percent, fs));
    if (!y.Complete) {
        // A span one year covers far less than the other skews the change: both coverages stand
        // beside it.
        const QString coverage =
            now.Coverage >= 100.0 && before.Coverage >= 100.0
                ? QString()
                : QStringLiteral("; Abdeckung %1 gegenüber %2")
                      .arg(CoverageText(now.Coverage, fs), CoverageText(before.Coverage, fs));
        line += QStringLiteral(" (%1 gegenüber %2%3)")
                    .arg(YearAmountText(now.Total, y.Mode, fs),
                         YearAmountText(before.Total, y.Mode, fs), coverage);
    }
    lines << line;
    return lines;
}

QJsonObject YearFiguresJson(const TYearFigures& y) {
    QJsonObject o{{QStringLiteral("sensor"), y.Sensor},
                  {QStringLiteral("kind"), MeterKindName(y.Mode)},
                  {QStringLiteral("unit"), YearUnit(y.Mode)},
                  {QStringLiteral("total"), JsonNumber(y.Figure.HasData, y.Figure.Total)},
                  {QStringLiteral("records"), qint64(y.Figure.Records)},
                  {QStringLiteral("coverage"), y.Figure.Coverage}};
    if (y.Compared)
        o.insert(QStringLiteral("previous_total"),
                 JsonNumber(y.Previous.HasData, y.Previous.Total));
    QJsonArray periods;
    for (const TPeriodFigure& p : y.Periods) {
        QJsonObject po{{QStringLiteral("period"), p.Key},
                       {QStringLiteral("total"), JsonNumber(p.Figure.HasData, p.Figure.Total)},
                       {QStringLiteral("records"), qint64(p.Figure.Records)},
                       {QStringLiteral("coverage"), p.Figure.Coverage}};
        if (y.Compared)
            po.insert(QStringLiteral("previous"),
                      JsonNumber(p.HasPrevious && p.Previous.HasData, p.Previous.Total));
        periods.append(po);
    }
    o.insert(QStringLiteral("periods"), periods);
    return o;
}

QString YearSummaryTable(const std::vector<TYearFigures>& years, const TFormatSettings& fs) {
    const bool compare = !years.empty() && years.front().Compared;
    std::vector<QStringList> rows(1);
    rows[0] << QStringLiteral("Sensor") << QStringLiteral("Zeitraum") << QStringLiteral("Verbrauch")
            << QStringLiteral("Einheit") << QStringLiteral("Datensätze")
            << QStringLiteral("Abdeckung");
    if (compare) rows[0] << QStringLiteral("Vorjahr") << QStringLiteral("Änderung");
    for (const TYearFigures& y : years)
        for (const TPeriodFigure& p : y.Periods) {
            QStringList r;
            r << QString::number(y.Sensor) << p.Key << Figure(p.Figure, fs) << YearUnit(y.Mode)
              << QString::number(p.Figure.Records)
              << (p.Figure.HasData ? CoverageText(p.Figure.Coverage, fs) : QString());
            if (compare) {
                const bool has = p.HasPrevious && p.Previous.HasData;
                double percent = 0;
                r << (has ? Figure(p.Previous, fs) : QStringLiteral("keine Daten"))
                  << (has && p.Figure.HasData &&
                              ChangePercent(p.Figure.Total, p.Previous.Total, percent)
                          ? PercentChangeText(percent, fs)
                          : QString());
            }
            rows.push_back(r);
        }
    std::vector<bool> right{true, false, true, false, true, true};
    if (compare) right.insert(right.end(), {true, true});
    QString out = Layout(rows, right);
    for (const TYearFigures& y : years) {
        out += QLatin1Char('\n');
        out += QStringLiteral("Sensor %1 (%2)\n").arg(y.Sensor).arg(MeterKindName(y.Mode));
        for (const QString& line : YearTotalLines(y, fs)) out += line + QLatin1Char('\n');
    }
    return out;
}
