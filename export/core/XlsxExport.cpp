// The XLSX workbook of an export, written with libxlsxwriter into a temporary file.
#include "export/core/XlsxExport.h"

#include "export/core/CsvExport.h"
#include "export/core/StreamForms.h"
#include "platform/DateFormat.h"
#include "util/JsonText.h"

#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <xlsxwriter.h>

namespace {

// A spreadsheet holds at most this many rows, the header included.
constexpr qsizetype kMaxRows = 1048576;

// Gas and water are both measured in cubic metres.
QString UnitOf(TDisplayMode dm) {
    return dm == dmStrom ? QStringLiteral("kWh") : QStringLiteral("m\u00B3");
}

// NaN is tested first: it compares false with 0 and would otherwise come out as INF.
QString NonFiniteText(double v) {
    if (std::isnan(v)) return QStringLiteral("NAN");
    return v < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
}

// Column widths in characters, grown as the cells are written.
class TSheet {
public:
    // Writes the header into row 0, so data starts at row 1. The header also fixes the number of
    // columns: a column index beyond it has no entry in FWidths. Eight characters are the least
    // width.
    TSheet(lxw_workbook* book, const char* name, const QStringList& header, lxw_format* bold)
        : FSheet(workbook_add_worksheet(book, name)), FWidths(header.size(), 8) {
        for (int c = 0; c < header.size(); ++c) Text(0, c, header[c], bold);
    }
    // The caller gives the width because the number does not tell how it is shown: a time is
    // stored as a serial number but takes 16 characters. A cell cannot hold NaN or an infinity as
    // a number, so those become text without the number format.
    void Number(lxw_row_t row, int col, double v, lxw_format* format, int width) {
        if (std::isfinite(v)) {
            worksheet_write_number(FSheet, row, lxw_col_t(col), v, format);
            Grow(col, width);
        } else {
            Text(row, col, NonFiniteText(v), nullptr);
        }
    }
    // A stored single as the double of its shortest decimal, so that the cell holds 0.004 and
    // not the single's binary neighbour 0.004000000189989805.
    void Single(lxw_row_t row, int col, float v) {
        // Starts as the plain value: when JsonFloat gives no text, the non-finite value passes on
        // to Number, which writes it as a word.
        double d = v;
        const QByteArray text = JsonFloat(v);
        if (!text.isEmpty()) std::from_chars(text.constData(), text.constData() + text.size(), d);
        Number(row, col, d, nullptr, int(text.size()));
    }
    void Text(lxw_row_t row, int col, const QString& s, lxw_format* format) {
        // The library takes UTF-8, but the width counts the characters of the QString:
        // "Datensätze" is 10 wide, not 11.
        worksheet_write_string(FSheet, row, lxw_col_t(col), s.toUtf8().constData(), format);
        Grow(col, int(s.size()));
    }
    // Call it after the last cell, when the widths have stopped growing. lastRow is the last row
    // written, 0 when there is only the header.
    void Finish(lxw_row_t lastRow) {
        worksheet_freeze_panes(FSheet, 1, 0);
        // The filter range covers at least one row below the header, even on an empty sheet.
        worksheet_autofilter(FSheet, 0, 0, std::max<lxw_row_t>(lastRow, 1),
                             lxw_col_t(FWidths.size() - 1));
        for (int c = 0; c < int(FWidths.size()); ++c)
            // Room for the filter button beside the text.
            worksheet_set_column(FSheet, lxw_col_t(c), lxw_col_t(c), FWidths[c] + 3.0, nullptr);
    }

private:
    void Grow(int col, int width) { FWidths[col] = std::max(FWidths[col], width); }
    lxw_worksheet* FSheet;
    std::vector<int> FWidths;
};

// To is the first day after the span, and 1 is one day: from 1 March to 1 April reads "01.03." to
// "31.03.", each with its year.
QString SpanText(const TXlsxWorkbook& b) {
    return FormatDateTime(QStringLiteral("dd.mm.yyyy"), b.From) + QStringLiteral(" \u2013 ") +
           FormatDateTime(QStringLiteral("dd.mm.yyyy"), b.To - 1);
}

} // namespace

