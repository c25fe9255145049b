// The data check as tables of text, the same cells in the window and in the terminal.
#include "CheckTable.h"

#include "check/core/CheckText.h"

#include <QStringList>
#include <algorithm>
#include <array>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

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

namespace {

// One row of cells: each column as wide as width says (the sensor's to the right), the last
// never padded, no blanks at the line's end.
void AppendRow(QString& out, const std::array<QString, fcColumns>& cells,
               const std::vector<qsizetype>& width) {
    const qsizetype start = out.size();
    for (int c = 0; c < fcColumns; ++c) {
        if (c) out += QLatin1String("  ");
        const QString& text = cells[size_t(c)];
        const qsizetype pad = c == fcDetails ? 0 : width[size_t(c)] - text.size();
        if (c == fcSensor && pad > 0) out += QString(pad, QLatin1Char(' '));
        out += text;
        if (c != fcSensor && pad > 0) out += QString(pad, QLatin1Char(' '));
    }
    qsizetype end = out.size();
    while (end > start && out.at(end - 1) == QLatin1Char(' ')) --end;
    out.truncate(end);
    out += QLatin1Char('\n');
}

// Appends text padded to width (on the left when right), then the blanks between columns.
void Pad(QString& out, qsizetype blanks) {
    if (blanks > 0) out.resize(out.size() + blanks, QLatin1Char(' '));
}

void AppendCell(QString& out, QStringView text, qsizetype width, bool right) {
    if (right) Pad(out, width - text.size());
    out.append(text);
    if (!right) Pad(out, width - text.size());
    out.append(QLatin1String("  "));
}

// The rows of one file's findings (and of the file, when it could not be read), as AppendRow
// lays them out, written straight into one text.
QByteArray FileRows(const TFileCheck& f, const std::vector<qsizetype>& width,
                    TCheckFormatter& format) {
    QString out;
    if (!f.Error.isEmpty()) {
        std::array<QString, fcColumns> cells;
        for (int c = 0; c < fcColumns; ++c) cells[size_t(c)] = FindingCell(f, -1, c, format);
        AppendRow(out, cells, width);
    }
    if (f.Check.Findings.empty()) return out.toUtf8();
    // What every row of the file begins with: sensor and month.
    QString head;
    AppendCell(head, QString::number(f.Check.Sensor), width[fcSensor], true);
    AppendCell(head, MonthText(f.Check.Year, f.Check.Month), width[fcMonth], false);
    out.reserve(out.size() + qsizetype(f.Check.Findings.size()) * (head.size() + 80));
    for (const TFinding& x : f.Check.Findings) {
        const qsizetype start = out.size();
        out.append(head);
        AppendCell(out, KindTextOf(x.Kind), width[fcKind], false);
        qsizetype at = out.size();
        format.AppendTime(out, x.From);
        Pad(out, width[fcFrom] - (out.size() - at));
        out.append(QLatin1String("  "));
        at = out.size();
        format.AppendTime(out, x.To);
        Pad(out, width[fcTo] - (out.size() - at));
        out.append(QLatin1String("  "));
        out.append(DetailText(x, f.Check, format));
        qsizetype end = out.size();
        while (end > start && out.at(end - 1) == QLatin1Char(' ')) --end;
        out.truncate(end);
        out.append(QLatin1Char('\n'));
    }
    return out.toUtf8();
}

// Runs fn(i, format) for every i below n on several threads, a formatter each; fn must only
// touch what belongs to i or to its thread (index given as the third argument).
template <class F> void OnThreads(size_t n, const TFormatSettings& fs, F&& fn) {
    const size_t threads =
        std::min<size_t>(std::clamp(std::thread::hardware_concurrency(), 1u, 8u), n);
    std::atomic<size_t> next{0};
    std::vector<std::thread> pool;
    for (size_t k = 0; k < threads; ++k)
        pool.emplace_back([&, k] {
            TCheckFormatter own(fs);
            for (size_t i = next++; i < n; i = next++) fn(i, own, k);
        });
    for (std::thread& t : pool) t.join();
}

} // namespace

