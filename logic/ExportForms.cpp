// The export's forms and the readings and totals they are built from.
#include "logic/ExportForms.h"

#include "export/core/StreamForms.h"
#include "logic/Costs.h"
#include "logic/MonthTable.h"

#include <QFileInfo>
#include <algorithm>

// Picks an export form and gathers the readings, day totals and month lines it is built from.
// MonthWorkbook fills a TXlsxWorkbook from a list already in memory, SpanWorkbook loads the months
// one after another, and both leave the day totals to AddDays. BuildExportForm then turns the
// workbook into bytes, of which the two stream forms use only the readings. BuildMergedStream
// needs no workbook and sorts the readings it is given. CSV is recognised as a form, but its bytes
// are not made here.
std::optional<TExportForm> ExportFormNamed(const QString& name) {
    const QString n = name.toLower();
    if (n == QLatin1String("csv")) return TExportForm::Csv;
    if (n == QLatin1String("xlsx")) return TExportForm::Xlsx;
    if (n == QLatin1String("jsonl")) return TExportForm::JsonLines;
    if (n == QLatin1String("influx")) return TExportForm::Influx;
    return std::nullopt;
}

// Only the part after the last dot counts, in any case: "a.csv.LP" is Influx. Unlike
// ExportFormNamed, an unknown ending is no failure but gives CSV.
TExportForm ExportFormOfFile(const QString& fileName) {
    const QString ext = QFileInfo(fileName).suffix().toLower();
    if (ext == QLatin1String("xlsx")) return TExportForm::Xlsx;
    if (ext == QLatin1String("jsonl")) return TExportForm::JsonLines;
    if (ext == QLatin1String("lp")) return TExportForm::Influx;
    return TExportForm::Csv;
}

QString ExportFormExtension(TExportForm form) {
    switch (form) {
    case TExportForm::Xlsx:
        return QStringLiteral("xlsx");
    case TExportForm::JsonLines:
        return QStringLiteral("jsonl");
    case TExportForm::Influx:
        return QStringLiteral("lp");
    case TExportForm::Csv:
        break;
    }
    return QStringLiteral("csv");
}

namespace {

// Appends to book.Days, so SpanWorkbook can call it once per month. WithCosts stays set once any
// call had prices.
void AddDays(TXlsxWorkbook& book, const TDataArray& data, int mlen, TDateTime from, TDateTime to,
             const TTariffs* tariffs) {
    const bool priced = tariffs && TariffCovers(*tariffs, book.Sensor, from, to);
    book.WithCosts = book.WithCosts || priced;
    // The cursor only moves forward through the records, so the day totals must come in the order
    // of the records. It stays on the day's first record, which DayCost gets as its index.
    int a = 0;
    for (const TDayTotal& d : DayTotals(data, mlen)) {
        if (d.Day < from || d.Day >= to) continue;
        std::optional<double> cost;
        if (priced) {
            // A record of the day: its day cost is the day's.
            while (a < mlen && !IsSameDay(data[size_t(a)].Data.Zeit, d.Day)) ++a;
            if (a < mlen) {
                const TCostSum sum = DayCost(*tariffs, book.Sensor, data, mlen, a);
                // A day without a price keeps an empty cost, which stays distinct from a cost of
                // zero.
                if (sum.Priced()) cost = sum.Total();
            }
        }
        book.Days.push_back({d.Day, d.Total, cost});
    }
}

} // namespace

TXlsxWorkbook MonthWorkbook(const TDataArray& data, int mlen, bool selectedOnly, TDateTime adt,
                            int sensor, const TTariffs* tariffs) {
    TXlsxWorkbook book;
    book.Sensor = sensor;
    book.From = StartOfTheMonth(adt);
    book.To = IncMonth(book.From);
    // Walks the whole list, beyond mlen too, and marked readings may lie outside the month. The
    // totals below use only the first mlen records and ignore the marks.
    for (const TSData& s : data)
        if (selectedOnly ? s.IsSelected : IsSameMonth(s.Data.Zeit, adt))
            book.Readings.push_back(s.Data);
    AddDays(book, data, mlen, book.From, book.To, tariffs);
    book.Months.push_back({book.From, mlen, MonthTotal(data, mlen), std::nullopt});
    return book;
}

TResult<TXlsxWorkbook> SpanWorkbook(const TMonthLoader& load, int sensor, TDateTime from,
                                    TDateTime to, bool withPrevious, const TTariffs* tariffs) {
    TXlsxWorkbook book;
    book.Sensor = sensor;
    book.From = from;
    book.To = to;
    // Starting at the first of the month makes each step hit a month file: 15 March to 10 May
    // loads March, April and May.
    for (TDateTime m = StartOfTheMonth(from); m < to; m = IncMonth(m)) {
        // One month that fails to load ends the whole export with its error; no partial workbook
        // is returned.
        const TResult<TMonthState> got = load(sensor, m);
        if (!got) return TError{got.error()};
        const TMonthState& s = got.value();
        const int n = std::min(s.MLen, int(s.MData.size()));
        for (int i = 0; i < n; ++i) {
            const TZData& z = s.MData[size_t(i)].Data;
            const TDateTime t = z.Zeit;
            if (t >= from && t < to) book.Readings.push_back(z);
        }
        AddDays(book, s.MData, n, from, to, tariffs);
        // The month line totals all n records of the file, even where from or to cuts the month
        // and Readings and Days hold only a part of it.
        TXlsxMonth line{m, n, MonthTotal(s.MData, n), std::nullopt};
        if (withPrevious) {
            // The year before is optional: a failed load or an empty month leaves Previous unset
            // and the export goes on.
            const TResult<TMonthState> before = load(sensor, IncMonth(m, -12));
            if (before && before->MLen > 0) line.Previous = MonthTotal(before->MData, before->MLen);
        }
        book.Months.push_back(line);
    }
    return book;
}

TResult<QByteArray> BuildExportForm(TExportForm form, const TXlsxWorkbook& book, int* skipped) {
    // Set first, so that the count is also defined for XLSX and for the CSV error.
    if (skipped) *skipped = 0;
    switch (form) {
    case TExportForm::Xlsx:
        return BuildXlsx(book);
    case TExportForm::JsonLines:
    case TExportForm::Influx: {
        const TStreamOutcome out = form == TExportForm::Influx ? BuildLineProtocol(book.Readings)
                                                               : BuildJsonLines(book.Readings);
        if (skipped) *skipped = out.Skipped;
        return out.Bytes;
    }
    case TExportForm::Csv:
        break;
    }
    return TError{QStringLiteral("CSV entsteht im CSV-Export.")};
}

QByteArray BuildMergedStream(TExportForm form, std::vector<TZData> readings, int* skipped) {
    // A damaged time sorts last, so that the order stays strict.
    const auto key = [](const TZData& z) {
        const TDateTime t = z.Zeit;
        // Damaged times share one key above every valid time. Comparing a NaN directly would break
        // the ordering the sort requires.
        return IsValidDateTime(t) ? t : MaxDateTime + 1;
    };
    // Stable, so readings of equal time keep their input order; the caller must pass them in
    // sensor order.
    std::stable_sort(readings.begin(), readings.end(),
                     [&](const TZData& a, const TZData& b) { return key(a) < key(b); });
    // Every form other than Influx gives JSON lines here.
    const TStreamOutcome out =
        form == TExportForm::Influx ? BuildLineProtocol(readings) : BuildJsonLines(readings);
    if (skipped) *skipped = out.Skipped;
    return out.Bytes;
}
