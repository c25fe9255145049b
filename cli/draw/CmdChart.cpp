// chart and report: a chart page or the month report into a file, drawn as the window draws it.
#include "cli/Commands.h"
#include "cli/MonthFiles.h"
#include "cli/draw/CmdProfileChart.h"

#include "logic/ChartOutput.h"
#include "logic/Costs.h"
#include "logic/MonthReport.h"
#include "logic/YearReport.h"
#include "platform/DateTime.h"

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

const QString kFrom = QStringLiteral("from");
const QString kTo = QStringLiteral("to");
const QString kMark = QStringLiteral("mark");
const QString kSize = QStringLiteral("size");
const QString kScale = QStringLiteral("scale");
const QString kOutput = QStringLiteral("output");
const QString kFormat = QStringLiteral("format");
const QString kConsumption = QStringLiteral("consumption");

// "YYYY-MM-DD HH:MM" (a "T" may stand for the blank); false for anything else.
bool ParseTime(const QString& text, TDateTime& t) {
    QString s = text.trimmed();
    s.replace(QLatin1Char('T'), QLatin1Char(' '));
    // The format must match whole: "2024-03-01T06:30" is read as "2024-03-01 06:30", while added
    // seconds or a day such as 2024-02-30 give an invalid value. t is written only on success, so
    // a caller's start value survives a refusal.
    const QDateTime d = QDateTime::fromString(s, QStringLiteral("yyyy-MM-dd HH:mm"));
    if (!d.isValid() || d.date().year() < 1900 || d.date().year() > 2100) return false;
    t = QDateTimeToDateTime(d);
    return true;
}

bool ParseSize(const QString& text, QSize& size) {
    // At most five digits a side keep toInt from overflowing. The bounds come afterwards:
    // "800x600" passes, while "0x600" and "20001x10" fit the pattern and are refused below.
    static const QRegularExpression re(QStringLiteral("^(\\d{1,5})[xX](\\d{1,5})$"));
    const auto m = re.match(text.trimmed());
    if (!m.hasMatch()) return false;
    // Set before the bounds are checked, so after a false return size may hold the refused value;
    // OutputArgs gives up in that case.
    size = QSize(m.captured(1).toInt(), m.captured(2).toInt());
    return size.width() >= 1 && size.height() >= 1 && size.width() <= 20000 &&
           size.height() <= 20000;
}

QCommandLineOption OutputOption(const QString& what) {
    return QCommandLineOption({QStringLiteral("o"), kOutput}, what, QStringLiteral("DATEI"));
}

// The scale box's value for the kind of meter, as the window keeps it in the settings.
double SettingsScale(const TConfigSettings& config, TDisplayMode dm) {
    return dm == dmGas ? config.GRange : dm == dmWasser ? config.WRange : config.Range;
}

// --size, --output and --format: a usage error (its code) when refused, else ecOk.
int OutputArgs(const TCommandParser& p, QSize& size, QString& output, QString& format) {
    // Without --size the caller's size stays as it was, which is how the default of 786x460 gets
    // through.
    if (p.IsSet(kSize) && !ParseSize(p.Value(kSize), size))
        return p.UsageError(QStringLiteral("Ungültige Bildgröße: „%1“ (erwartet z. B. 800x600)")
                                .arg(p.Value(kSize)));
    if (!p.IsSet(kOutput) || p.Value(kOutput).isEmpty())
        return p.UsageError(QStringLiteral("Die Option --output fehlt."));
    output = p.Value(kOutput);
    const bool toStdout = output == QLatin1String("-");
    // Filled in for named files too, but WriteChartOutput uses it only for "-"; for a named file
    // the ending of its name decides.
    format = p.IsSet(kFormat) ? p.Value(kFormat).toLower() : QStringLiteral("png");
    // Standard output has no name to tell the kind from, so one is made up: --format SVG becomes
    // "chart.svg" and goes through the same test as a real file name.
    if (toStdout && !ChartFileKindOf(QStringLiteral("chart.") + format))
        return p.UsageError(
            QStringLiteral("Unbekanntes Format: %1 (möglich sind png, svg und pdf)").arg(format));
    if (!toStdout && !ChartFileKindOf(output))
        return p.UsageError(
            QStringLiteral("Unbekannter Dateityp: %1 (möglich sind .png, .svg und .pdf)")
                .arg(output));
    return ecOk;
}

} // namespace

