// import FILE --sensor N: a text export into its month file, as the window imports after "Ja"
// to its question whether the display should move to the file's month; with --all every
// sensor and month of the file.
#include "cli/Commands.h"
#include "cli/ImportAll.h"
#include "cli/MeterImport.h"
#include "cli/MonthImport.h"
#include "platform/RegularFile.h"

#include "import/core/BulkImport.h"
#include "import/core/TextImport.h"

#include <functional>

namespace {

// Brings readings from a text file, or from a recorded dsmr stream, into the month files.
// ReadTarget parses the command line and settles sensor and month, and ReadOptions lays the given
// format options over the starting ones. After that there are three ways on: ImportDsmr for
// --protocol, ImportAll for --all, and otherwise an import into one month, which first reads the
// file's time span and then collects the readings inside ImportIntoMonth. ReadTarget has to run
// first, because it is the step that calls Parse.
const QString kSeparator = QStringLiteral("separator");
const QString kQuote = QStringLiteral("quote");
const QString kDecimal = QStringLiteral("decimal");
const QString kFirstLine = QStringLiteral("first-line");
const QString kColumns = QStringLiteral("columns");
const QString kTimeShift = QStringLiteral("time-shift");
const QString kAll = QStringLiteral("all");
const QString kJson = QStringLiteral("json");
const QString kSensorName = QStringLiteral("sensor");
const QString kMonthName = QStringLiteral("month");
const QString kProtocol = QStringLiteral("protocol");

// The names stand for characters that are awkward to pass through a shell, such as a tab or a
// blank. Any other text must be a single UTF-16 unit and is taken as it is; c stays unchanged on
// failure.
bool ReadSeparator(const QString& t, QChar& c) {
    static const std::pair<const char*, char16_t> names[] = {
        {"tab", u'\t'}, {"space", u' '}, {"comma", u','}, {"semicolon", u';'}, {"slash", u'/'}};
    for (const auto& [name, ch] : names)
        if (t == QLatin1String(name)) {
            c = QChar(ch);
            return true;
        }
    if (t.size() != 1) return false;
    c = t.at(0);
    return true;
}

// The null character stands for no quoting, so it is reached by the word none and refused as a
// character of its own.
bool ReadQuote(const QString& t, QChar& c) {
    if (t == QLatin1String("none"))
        c = QChar(0);
    else if (t == QLatin1String("double"))
        c = QLatin1Char('"');
    else if (t.size() == 1 && t.at(0) != QChar(0))
        c = t.at(0);
    else
        return false;
    return true;
}

// v is overwritten even when the result is false: with the range 1 to 99999, the text 0 leaves 0
// in it. Callers must not use v after a failure.
bool ReadInt(const QString& t, int lo, int hi, int& v) {
    bool ok = false;
    v = t.toInt(&ok);
    return ok && v >= lo && v <= hi;
}

// Four column numbers as the import window allows them: 0 (none) to 99, energy 1 to 99.
bool ReadColumnsOption(const QString& t, TDatColOrder& cols) {
    // Empty parts are kept by split, so 1,,3,4 does have four parts but fails in ReadInt, as an
    // empty text is no number.
    const QStringList parts = t.split(QLatin1Char(','));
    if (parts.size() != 4) return false;
    // The index follows the order of the option's text: time, address, energy, peak. So 1,0,2,0 is
    // accepted, with no address and no peak, while 1,2,0,4 is refused for its missing energy
    // column.
    for (int i = 0; i < 4; ++i)
        if (!ReadInt(parts.at(i).trimmed(), i == dcEnergy ? 1 : 0, 99, cols[size_t(i)]))
            return false;
    return true;
}

// The options of the settings (or the device export's presets), then those given.
TResult<TImportOptions> ReadOptions(const TCommandParser& p, TImportOptions o) {
    // One row per option: its name, the reader that checks a value and stores it, and the wording
    // of what is allowed. The name is only a reference, so it has to be one of the constants
    // above.
    struct TItem {
        const QString& name;
        std::function<bool(const QString&)> read;
        const char* expected;
    };
    // The readers write straight into o, the function's own copy of the starting options, and hold
    // it by reference; the table is therefore of use only within this call.
    const TItem items[] = {
        {kSeparator, [&](const QString& t) { return ReadSeparator(t, o.Delim); },
         "tab, space, comma, semicolon, slash, ein Zeichen"},
        {kQuote, [&](const QString& t) { return ReadQuote(t, o.Quote); },
         "none, double oder ein Zeichen"},
        {kDecimal,
         [&](const QString& t) {
             if (t != QLatin1String(".") && t != QLatin1String(",")) return false;
             o.Dec = t.at(0);
             return true;
         },
         ". oder ,"},
        {kFirstLine, [&](const QString& t) { return ReadInt(t, 1, 99999, o.FLine); },
         "1 bis 99999"},
        {kColumns, [&](const QString& t) { return ReadColumnsOption(t, o.Cols); },
         "vier Spaltennummern wie 1,2,3,4, 0 für keine"},
        {kTimeShift, [&](const QString& t) { return ReadInt(t, -12, 12, o.TmKorr); }, "-12 bis 12"},
    };
    for (const TItem& item : items) {
        if (!p.IsSet(item.name) || item.read(p.Value(item.name))) continue;
        return p.Usage(QStringLiteral("Ungültiger Wert für --%1: %2 (erlaubt: %3)")
                           .arg(item.name, p.Value(item.name), QString::fromUtf8(item.expected)));
    }
    return o;
}

// --all stands for --sensor and --month; --json goes with --all only.
TResult<TSensorMonth> ReadTarget(TCommandParser& p, const QStringList& args) {
    // Parsing happens in here, so p may be asked for option values only after this function has
    // succeeded.
    if (const TStatus parsed = p.Parse(args); !parsed) return parsed.failure();
    TResult<QStringList> files = p.TakeArguments(1);
    if (!files) return files.failure();
    TSensorMonth a;
    a.Files = std::move(files).value();
    if (!p.IsSet(kAll)) {
        if (p.IsSet(kJson)) return p.Usage(QStringLiteral("Die Option --json gilt nur mit --all."));
        const TResult<int> sensor = p.Sensor();
        if (!sensor) return sensor.failure();
        const TResult<std::optional<TDateTime>> month = p.Month(false);
        if (!month) return month.failure();
        a.Sensor = sensor.value();
        // 0 only fills the field when no month was given; MonthGiven is what tells the two cases
        // apart.
        a.Month = month.value().value_or(0);
        a.MonthGiven = month.value().has_value();
        return a;
    }
    // Under --all the sensor and month fields keep their defaults, so a given --sensor or --month
    // is refused instead of being silently ignored.
    for (const QString& name : {kSensorName, kMonthName})
        if (p.IsSet(name))
            return p.Usage(
                QStringLiteral("Die Optionen --all und --%1 schließen einander aus.").arg(name));
    return a;
}

} // namespace

