// export: readings of a month or a span as CSV (the window's export with the settings'
// [Export] section), XLSX, JSON lines or the InfluxDB line protocol.
#include "cli/Commands.h"
#include "cli/MonthFiles.h"

#include "export/core/CsvExport.h"
#include "logic/ExportForms.h"

#include <QDate>
#include <QRegularExpression>

namespace {

// Exports the readings of a sensor, or of sensors 1 to 23 in one stream, to a file or to standard
// output. ReadSpan turns the options into a first day and an exclusive end, and a loader bound to
// the data folder supplies the months. From there the path splits three ways: the merged stream
// for --all, the loaded month state for a single month, and a workbook gathered over a longer
// span. Each path builds its bytes completely before Write is called, so an error on the way
// leaves the output untouched.
const QString kOutput = QStringLiteral("output");
const QString kFrom = QStringLiteral("from");
const QString kTo = QStringLiteral("to");
const QString kYear = QStringLiteral("year");
const QString kFormat = QStringLiteral("format");
const QString kAll = QStringLiteral("all");
const QString kMonthOpt = QStringLiteral("month");
const QString kSensorOpt = QStringLiteral("sensor");

// The text is parsed as a calendar date first, so 2024-02-30 is refused, and only a valid date is
// converted to a TDateTime. The option name is passed in for the message.
TResult<TDateTime> ReadDay(const TCommandParser& p, const QString& option) {
    const QString text = p.Value(option);
    const QDate d = QDate::fromString(text, QStringLiteral("yyyy-MM-dd"));
    TDateTime day = 0;
    if (d.isValid() && TryEncodeDate(d.year(), d.month(), d.day(), day)) return day;
    return p.Usage(
        QStringLiteral("Ungültiges Datum für --%1: %2 (erwartet JJJJ-MM-TT)").arg(option, text));
}

// The days exported, To exclusive; OneMonth after --month.
struct TSpan {
    TDateTime From = 0, To = 0;
    bool OneMonth = false;
};

// --month, --year or --from with --to: exactly one of them.
TResult<TSpan> ReadSpan(TCommandParser& p) {
    // --from and --to count as one choice together, so a lone one gets past this test and is
    // refused below with a message of its own.
    const int given =
        int(p.IsSet(kMonthOpt)) + int(p.IsSet(kYear)) + int(p.IsSet(kFrom) || p.IsSet(kTo));
    if (given != 1)
        return p.Usage(
            QStringLiteral("Genau eines von --month, --year oder --from mit --to ist anzugeben."));
    TSpan span;
    // The caller needs to know how the span was given, not just its length: 1 March to 1 April by
    // --from and --to takes the span path, --month the month path.
    span.OneMonth = p.IsSet(kMonthOpt);
    if (span.OneMonth) {
        const TResult<std::optional<TDateTime>> month = p.Month(true);
        if (!month) return month.failure();
        // Read without a test for an empty value, which relies on --month being set, as the branch
        // has just established.
        span.From = *month.value();
        span.To = IncMonth(span.From);
        return span;
    }
    if (p.IsSet(kYear)) {
        const QString text = p.Value(kYear);
        static const QRegularExpression form(QStringLiteral("^\\d{4}$"));
        // The order matters: the digits are checked before toInt, and From is filled by the same
        // test that refuses a year that cannot be encoded.
        if (!form.match(text).hasMatch() || !TryEncodeDate(text.toInt(), 1, 1, span.From))
            return p.Usage(QStringLiteral("Ungültiges Jahr: %1 (erwartet JJJJ)").arg(text));
        span.To = IncMonth(span.From, 12);
        return span;
    }
    if (!p.IsSet(kFrom) || !p.IsSet(kTo))
        return p.Usage(QStringLiteral("--from und --to gehören zusammen."));
    const TResult<TDateTime> from = ReadDay(p, kFrom);
    if (!from) return from.failure();
    const TResult<TDateTime> to = ReadDay(p, kTo);
    if (!to) return to.failure();
    // Equal days are refused as well, because To does not count and the span would be empty.
    if (to.value() <= from.value())
        return p.Usage(QStringLiteral("--to muss nach --from liegen (--to zählt nicht mit)."));
    span.From = from.value();
    span.To = to.value();
    return span;
}

// An absent --output arrives as an empty text and means standard output, just like a dash.
int Write(const QString& output, const QByteArray& bytes) {
    if (output.isEmpty() || output == QLatin1String("-")) {
        WriteOut(bytes);
        return ecOk;
    }
    if (const TStatus written = WriteExportFile(output, bytes); !written)
        return Fail(written.error());
    return ecOk;
}

// The notes go through PrintError, apart from the exported bytes, so they do not end up in data
// piped to another program. An empty export is only noted; the caller still writes it and reports
// success.
void Notes(int readings, int skipped) {
    if (readings == 0)
        PrintError(QStringLiteral("Keine Messwerte im Zeitraum; die Ausgabe ist leer."));
    if (skipped > 0)
        PrintError(QStringLiteral("%1 Messwerte ohne gültige Zeit oder ohne endlichen Wert "
                                  "übersprungen.")
                       .arg(skipped));
}

} // namespace