// One command with two ways through it: options of the profile and heat map views lead to
// RunProfileChart, everything else fills a TChartView for the time or consumption chart. Apart
// from --scale, the options are checked before the month is loaded, and the output is not touched
// until all of them have passed.
int RunChart(const TCliContext& context, const QStringList& args) {
    TCommandParser p(QStringLiteral("chart"),
                     QStringLiteral("--sensor N --from ZEIT --to ZEIT --output DATEI\n"
                                    "       chart --sensor N (--month JJJJ-MM | --year JJJJ) "
                                    "--view profile|heatmap\n"
                                    "             [--days all|work|weekend] --output DATEI"),
                     QStringLiteral("Schreibt ein Diagramm als PNG, SVG oder PDF (nach der Endung "
                                    "der Datei):\nden Zeitverlauf der mittleren Leistung (des "
                                    "Durchflusses) von --from bis --to,\noder mit --consumption "
                                    "den Verbrauch des Monats von --from.\nZeiten in der Form "
                                    "\"JJJJ-MM-TT HH:MM\".\nMit --view das Tagesprofil (die "
                                    "mittlere Leistung je Viertelstunde des Tages)\noder das "
                                    "Wärmebild (die Tage gegen die Uhrzeit) des Monats oder "
                                    "Jahres."));
    p.AddSensorOption();
    p.AddOption(
        QCommandLineOption(kFrom, QStringLiteral("Anfang des Bereichs"), QStringLiteral("ZEIT")));
    p.AddOption(
        QCommandLineOption(kTo, QStringLiteral("Ende des Bereichs"), QStringLiteral("ZEIT")));
    p.AddOption(QCommandLineOption(kConsumption,
                                   QStringLiteral("das Verbrauchsdiagramm des Monats zeichnen")));
    p.AddOption(QCommandLineOption(
        kMark, QStringLiteral("Zeitmarke: den Verlauf ab ZEIT zum Vergleich dazu"),
        QStringLiteral("ZEIT")));
    p.AddOption(QCommandLineOption(kScale,
                                   QStringLiteral("Achsenhöhe der Leistung (Vorgabe: "
                                                  "Einstellungen)"),
                                   QStringLiteral("WERT")));
    p.AddOption(
        QCommandLineOption(kSize, QStringLiteral("PNG- und SVG-Größe in Pixeln (Vorgabe: 786x460)"),
                           QStringLiteral("BxH")));
    p.AddOption(
        OutputOption(QStringLiteral("die Bilddatei: .png, .svg oder .pdf; - : Standardausgabe")));
    p.AddOption(QCommandLineOption(
        kFormat,
        QStringLiteral("png, svg oder pdf, wenn die Ausgabe keine Datei ist (Vorgabe: png)"),
        QStringLiteral("FORM")));
    // Adds --month, --year, --view and --days. They have to be known before Parse, although the
    // time charts refuse them.
    AddProfileChartOptions(p);
    if (const TStatus parsed = p.Parse(args); !parsed) return EndWith(parsed);
    if (const auto rest = p.TakeArguments(0); !rest) return EndWith(rest);
    const TResult<int> chosen = p.Sensor();
    if (!chosen) return EndWith(chosen);
    const int sensor = chosen.value();
    // A single one of these options is enough to come here, so that --days or --month without
    // --view is reported instead of being silently ignored by the time chart.
    if (ProfileChartOptionGiven(p)) {
        if (!p.IsSet(QStringLiteral("view")))
            return p.UsageError(
                QStringLiteral("--month, --year und --days gelten nur mit --view."));
        // These belong to the time and consumption charts. Refusing them tells the user that, for
        // instance, --from has no effect on a view, whose span comes from --month or --year.
        for (const QString& o : {kFrom, kTo, kConsumption, kMark, kScale})
            if (p.IsSet(o))
                return p.UsageError(QStringLiteral("--%1 gilt nicht mit --view.").arg(o));
        QSize size(786, 460);
        QString output, format;
        if (const int c = OutputArgs(p, size, output, format); c != ecOk) return c;
        return RunProfileChart(context, p, sensor, size, output, format);
    }

    TChartView view;
    view.Sensor = sensor;
    view.Consumption = p.IsSet(kConsumption);
    // For a consumption chart to stays 0: --to is then neither required nor read, as the month of
    // --from settles the span.
    TDateTime from = 0, to = 0;
    if (!p.IsSet(kFrom) || !ParseTime(p.Value(kFrom), from))
        return p.UsageError(QStringLiteral("Ungültige oder fehlende Angabe --from: „%1“ "
                                           "(erwartet JJJJ-MM-TT HH:MM)")
                                .arg(p.Value(kFrom)));
    if (!view.Consumption) {
        if (!p.IsSet(kTo) || !ParseTime(p.Value(kTo), to))
            return p.UsageError(QStringLiteral("Ungültige oder fehlende Angabe --to: „%1“ "
                                               "(erwartet JJJJ-MM-TT HH:MM)")
                                    .arg(p.Value(kTo)));
        // An equal start and end is refused as well, so a time chart spans at least one minute,
        // the smallest step ParseTime can read.
        if (to <= from)
            return p.UsageError(QStringLiteral("Das Ende (--to) muss nach dem Anfang (--from) "
                                               "liegen."));
    }
    if (p.IsSet(kMark)) {
        // The mark's time goes straight into the view; TimeMark is switched on only after it was
        // read, and a refusal leaves the function before the view is used.
        if (!ParseTime(p.Value(kMark), view.Power.FDt))
            return p.UsageError(QStringLiteral("Ungültige Zeitmarke: „%1“ (erwartet JJJJ-MM-TT "
                                               "HH:MM)")
                                    .arg(p.Value(kMark)));
        view.Power.TimeMark = true;
    }
    QSize size(786, 460);
    QString output, format;
    if (const int c = OutputArgs(p, size, output, format); c != ecOk) return c;

    // The month of --from alone chooses what is loaded; --to and --mark do not. From 2024-03-31
    // 22:00 to 2024-04-01 06:00, March is loaded, and the April part comes from the following
    // month's file that is loaded with it.
    const TDateTime month = StartOfTheMonth(from);
    const TResult<TMonthState> loaded = LoadMonthFiles(context.DataPath, sensor, month);
    if (!loaded) return Fail(loaded.error());
    // A reference into loaded, which must therefore live until the chart is written: the lambda at
    // the end reads s.MData through it.
    const TMonthState& s = loaded.value();
    view.Mode = s.dm;
    view.MonStart = month;
    view.Power.Mode = s.dm;
    view.Power.ADt = from;
    view.Power.EDt = to;
    // The settings' height goes in first and --scale replaces it below. It can be chosen only now,
    // since it depends on the kind of meter of the loaded month.
    view.Power.FullScale = SettingsScale(context.Settings.Config, s.dm);
    if (p.IsSet(kScale)) {
        bool ok = false;
        const double v =
            QString(p.Value(kScale)).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
        if (!ok || !(v > 0) || v > 1e9)
            return p.UsageError(
                QStringLiteral("Ungültiger Wert für --scale: „%1“").arg(p.Value(kScale)));
        view.Power.FullScale = v;
    }
    // The file name comes in as a parameter because it is not always output: for "-" the chart is
    // first drawn into a temporary file.
    return WriteChartOutput(output, format, [&](const QString& file) {
        return SaveChartFile(file, size, s.MData, view);
    });
}