// Checks the call from the outside in: target, protocol, format options, then the file itself.
// Mistakes in the call end as usage errors, trouble with the file or its content as Fail.
int RunImport(const TCliContext& context, const QStringList& args) {
    TCommandParser p(
        QStringLiteral("import"), QStringLiteral("DATEI (--sensor N | --all) [OPTIONEN]"),
        QStringLiteral("Übernimmt die Messwerte des Sensors aus einer Textdatei in "
                       "die Monatsdatei, wie\ndas Programm beim Import nach „Ja“ "
                       "zum Anpassen der Anzeige: die Messwerte\nim Zeitraum der "
                       "Datei werden ersetzt. Vorgaben aus dem Abschnitt [Import]\n"
                       "der Einstellungen, für .slk-Dateien die des Geräteexports.\n\n"
                       "Mit --all werden alle Sensoren und Monate der Datei in einem "
                       "Durchgang\nübernommen (die Spalte der Sensoradresse ist dann "
                       "nötig); jede Monatsdatei\nwie beim einzelnen Import. Ausgegeben "
                       "wird eine Tabelle je Sensor und Monat,\nmit --json ein JSON-Feld; "
                       "auf einem Terminal zeigt die Standardfehlerausgabe\nden Fortschritt. "
                       "DATEI - liest die Standardeingabe."));
    p.AddSensorOption();
    p.AddMonthOption(QStringLiteral("der Monat (Vorgabe: der des frühesten Messwerts)"));
    p.AddOption(QCommandLineOption(kAll, QStringLiteral("alle Sensoren und Monate der Datei")));
    p.AddOption(QCommandLineOption(kJson, QStringLiteral("mit --all: die Übersicht als JSON")));
    p.AddOption(QCommandLineOption(
        kSeparator, QStringLiteral("tab, space, comma, semicolon, slash, ein Zeichen"),
        QStringLiteral("S")));
    p.AddOption(QCommandLineOption(
        kQuote, QStringLiteral("Anführungszeichen: none, double oder ein Zeichen"),
        QStringLiteral("Q")));
    p.AddOption(QCommandLineOption(kDecimal, QStringLiteral("Dezimaltrenner: . oder ,"),
                                   QStringLiteral("D")));
    p.AddOption(QCommandLineOption(kFirstLine, QStringLiteral("erste gelesene Zeile"),
                                   QStringLiteral("N")));
    p.AddOption(QCommandLineOption(
        kColumns, QStringLiteral("Spalten: Zeit,Adresse,Energie,Spitze, 0 = keine"),
        QStringLiteral("T,A,E,P")));
    p.AddOption(QCommandLineOption(
        kTimeShift, QStringLiteral("Zeitkorrektur in Stunden, -12 bis 12"), QStringLiteral("H")));
    p.AddOption(QCommandLineOption(
        kProtocol, QStringLiteral("dsmr: ein aufgezeichneter P1-Datenstrom eines Smart Meters"),
        QStringLiteral("P")));
    AddMeterOptions(p);
    p.SetHelpFooter(QStringLiteral(
        "\nRückgabewert mit --all: 0, wenn alle Monatsdateien geschrieben wurden oder ihre\n"
        "Messwerte schon enthielten; 1, wenn die Datei nicht lesbar ist oder eine\n"
        "Monatsdatei übersprungen wurde, weil sie beschädigt oder nicht schreibbar ist\n"
        "(die übrigen sind geschrieben); 2 bei falschem Aufruf.\n"));
    TResult<TSensorMonth> target = ReadTarget(p, args);
    if (!target) return EndWith(target);
    TSensorMonth a = std::move(target).value();
    // These two options have a meaning only for the dsmr stream, so without --protocol they are
    // refused instead of having no effect.
    for (const char* name : {"gas-sensor", "interval"})
        if (!p.IsSet(kProtocol) && p.IsSet(QLatin1String(name)))
            return p.UsageError(QStringLiteral("Die Option --%1 gilt nur mit --protocol dsmr.")
                                    .arg(QLatin1String(name)));
    // Declared at this level so that it lives until the command returns, past the last use of the
    // input by whichever import follows. Take comes before the file name is copied or handed on.
    TInputSpool spool;
    if (QString error; !spool.Take(a.Files.first(), error)) return Fail(error);
    // This branch returns before ReadOptions runs, so the separator, column and other text options
    // are not looked at for a dsmr stream.
    if (p.IsSet(kProtocol)) {
        if (p.Value(kProtocol) != QLatin1String("dsmr"))
            return p.UsageError(
                QStringLiteral("Ungültiges Protokoll: %1 (erlaubt: dsmr)").arg(p.Value(kProtocol)));
        if (p.IsSet(kAll) || a.MonthGiven)
            return p.UsageError(QStringLiteral("Mit --protocol gelten --all und --month nicht."));
        const TResult<TMeterTarget> meter = ReadMeterTarget(p, context, a.Sensor);
        if (!meter) return EndWith(meter);
        return ImportDsmr(context, a.Files.first(), meter.value());
    }
    const int sensor = a.Sensor;
    TDateTime month = a.Month;
    const QString file = a.Files.first();
    const TResult<TImportOptions> options =
        ReadOptions(p, StartOptions(file, context.Settings.Import.Options()));
    if (!options) return EndWith(options);
    const TImportOptions& o = options.value();
    // Readings can be sorted to their sensors only by an address column, and a column number of 0
    // means there is none.
    if (p.IsSet(kAll) && o.Cols[dcAdr] <= 0) {
        const QString text = QString::fromUtf8(BulkNeedsAddressText);
        // The same lack is a wrong call when the columns came from --columns, but a plain failure
        // when they came from the starting options, since the command line was then not at fault.
        return p.IsSet(kColumns) ? p.UsageError(text) : Fail(text);
    }
    if (const TStatus plain = ExpectRegularFile(file); !plain) return Fail(plain.error());
    if (p.IsSet(kAll)) return ImportAll(context, file, o, p.IsSet(kJson));

    // A first look at the file for its time span: it shows whether there is any data, supplies the
    // default month and is passed on to ImportSpan below.
    const TResult<TTimeSpan> span = ReadTimeSpan(file, o);
    if (!span) return Fail(span.error());
    if (!span->Any) return Fail(file + QStringLiteral(": ") + QLatin1String(NoDataText));
    // If the earliest reading is from 31 March, the month becomes March, even when the rest of the
    // file lies in April. Other months need --month or --all.
    if (!a.MonthGiven) month = StartOfTheMonth(span->First);
    // The callback receives the month's readings and their length by reference, changes them in
    // place and returns how many readings it collected. It uses local variables by reference,
    // which are still alive while ImportIntoMonth runs.
    return ImportIntoMonth(
        context, sensor, month, [&](TDataArray& MData, int& MLen, TDisplayMode dm) -> TResult<int> {
            const TResult<TImportResult> got =
                ImportSpan(file, o, span.value(), true, sensor, dm, month, MData, MLen);
            if (!got) return TError{got.error()};
            const TImportResult& r = got.value();
            // Can happen although the span above found data, for example when none of the file's
            // readings fit this sensor and month. It is returned as an error, not as a count of 0.
            if (r.Status == isNoData)
                return TError{file + QStringLiteral(": ") + QLatin1String(NoDataText)};
            return r.Collected;
        });
}
