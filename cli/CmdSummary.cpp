// summary (--sensor N | --all) --year YYYY [--by month|week|day] [--compare] [--json]: the
// year's consumption per month, ISO week or day, with the year before.
#include "cli/Commands.h"

#include "check/core/FolderCheck.h"
#include "logic/YearSummary.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <set>

namespace {

// The sensors with a month file in one of the years.
TResult<std::vector<int>> SensorsWithFiles(const QString& dataPath, int year, bool compare) {
    const auto files = ListMonthFiles(dataPath);
    if (!files) return TError{files.error()};
    // A sensor usually has several month files in a year, so the set removes the repeats. It also
    // puts the sensors in ascending order, which becomes the order of the output.
    std::set<int> sensors;
    // With compare, a file from the year before is enough: for 2024, a sensor that has files only
    // in 2023 is listed too.
    for (const TMonthFileName& f : files.value())
        if (f.Year == year || (compare && f.Year == year - 1)) sensors.insert(f.Sensor);
    return std::vector<int>(sensors.begin(), sensors.end());
}

} // namespace

// Builds a list of sensors, computes one TYearFigures for each and writes them together as one
// JSON object or one table. With --all the list comes from the month files found, so it can be
// empty; that is no error and ends with ecOk. Errors from the single sensors are gathered without
// stopping the loop, printed after the figures and turned into ecFailed.
int RunSummary(const TCliContext& context, const QStringList& args) {
    const QString kJson = QStringLiteral("json"), kAll = QStringLiteral("all"),
                  kYear = QStringLiteral("year"), kBy = QStringLiteral("by"),
                  kCompare = QStringLiteral("compare");
    TCommandParser p(QStringLiteral("summary"),
                     QStringLiteral("(--sensor N | --all) --year JJJJ [--by month|week|day] "
                                    "[--compare] [--json]"),
                     QStringLiteral("Zeigt den Verbrauch eines Jahres je Monat, Kalenderwoche "
                                    "(ISO) oder Tag, mit Datensätzen\nund Abdeckung, auf Wunsch "
                                    "mit dem Vorjahr. Die Monats- und Tageswerte sind die\nder "
                                    "Messwerte-Tabelle; eine Woche zählt die Messwerte ihrer "
                                    "sieben Tage."));
    p.AddSensorOption();
    p.AddOption(QCommandLineOption(kAll, QStringLiteral("jeder Sensor mit einer Monatsdatei im "
                                                        "Jahr (oder im Vorjahr)")));
    p.AddOption(QCommandLineOption(kYear, QStringLiteral("das Jahr"), QStringLiteral("JJJJ")));
    p.AddOption(QCommandLineOption(kBy, QStringLiteral("je Monat (Vorgabe), Woche oder Tag"),
                                   QStringLiteral("month|week|day")));
    p.AddOption(QCommandLineOption(kCompare, QStringLiteral("mit dem Vorjahr vergleichen")));
    p.AddOption(QCommandLineOption(kJson, QStringLiteral("als JSON, mit voller Genauigkeit")));
    p.SetHelpFooter(QStringLiteral("Rückgabewert 1, wenn eine Monatsdatei nicht gelesen werden "
                                   "konnte (sie wird genannt,\ndie übrigen Werte werden "
                                   "ausgegeben).\n"));
    if (const TStatus parsed = p.Parse(args); !parsed) return EndWith(parsed);
    if (const auto none = p.TakeArguments(0); !none) return EndWith(none);
    const bool all = p.IsSet(kAll);
    // Equal flags mean both options or neither; from here on exactly one of them is set.
    if (all == p.IsSet(QStringLiteral("sensor")))
        return p.UsageError(QStringLiteral("Entweder --sensor oder --all angeben."));
    // With --all there is no --sensor to read, so p.Sensor() is not asked. The 0 never reaches the
    // computation, because the list of sensors is replaced below.
    const TResult<int> chosen = all ? TResult<int>(0) : p.Sensor();
    if (!chosen) return EndWith(chosen);
    const int sensor = chosen.value();
    if (!p.IsSet(kYear)) return p.UsageError(QStringLiteral("Die Option --year fehlt."));
    bool ok = false;
    const QString yearText = p.Value(kYear);
    const int year = yearText.toInt(&ok);
    // Spellings such as 02024 or +2024 parse to a year within the range, so the length has to be
    // tested as well.
    if (!ok || yearText.size() != 4 || year < 1901 || year > 2100)
        return p.UsageError(
            QStringLiteral("Ungültiges Jahr: %1 (erlaubt sind 1901 bis 2100)").arg(yearText));
    // The month is the default; ParseYearBy is called only when --by was given and then sets the
    // division.
    TYearBy by = ybMonth;
    if (p.IsSet(kBy) && !ParseYearBy(p.Value(kBy), by))
        return p.UsageError(QStringLiteral("Ungültige Einteilung: %1 (erlaubt sind month, week "
                                           "und day)")
                                .arg(p.Value(kBy)));
    const bool compare = p.IsSet(kCompare);

    // A sensor named by the user is computed whether or not it has month files, so the results can
    // be empty only with --all.
    std::vector<int> sensors{sensor};
    if (all) {
        const auto found = SensorsWithFiles(context.DataPath, year, compare);
        // A folder that cannot be listed ends the run, unlike a problem with a single sensor's
        // figures, because without the list there is nothing to compute.
        if (!found) return Fail(found.error());
        sensors = found.value();
    }
    TMonthFigureCache cache;
    std::vector<TYearFigures> years;
    QStringList errors;
    for (int s : sensors) {
        years.push_back(ComputeYearFigures(cache, context.DataPath, s, year, by, compare));
        // back() is the entry just added. Its errors are copied into the common list, so that they
        // can be printed after all the figures and not between them.
        errors << years.back().Errors;
    }
    if (p.IsSet(kJson)) {
        // Without any sensor the object still has its three keys, with an empty array under
        // "sensors", so a program reading it meets the same shape in both cases.
        QJsonArray list;
        for (const TYearFigures& y : years) list.append(YearFiguresJson(y));
        const QJsonObject o{{QStringLiteral("year"), year},
                            {QStringLiteral("by"), YearByName(by)},
                            {QStringLiteral("sensors"), list}};
        WriteOut(QJsonDocument(o).toJson(QJsonDocument::Compact) + '\n');
    } else if (years.empty()) {
        PrintLine(QStringLiteral("Keine Monatsdateien für %1.").arg(year));
    } else {
        WriteOut(YearSummaryTable(years).toUtf8());
    }
    for (const QString& e : errors) PrintError(e);
    return errors.isEmpty() ? ecOk : ecFailed;
}
