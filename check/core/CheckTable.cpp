#include "CheckTable.h"

#include "check/core/CheckText.h"

#include <QStringList>
#include <algorithm>
#include <array>

namespace {

QString Caption(int column, std::initializer_list<const char16_t*> captions) {
    return column >= 0 && column < int(captions.size())
               ? QString::fromUtf16(captions.begin()[column])
               : QString();
}

// Rows of cells as lines: each column as wide as its widest cell, the right-aligned ones
// padded on the left, two blanks between columns, no blanks at a line's end.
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

} // namespace

QString FindingHeader(int column) {
    return Caption(column, {u"Sensor", u"Monat", u"Art", u"Von", u"Bis", u"Details"});
}

QString MonthHeader(int column) {
    return Caption(column,
                   {u"Sensor", u"Monat", u"Datensätze", u"Erwartet", u"Abdeckung", u"Befunde"});
}

QString FindingCell(const TFileCheck& file, int finding, int column, const TFormatSettings& fs) {
    TCheckFormatter format(fs);
    return FindingCell(file, finding, column, format);
}

QString FindingCell(const TFileCheck& file, int finding, int column, TCheckFormatter& format) {
    const TFormatSettings& fs = format.Settings();
    const TMonthCheck& m = file.Check;
    if (column == fcSensor) return QString::number(m.Sensor);
    if (column == fcMonth) return MonthText(m.Year, m.Month);
    if (finding < 0) {
        if (column == fcKind) return QStringLiteral("Nicht lesbar");
        return column == fcDetails ? file.Error : QString();
    }
    const TFinding& f = m.Findings[size_t(finding)];
    switch (column) {
    case fcKind:
        return KindText(f.Kind);
    case fcFrom:
        return format.Time(f.From);
    case fcTo:
        return format.Time(f.To);
    case fcDetails:
        return DetailText(f, m, fs);
    }
    return QString();
}

QString MonthCell(const TFileCheck& file, int column, const TFormatSettings& fs) {
    const TMonthCheck& m = file.Check;
    const bool read = file.Error.isEmpty();
    switch (column) {
    case mcSensor:
        return QString::number(m.Sensor);
    case mcMonth:
        return MonthText(m.Year, m.Month);
    case mcRecords:
        return read ? QString::number(m.Records) : QString();
    case mcExpected:
        return read ? QString::number(m.Expected) : QString();
    case mcCoverage:
        return read ? CoverageText(m.Coverage, fs) : QStringLiteral("nicht lesbar");
    case mcFindings:
        return QString::number(m.Findings.size());
    }
    return QString();
}

QString CheckTableText(const std::vector<TFileCheck>& files, const TFormatSettings& fs) {
    QByteArray out;
    TCheckFormatter format(fs);
    WriteCheckTable(files, format, [&](const QByteArray& piece) { out += piece; });
    return QString::fromUtf8(out);
}

void WriteCheckTable(const std::vector<TFileCheck>& files, TCheckFormatter& format,
                     const TTextSink& sink) {
    if (files.empty()) {
        sink(QByteArrayLiteral("Keine Monatsdateien.\n"));
        return;
    }
    const TFormatSettings& fs = format.Settings();
    std::vector<QStringList> months(1);
    for (int c = 0; c < mcColumns; ++c) months[0] << MonthHeader(c);
    for (const TFileCheck& f : files) {
        QStringList row;
        for (int c = 0; c < mcColumns; ++c) row << MonthCell(f, c, fs);
        months.push_back(row);
    }
    sink((Layout(months, {true, false, true, true, true, true}) + QLatin1Char('\n')).toUtf8());

    // The findings' columns as wide as their widest cell: measured first, then each row is
    // formatted again and written. The last column is never padded.
    std::vector<qsizetype> width(fcColumns, 0);
    for (int c = 0; c < fcColumns; ++c) width[size_t(c)] = FindingHeader(c).size();
    bool any = false;
    std::array<QString, fcColumns> cells;
    // A row's cells; the file's own (sensor and month) are made once per file.
    const auto fill = [&](const TFileCheck& f, int k, bool details) {
        if (k < 0) {
            for (int c = fcKind; c < fcColumns; ++c)
                cells[size_t(c)] = FindingCell(f, k, c, format);
            return;
        }
        const TFinding& x = f.Check.Findings[size_t(k)];
        cells[fcKind] = KindText(x.Kind);
        cells[fcFrom] = format.Time(x.From);
        cells[fcTo] = format.Time(x.To);
        if (details) cells[fcDetails] = DetailText(x, f.Check, fs);
    };
    for (const TFileCheck& f : files) {
        width[fcSensor] = std::max(width[fcSensor], QString::number(f.Check.Sensor).size());
        width[fcMonth] = std::max(width[fcMonth], MonthText(f.Check.Year, f.Check.Month).size());
        for (int k = f.Error.isEmpty() ? 0 : -1; k < int(f.Check.Findings.size()); ++k) {
            any = true;
            fill(f, k, false);
            for (int c = fcKind; c < fcDetails; ++c)
                width[size_t(c)] = std::max(width[size_t(c)], cells[size_t(c)].size());
        }
    }
    if (!any) {
        sink(QByteArrayLiteral("Keine Befunde.\n"));
        return;
    }
    QString pending;
    const auto line = [&] {
        const qsizetype start = pending.size();
        for (int c = 0; c < fcColumns; ++c) {
            if (c) pending += QLatin1String("  ");
            const QString& text = cells[size_t(c)];
            const qsizetype pad = c == fcDetails ? 0 : width[size_t(c)] - text.size();
            if (c == fcSensor) pending += QString(pad, QLatin1Char(' '));
            pending += text;
            if (c != fcSensor && pad > 0) pending += QString(pad, QLatin1Char(' '));
        }
        qsizetype end = pending.size();
        while (end > start && pending.at(end - 1) == QLatin1Char(' ')) --end;
        pending.truncate(end);
        pending += QLatin1Char('\n');
        if (pending.size() > 32768) {
            sink(pending.toUtf8());
            pending.clear();
        }
    };
    for (int c = 0; c < fcColumns; ++c) cells[size_t(c)] = FindingHeader(c);
    line();
    for (const TFileCheck& f : files) {
        cells[fcSensor] = QString::number(f.Check.Sensor);
        cells[fcMonth] = MonthText(f.Check.Year, f.Check.Month);
        for (int k = f.Error.isEmpty() ? 0 : -1; k < int(f.Check.Findings.size()); ++k) {
            fill(f, k, true);
            line();
        }
    }
    if (!pending.isEmpty()) sink(pending.toUtf8());
}