// Writes either the month report or, with --year, the year report. They treat unreadable data
// differently: a month that cannot be loaded ends the month report, while the year report is still
// written and the errors show in the exit code.
int RunReport(const TCliContext& context, const QStringList& args) {
    const QString kYear = QStringLiteral("year");
    TCommandParser p(
        QStringLiteral("report"),
        QStringLiteral("--sensor N (--month JJJJ-MM | --year JJJJ) --output DATEI.pdf"),
        QStringLiteral("Schreibt den Monatsbericht als PDF: Verbrauchs- und "
                       "Leistungsdiagramm des Monats,\nGesamtverbrauch, Zahl der "
                       "Messwerte, die Tage mit dem höchsten und niedrigsten\n"
                       "Verbrauch und den Verbrauch jedes Tages. Mit --year den "
                       "Jahresbericht: die Monate\nneben dem Vorjahr, die Summe "
                       "des Jahres, der höchste und der niedrigste Monat."));
    p.AddSensorOption();
    p.AddMonthOption(QStringLiteral("der Monat"));
    p.AddOption(QCommandLineOption(kYear, QStringLiteral("das Jahr (Jahresbericht)"),
                                   QStringLiteral("JJJJ")));
    p.AddOption(OutputOption(QStringLiteral("die PDF-Datei")));
    const TResult<TSensorMonth> parsed = p.ParseSensorMonth(args, 0, false);
    if (!parsed) return EndWith(parsed);
    const TSensorMonth& a = parsed.value();
    // Equal values mean that both were given or neither, and both cases are wrong: exactly one of
    // the two has to choose the report.
    if (a.MonthGiven == p.IsSet(kYear))
        return p.UsageError(QStringLiteral("Entweder --month oder --year angeben."));
    if (!p.IsSet(kOutput) || p.Value(kOutput).isEmpty())
        return p.UsageError(QStringLiteral("Die Option --output fehlt."));
    const QString output = p.Value(kOutput);
    // Stricter than chart: the endings .png and .svg, which chart accepts, are refused here.
    if (ChartFileKindOf(output) != TChartFileKind::Pdf)
        return p.UsageError(QStringLiteral("Der Bericht ist eine PDF-Datei: %1").arg(output));
    if (p.IsSet(kYear)) {
        bool ok = false;
        const QString text = p.Value(kYear);
        const int year = text.toInt(&ok);
        // The length test refuses spellings that toInt would take, such as "02024" or "+2024".
        if (!ok || text.size() != 4 || year < 1901 || year > 2100)
            return p.UsageError(
                QStringLiteral("Ungültiges Jahr: %1 (erlaubt sind 1901 bis 2100)").arg(text));
        TMonthFigureCache cache;
        // Errors are gathered in the result instead of ending the call. y has to outlive the
        // writing, because the report's input only points to it.
        const TYearFigures y =
            ComputeYearFigures(cache, context.DataPath, a.Sensor, year, ybMonth, true);
        for (const QString& e : y.Errors) PrintError(e);
        TYearReportInput in;
        in.Figures = &y;
        in.ReportDate = Now();
        // The cost page, when a tariff prices the sensor in that year.
        const TTariffs& tariffs = context.Settings.Tarife;
        // The end is exclusive: for 2024 the loop runs from January to December and stops when m
        // reaches 1 January 2025.
        const TDateTime from = EncodeDate(year, 1, 1), to = EncodeDate(year + 1, 1, 1);
        // Declared outside the if because in.Cost points into it until the report is written. When
        // no tariff covers the year, in.Cost keeps its default.
        TCostCalc calc(tariffs, a.Sensor, from, to);
        if (TariffCovers(tariffs, a.Sensor, from, to)) {
            for (const QString& line : MalformedTariffMessages(tariffs)) PrintError(line);
            for (TDateTime m = from; m < to; m = IncMonth(m, 1)) {
                const TResult<TMonthState> loaded = LoadMonthFiles(context.DataPath, a.Sensor, m);
                if (!loaded) continue; // named among the year's errors already
                // Only the first MLen records are the month's own; the next month's follow them in
                // MData. Taking them all would count February's readings in January's pass and
                // again in its own.
                calc.AddReadings(loaded->MData, 0, loaded->MLen);
            }
            // Called once, after the last month's readings are in and before the sum is handed to
            // the report.
            calc.AddBaseOfReadingDays();
            in.Cost = &calc.Sum();
        }
        if (const TStatus st = WriteYearReport(output, in); !st) return Fail(st.error());
        // The report exists at this point even when errors were printed; the code tells scripts
        // that some of its data could not be read.
        return y.Errors.isEmpty() ? ecOk : ecFailed;
    }

    const TResult<TMonthState> loaded = LoadMonthFiles(context.DataPath, a.Sensor, a.Month);
    if (!loaded) return Fail(loaded.error());
    const TMonthState& s = loaded.value();
    TMonthReportInput in;
    // Only pointers are handed over, to the records here and to the tariffs below, so loaded must
    // stay in scope until WriteMonthReport returns.
    in.Data = &s.MData;
    in.MLen = s.MLen;
    in.MonStart = a.Month;
    in.Sensor = a.Sensor;
    // If the state carries no file name, the one the month's file would have in the data folder is
    // used.
    in.DataName = s.DataName.isEmpty()
                      ? context.DataPath + QLatin1Char('/') + GetDataFileName(a.Sensor, a.Month)
                      : s.DataName;
    in.ReportDate = Now();
    const TTariffs& tariffs = context.Settings.Tarife;
    // Malformed tariffs are only reported; the report is still written and the exit code stays
    // ecOk.
    for (const QString& line : MalformedTariffMessages(tariffs)) PrintError(line);
    in.Tariffs = &tariffs;
    if (const TStatus st = WriteMonthReport(output, in); !st) return Fail(st.error());
    return ecOk;
}
