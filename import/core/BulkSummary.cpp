// The summary of a bulk import as texts: table rows and the JSON form.
#include "BulkSummary.h"

#include "platform/DateFormat.h"

#include "platform/FloatFormat.h"
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>

// Turns the outcome of a bulk import into text in two separate forms, a padded terminal table and
// a JSON array. The heading list and the row function must keep the same columns in the same
// order, because the table sizes its widths from the headings and indexes them with the cells of
// each row. Both forms end with the lines left out for their address, if there were any.
QStringList BulkSummaryHeader() {
    return {QStringLiteral("Sensor"),         QStringLiteral("Monat"),
            QStringLiteral("in der Datei"),   QStringLiteral("ersetzt"),
            QStringLiteral("im Monat"),       QStringLiteral("Verbrauch"),
            QString::fromUtf8("Übersprungen")};
}

QStringList BulkSummaryRow(const TBulkMonth& m, QChar decSep) {
    TFormatSettings fs = FormatSettings();
    // fs is a local copy, so the caller's separator does not reach the shared settings. With a
    // comma, 12.5 becomes "12,500".
    fs.DecimalSeparator = decSep;
    const QString total = FloatToStrF(m.Total, ffFixed, 15, 3, fs);
    return {QString::number(m.Sensor),
            FormatDateTime(QStringLiteral("mm.yyyy"), m.Month),
            QString::number(m.Taken),
            QString::number(m.Replaced),
            QString::number(m.Records),
            m.Skipped.isEmpty() ? total + QLatin1Char(' ') + m.Unit : QString(),
            m.Skipped};
}

QString SkippedLinesText(const TBulkOutcome& outcome) {
    if (outcome.BadAddressLines == 0) return QString();
    const size_t n = outcome.BadAddressLines;
    // The reason is filled in last, so a percent sign in it cannot be taken for a place marker.
    return QString::fromUtf8("Übersprungen: %1 %2 (%3)")
        .arg(n)
        .arg(n == 1 ? QStringLiteral("Zeile") : QStringLiteral("Zeilen"))
        .arg(QString::fromUtf8(BadAddressText));
}

QByteArray BulkSummaryJson(const TBulkOutcome& outcome) {
    QJsonArray a;
    for (const TBulkMonth& m : outcome.Months) {
        QJsonObject o;
        o[QStringLiteral("sensor")] = m.Sensor;
        o[QStringLiteral("month")] = FormatDateTime(QStringLiteral("yyyy-mm"), m.Month);
        o[QStringLiteral("taken")] = m.Taken;
        o[QStringLiteral("replaced")] = m.Replaced;
        o[QStringLiteral("records")] = m.Records;
        // Written for a skipped month too, where the table leaves the consumption blank.
        o[QStringLiteral("total")] = m.Total;
        o[QStringLiteral("unit")] = m.Unit;
        o[QStringLiteral("skipped")] = m.Skipped.isEmpty() ? QJsonValue() : QJsonValue(m.Skipped);
        a.append(o);
    }
    if (outcome.BadAddressLines > 0) {
        QJsonObject o;
        o[QStringLiteral("sensor")] = QJsonValue();
        o[QStringLiteral("month")] = QJsonValue();
        // QJsonValue has no constructor for size_t, hence the cast.
        o[QStringLiteral("lines")] = qint64(outcome.BadAddressLines);
        o[QStringLiteral("skipped")] = QString::fromUtf8(BadAddressText);
        a.append(o);
    }
    return QJsonDocument(a).toJson(QJsonDocument::Indented);
}

QString BulkSummaryTable(const TBulkOutcome& outcome, QChar decSep) {
    std::vector<QStringList> rows{BulkSummaryHeader()};
    for (const TBulkMonth& m : outcome.Months) rows.push_back(BulkSummaryRow(m, decSep));
    // The headings count as a row, so no column is narrower than its heading: under "Sensor" (6
    // characters), sensor 7 gets five spaces before it.
    std::vector<qsizetype> width(size_t(rows[0].size()), 0);
    for (const QStringList& r : rows)
        for (qsizetype i = 0; i < r.size(); ++i)
            width[size_t(i)] = std::max(width[size_t(i)], r[i].size());
    QString out;
    for (const QStringList& r : rows) {
        QString line;
        for (qsizetype i = 0; i < r.size(); ++i) {
            // Numbers right-aligned, texts left; the last column is not padded.
            const bool text = i == 1 || i == r.size() - 1;
            // For a written month the last cell is empty and its line would end in this gap; the
            // trimming below removes it.
            if (i > 0) line += QStringLiteral("  ");
            line += i == r.size() - 1 ? r[i]
                    : text            ? r[i].leftJustified(width[size_t(i)])
                                      : r[i].rightJustified(width[size_t(i)]);
        }
        while (line.endsWith(QLatin1Char(' '))) line.chop(1);
        out += line + QLatin1Char('\n');
    }
    // Added after the widths are set, so this long text widens no column.
    if (const QString skipped = SkippedLinesText(outcome); !skipped.isEmpty())
        out += skipped + QLatin1Char('\n');
    return out;
}