// Writes the sheets one after the other into a file in a temporary folder, closes the workbook and
// returns the file's bytes. Each failure comes back as an error text for the user.
TResult<QByteArray> BuildXlsx(const TXlsxWorkbook& b) {
    // The header takes one row, so 1048575 readings just fit and 1048576 are refused.
    if (qsizetype(b.Readings.size()) >= kMaxRows)
        return TError{QStringLiteral("Zu viele Messwerte für eine Tabelle: %1 (höchstens %2).")
                          .arg(b.Readings.size())
                          .arg(kMaxRows - 1)};
    // The folder and all in it are removed when this object goes out of scope, on the error
    // returns too.
    QTemporaryDir tmp;
    if (!tmp.isValid())
        return TError{QStringLiteral("Kein temporäres Verzeichnis für die Arbeitsmappe: %1")
                          .arg(tmp.errorString())};
    const QString path = tmp.filePath(QStringLiteral("export.xlsx"));
    // Named variables, because constData only points into them; a temporary would be gone before
    // the library reads the name.
    const QByteArray tmpdir = QFile::encodeName(tmp.path());
    const QByteArray file = QFile::encodeName(path);
    lxw_workbook_options options{};
    // In this mode a row is flushed once a later one is begun, so each sheet must be written from
    // top to bottom.
    options.constant_memory = LXW_TRUE; // rows go straight to disk, whatever the span
    // The library's own scratch files go into the same folder and vanish with it.
    options.tmpdir = const_cast<char*>(tmpdir.constData());
    lxw_workbook* book = workbook_new_opt(file.constData(), &options);
    if (!book) return TError{QStringLiteral("Die Arbeitsmappe konnte nicht angelegt werden.")};

    // The one sensor of the workbook decides captions and units on every sheet.
    const TDisplayMode dm = DisplayModeOf(b.Sensor);
    const QByteArray title =
        QStringLiteral("Sensor %1 (%2)").arg(b.Sensor).arg(MeterKindTag(dm)).toUtf8();
    const QByteArray subject = (QStringLiteral("Messwerte ") + SpanText(b)).toUtf8();
    lxw_doc_properties props{};
    props.title = const_cast<char*>(title.constData());
    props.subject = const_cast<char*>(subject.constData());
    props.author = const_cast<char*>("Strovia");
    workbook_set_properties(book, &props);

    // The formats belong to the workbook and are freed with it.
    lxw_format* bold = workbook_add_format(book);
    format_set_bold(bold);
    lxw_format* when = workbook_add_format(book);
    // In a spreadsheet pattern mm means minutes after hh and months elsewhere.
    format_set_num_format(when, "dd.mm.yyyy hh:mm");
    lxw_format* day = workbook_add_format(book);
    format_set_num_format(day, "dd.mm.yyyy");
    lxw_format* month = workbook_add_format(book);
    format_set_num_format(month, "mm.yyyy");
    lxw_format* euro = workbook_add_format(book);
    format_set_num_format(euro, "#,##0.00 \"\u20AC\"");

    // An OLE date-time is the spreadsheet's own serial number of a time.
    const QStringList captions = ExportHeaderTexts(dm);
    TSheet readings(book, "Messwerte",
                    {QStringLiteral("Zeit"), QStringLiteral("Sensor"),
                     QStringLiteral("Intervall/min"), captions[2], captions[3]},
                    bold);
    lxw_row_t row = 0;
    // The row is advanced before writing, so after the loop it names the last row used, as Finish
    // expects.
    for (const TZData& z : b.Readings) {
        ++row;
        // A reading with an invalid time keeps its row and its values; only the time cell holds a
        // word instead.
        const TDateTime t = z.Zeit;
        if (IsValidDateTime(t))
            readings.Number(row, 0, t, when, 16);
        else
            readings.Text(row, 0, QStringLiteral("ung\u00FCltig"), nullptr);
        readings.Number(row, 1, z.Nr, nullptr, 2);
        readings.Number(row, 2, z.Iv, nullptr, 3);
        readings.Single(row, 3, z.E);
        readings.Single(row, 4, z.P);
    }
    readings.Finish(row);

    const QString unit = UnitOf(dm);
    QStringList dayHeader{QStringLiteral("Tag"), QStringLiteral("Verbrauch/") + unit};
    // The third column exists only with costs. The test of WithCosts in the loop below must match,
    // as a cost written without it would reach past the sheet's widths.
    if (b.WithCosts) dayHeader << QStringLiteral("Kosten/\u20AC");
    TSheet days(book, "Tage", dayHeader, bold);
    row = 0;
    for (const TXlsxDay& d : b.Days) {
        ++row;
        days.Number(row, 0, d.Day, day, 10);
        days.Number(row, 1, d.Total, nullptr, 10);
        // A day without a known cost leaves the cell empty instead of showing 0.
        if (b.WithCosts && d.Cost) days.Number(row, 2, *d.Cost, euro, 10);
    }
    days.Finish(row);

    // For a single month this sheet would have just one line, so it is left out.
    if (b.Months.size() > 1) {
        TSheet months(book, "Monate",
                      {QStringLiteral("Monat"), QStringLiteral("Datens\u00E4tze"),
                       QStringLiteral("Verbrauch/") + unit, QStringLiteral("Vorjahr/") + unit},
                      bold);
        row = 0;
        for (const TXlsxMonth& m : b.Months) {
            ++row;
            months.Number(row, 0, m.Month, month, 7);
            months.Number(row, 1, m.Records, nullptr, 6);
            // A month without readings has no total, not 0.
            if (m.Records > 0) months.Number(row, 2, m.Total, nullptr, 10);
            // Does not depend on the month's own records: last year's value is shown even beside
            // an empty total.
            if (m.Previous) months.Number(row, 3, *m.Previous, nullptr, 10);
        }
        months.Finish(row);
    }

    // Only this call puts the file together. It also frees the workbook with its sheets and
    // formats, on failure too, so neither book nor the TSheet objects may be used afterwards.
    const lxw_error err = workbook_close(book);
    if (err != LXW_NO_ERROR)
        return TError{QStringLiteral("Die Arbeitsmappe konnte nicht geschrieben werden: %1")
                          .arg(QString::fromUtf8(lxw_strerror(err)))};
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return TError{QStringLiteral("Die Arbeitsmappe konnte nicht gelesen werden: %1")
                          .arg(f.errorString())};
    // The bytes are read into memory before f is closed and the temporary folder removed, in that
    // order.
    return f.readAll();
}
