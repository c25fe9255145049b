// check [--sensor N] [--month YYYY-MM] [--json]: the data check over the data folder's month
// files, as a table or in its JSON form.
#include "cli/Commands.h"

#include "check/core/CheckRun.h"

// Builds one check request from the command line and the settings and hands it to the folder
// check, which delivers its output piece by piece through two callbacks. Findings are passed on at
// once, while error text is gathered and printed after the run. The options are declared before
// Parse, and their values are read only once it has succeeded.
int RunCheck(const TCliContext& context, const QStringList& args) {
    const QString kJson = QStringLiteral("json");
    TCommandParser p(QStringLiteral("check"),
                     QStringLiteral("[--sensor N] [--month JJJJ-MM] [--json]"),
                     QStringLiteral("Prüft die Monatsdateien des Datenverzeichnisses (oder die des "
                                    "Sensors und Monats)\nauf Lücken, doppelte und unplausible "
                                    "Messwerte und nennt die Abdeckung jedes Monats.\nDie "
                                    "Grenzen der Spitzen stehen im Abschnitt [Check] der "
                                    "Einstellungsdatei."));
    p.AddSensorOption();
    p.AddMonthOption(QStringLiteral("nur dieser Monat"));
    p.AddOption(
        QCommandLineOption(kJson, QStringLiteral("als JSON, Zeiten in ISO 8601, Ortszeit")));
    p.SetHelpFooter(QStringLiteral("Rückgabewert 0, wenn alle Dateien gelesen werden konnten, "
                                   "was immer gefunden wurde;\n1, wenn eine Datei nicht lesbar "
                                   "war (sie wird als solche aufgeführt).\n"));
    if (const TStatus parsed = p.Parse(args); !parsed) return EndWith(parsed);
    if (const auto none = p.TakeArguments(0); !none) return EndWith(none);
    TCheckRequest r;
    r.DataPath = context.DataPath;
    r.Json = p.IsSet(kJson);
    if (p.IsSet(QStringLiteral("sensor"))) {
        const TResult<int> sensor = p.Sensor();
        if (!sensor) return EndWith(sensor);
        r.Filter.Sensor = sensor.value();
    }
    const TResult<std::optional<TDateTime>> month = p.Month(false);
    if (!month) return EndWith(month);
    // Year and Month are set together or not at all, so the filter never holds one without the
    // other.
    if (const std::optional<TDateTime> m = month.value()) {
        r.Filter.Year = YearOf(*m);
        r.Filter.Month = MonthOf(*m);
    }
    r.Limits = context.Settings.Check;
    // The findings go out as they are made; the unreadable files' reasons after them.
    QByteArray err;
    const int result = RunFolderCheck(
        r, [](const QByteArray& piece) { WriteOut(piece); },
        [&](const QByteArray& piece) { err += piece; });
    // Splitting waits until the run is over, so a line that arrived in two pieces is whole again
    // before it is decoded as UTF-8. The empty item after a final line break is skipped.
    for (const QByteArray& line : err.split('\n'))
        if (!line.isEmpty()) PrintError(QString::fromUtf8(line));
    // Whatever nonzero value the check returns, the caller sees the one code ecFailed.
    return result == 0 ? ecOk : ecFailed;
}