TFindingWidths MeasureFindingRows(const TFileCheck& f, TCheckFormatter& format) {
    TFindingWidths m;
    std::array<qsizetype, fcColumns>& w = m.Width;
    w[fcSensor] = QString::number(f.Check.Sensor).size();
    w[fcMonth] = MonthText(f.Check.Year, f.Check.Month).size();
    if (!f.Error.isEmpty()) {
        m.Any = true;
        for (int c = fcKind; c < fcDetails; ++c)
            w[size_t(c)] = std::max(w[size_t(c)], FindingCell(f, -1, c, format).size());
    }
    for (const TFinding& x : f.Check.Findings) {
        m.Any = true;
        w[fcKind] = std::max(w[fcKind], KindTextOf(x.Kind).size());
        w[fcFrom] = std::max(w[fcFrom], format.TimeWidth(x.From));
        w[fcTo] = std::max(w[fcTo], format.TimeWidth(x.To));
    }
    return m;
}

void WriteCheckTable(const std::vector<TFileCheck>& files, TCheckFormatter& format,
                     const TTextSink& sink, const std::vector<TFindingWidths>* measured) {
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

    // The findings' columns as wide as their widest cell: measured first (as the files were
    // checked, or here on several threads), then each row is formatted again and written. The
    // last column is never padded.
    std::vector<TFindingWidths> own;
    if (!measured || measured->size() != files.size()) {
        own.resize(files.size());
        OnThreads(files.size(), fs, [&](size_t i, TCheckFormatter& format, size_t) {
            own[i] = MeasureFindingRows(files[i], format);
        });
        measured = &own;
    }
    std::vector<qsizetype> width(fcColumns, 0);
    for (int c = 0; c < fcColumns; ++c) width[size_t(c)] = FindingHeader(c).size();
    bool any = false;
    for (const TFindingWidths& w : *measured) {
        any = any || w.Any;
        for (int c = 0; c < fcColumns; ++c)
            width[size_t(c)] = std::max(width[size_t(c)], w.Width[size_t(c)]);
    }
    if (!any) {
        sink(QByteArrayLiteral("Keine Befunde.\n"));
        return;
    }
    std::array<QString, fcColumns> header;
    for (int c = 0; c < fcColumns; ++c) header[size_t(c)] = FindingHeader(c);
    QString head;
    AppendRow(head, header, width);
    sink(head.toUtf8());
    // The files' rows are made on several threads, a formatter each, and written in order.
    const size_t n = files.size();
    const size_t threads =
        std::min<size_t>(std::clamp(std::thread::hardware_concurrency(), 1u, 8u), n);
    const size_t ahead = 4 * threads;
    std::vector<QByteArray> done(n);
    std::vector<char> ready(n, 0);
    std::mutex mu;
    std::condition_variable cv;
    size_t written = 0;
    std::atomic<size_t> next{0};
    std::vector<std::thread> pool;
    for (size_t k = 0; k < threads; ++k)
        pool.emplace_back([&] {
            TCheckFormatter own(fs);
            for (;;) {
                const size_t i = next++;
                if (i >= n) return;
                {
                    std::unique_lock lock(mu);
                    cv.wait(lock, [&] { return i < written + ahead; });
                }
                QByteArray rows = FileRows(files[i], width, own);
                {
                    std::lock_guard lock(mu);
                    done[i] = std::move(rows);
                    ready[i] = 1;
                }
                cv.notify_all();
            }
        });
    for (size_t i = 0; i < n; ++i) {
        QByteArray rows;
        {
            std::unique_lock lock(mu);
            cv.wait(lock, [&] { return ready[i] != 0; });
            rows = std::move(done[i]);
            written = i + 1;
        }
        cv.notify_all();
        if (!rows.isEmpty()) sink(rows);
    }
    for (std::thread& t : pool) t.join();
}
