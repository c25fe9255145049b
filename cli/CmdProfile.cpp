// profile --sensor N (--month YYYY-MM | --year YYYY) [--json]: the mean power per quarter hour
// of the day for all days, working days and the weekend, and the base load.
#include "cli/Commands.h"

#include "logic/DayProfile.h"

// Turns the options into a sensor and a TProfileSpan, lets ComputeDayProfile work out the figures
// from the data folder, and writes them as JSON or as a table. Usage errors return before anything
// is computed. Errors the profile collected are printed after the result and only change the exit
// code, so a caller can get partial figures together with ecFailed.
int RunProfile(const TCliContext& context, const QStringList& args) {
    const QString kJson = QStringLiteral("json"), kYear = QStringLiteral("year");
    TCommandParser p(QStringLiteral("profile"),
                     QStringLiteral("--sensor N (--month JJJJ-MM | --year JJJJ) [--json]"),
                     QStringLiteral("Zeigt die mittlere Leistung (Gas und Wasser: den Durchfluss) "
                                    "je Viertelstunde des Tages\nüber einen Monat oder ein Jahr, "
                                    "für alle Tage, Werktage (Montag bis Freitag) und\ndas "
                                    "Wochenende, und die Grundlast: die kleinste dieser "
                                    "Viertelstunden aller Tage,\nhochgerechnet auf ein Jahr von "
                                    "8760 Stunden."));
    p.AddSensorOption();
    p.AddMonthOption(QStringLiteral("der Monat"));
    p.AddOption(
        QCommandLineOption(kYear, QStringLiteral("das ganze Jahr"), QStringLiteral("JJJJ")));
    p.AddOption(QCommandLineOption(kJson, QStringLiteral("als JSON, mit voller Genauigkeit")));
    p.SetHelpFooter(
        QStringLiteral("Eine Viertelstunde ohne Messwert zeigt „–“, im JSON null; dort zählt "
                       "\"days\" die Tage\nmit Messwerten, und \"to\" ist der erste "
                       "Tag nach der Zeitspanne.\nRückgabewert 1, wenn eine Monatsdatei nicht "
                       "gelesen werden konnte (sie wird genannt,\ndie übrigen Werte "
                       "werden ausgegeben).\n"));
    if (const TStatus parsed = p.Parse(args); !parsed) return EndWith(parsed);
    if (const auto none = p.TakeArguments(0); !none) return EndWith(none);
    const TResult<int> chosen = p.Sensor();
    if (!chosen) return EndWith(chosen);
    const int sensor = chosen.value();
    // Equal flags mean that both options were given or neither, and both cases are refused. Past
    // this check exactly one of them is set, which the else branch below relies on.
    if (p.IsSet(kYear) == p.IsSet(QStringLiteral("month")))
        return p.UsageError(QStringLiteral("Entweder --month oder --year angeben."));
    TProfileSpan span;
    // Only Year is assigned on this path. Month stays as TProfileSpan constructs it, and that is
    // what tells ComputeDayProfile a whole year from a single month.
    if (p.IsSet(kYear)) {
        bool ok = false;
        const QString yearText = p.Value(kYear);
        span.Year = yearText.toInt(&ok);
        // The length is tested besides the range because toInt also takes longer spellings: 01999
        // and +1999 both parse to 1999 but have five characters.
        if (!ok || yearText.size() != 4 || span.Year < 1901 || span.Year > 2100)
            return p.UsageError(
                QStringLiteral("Ungültiges Jahr: %1 (erlaubt sind 1901 bis 2100)").arg(yearText));
    } else {
        const TResult<std::optional<TDateTime>> month = p.Month(true);
        if (!month) return EndWith(month);
        // The optional is dereferenced without a test: --month is known to be set here, since
        // exactly one of the two options is and it was not --year.
        span.Year = YearOf(*month.value());
        span.Month = MonthOf(*month.value());
    }

    TMonthFigureCache cache;
    const TDayProfile profile = ComputeDayProfile(cache, context.DataPath, sensor, span);
    if (p.IsSet(kJson))
        WriteOut(DayProfileJson(profile) + '\n');
    else
        WriteOut(DayProfileTable(profile).toUtf8());
    for (const QString& e : profile.Errors) PrintError(e);
    return profile.Errors.isEmpty() ? ecOk : ecFailed;
}