int RunExport(const TCliContext& context, const QStringList& args) {
    TCommandParser p(
        QStringLiteral("export"),
        QStringLiteral("(--sensor N | --all) (--month JJJJ-MM | --year JJJJ |\n"
                       "         --from JJJJ-MM-TT --to JJJJ-MM-TT) "
                       "[--format FORM] [--output DATEI]"),
        QStringLiteral("Schreibt die Messwerte als CSV (wie der Export des Programms mit den\n"
                       "Einstellungen des Abschnitts [Export]), als Excel-Arbeitsmappe, als\n"
                       "JSON-Zeilen oder im InfluxDB Line Protocol."));
    p.AddSensorOption();
    p.AddMonthOption(QStringLiteral("der Monat"));
    p.AddOption(QCommandLineOption(kYear, QStringLiteral("das Jahr"), QStringLiteral("JJJJ")));
    p.AddOption(
        QCommandLineOption(kFrom, QStringLiteral("der erste Tag"), QStringLiteral("JJJJ-MM-TT")));
    p.AddOption(QCommandLineOption(kTo, QStringLiteral("der Tag nach dem letzten"),
                                   QStringLiteral("JJJJ-MM-TT")));
    p.AddOption(QCommandLineOption(
        kFormat,
        QStringLiteral("csv, xlsx, jsonl oder influx (Vorgabe: nach der Endung, sonst csv)"),
        QStringLiteral("FORM")));
    p.AddOption(QCommandLineOption(
        kAll, QStringLiteral("mit jsonl oder influx: alle Sensoren in einem Strom")));
    p.AddOption(QCommandLineOption({QStringLiteral("o"), kOutput},
                                   QStringLiteral("Ausgabedatei; ohne oder - : Standardausgabe"),
                                   QStringLiteral("DATEI")));
    if (const TStatus parsed = p.Parse(args); !parsed) return EndWith(parsed);
    if (const auto none = p.TakeArguments(0); !none) return EndWith(none);
    const QString output = p.Value(kOutput);
    // The file's ending only suggests the form; a --format given below replaces it, so --format
    // jsonl wins over a name ending in .csv.
    TExportForm form = ExportFormOfFile(output);
    if (p.IsSet(kFormat)) {
        const std::optional<TExportForm> named = ExportFormNamed(p.Value(kFormat));
        if (!named)
            return p.UsageError(
                QStringLiteral("Unbekanntes Format: %1 (csv, xlsx, jsonl oder influx)")
                    .arg(p.Value(kFormat)));
        form = *named;
    }
    const bool all = p.IsSet(kAll);
    // Tests the form finally chosen, so --all is refused just the same when the form came from the
    // file's ending instead of --format.
    if (all && (form == TExportForm::Csv || form == TExportForm::Xlsx))
        return p.UsageError(QStringLiteral("--all gibt es nur mit --format jsonl oder influx."));
    if (all && p.IsSet(kSensorOpt))
        return p.UsageError(QStringLiteral("--sensor und --all schließen einander aus."));
    // The 0 is a filler for --all, whose branch counts through the sensors itself and returns
    // before sensor is used.
    const TResult<int> chosen = all ? TResult<int>(0) : p.Sensor();
    if (!chosen) return EndWith(chosen);
    const int sensor = chosen.value();
    const TResult<TSpan> days = ReadSpan(p);
    if (!days) return EndWith(days);
    const TDateTime from = days->From, to = days->To;
    const bool oneMonth = days->OneMonth;

    // Holds the context by reference, so it must not outlive this call.
    const TMonthLoader load = [&](int s, TDateTime month) {
        return LoadMonthFiles(context.DataPath, s, month);
    };
    if (all) {
        std::vector<TZData> readings;
        for (int s = 1; s <= 23; ++s) {
            const TResult<TXlsxWorkbook> book = SpanWorkbook(load, s, from, to, false);
            if (!book) return Fail(book.error());
            // Readings are appended sensor by sensor, so the list is grouped by sensor and not
            // ordered by time across them when it reaches BuildMergedStream.
            readings.insert(readings.end(), book->Readings.begin(), book->Readings.end());
        }
        int skipped = 0;
        const QByteArray bytes = BuildMergedStream(form, readings, &skipped);
        Notes(int(readings.size()), skipped);
        return Write(output, bytes);
    }

    // One month is what the window exports: the readings of the month walking the loaded list.
    TXlsxWorkbook book;
    // The month path works on the month state itself and the span path on collected readings. CSV
    // is finished inside either branch; the other forms only fill book and are built after it.
    if (oneMonth) {
        const TResult<TMonthState> state = load(sensor, from);
        if (!state) return Fail(state.error());
        if (form == TExportForm::Csv) {
            // The CSV builders report no skipped readings, so the count passed here is 0.
            Notes(state->MLen, 0);
            return Write(
                output, BuildExport(state->MData, false, from, state->dm, context.Settings.Export));
        }
        book =
            MonthWorkbook(state->MData, state->MLen, false, from, sensor, &context.Settings.Tarife);
    } else {
        // Not const, so that the workbook can be moved out below instead of being copied with all
        // its readings.
        TResult<TXlsxWorkbook> span =
            SpanWorkbook(load, sensor, from, to, true, &context.Settings.Tarife);
        if (!span) return Fail(span.error());
        book = std::move(span.value());
        if (form == TExportForm::Csv) {
            // No single month state is at hand here, so the display mode is derived from the
            // sensor number, while the month path takes it from the loaded state.
            Notes(int(book.Readings.size()), 0);
            return Write(output, BuildExportOf(book.Readings, DisplayModeOf(sensor),
                                               context.Settings.Export));
        }
    }
    int skipped = 0;
    // Reached by the forms other than CSV. The builder can fail, and since nothing has been
    // written yet, an existing output file is not replaced in that case.
    const TResult<QByteArray> bytes = BuildExportForm(form, book, &skipped);
    if (!bytes) return Fail(bytes.error());
    Notes(int(book.Readings.size()), skipped);
    return Write(output, bytes.value());
}
