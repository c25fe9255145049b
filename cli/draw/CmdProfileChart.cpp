// chart --view profile|heatmap: the day profile or the heat map of a month or a year.
#include "cli/draw/CmdProfileChart.h"

#include "logic/ProfileChart.h"

#include <QCommandLineOption>
#include <QFile>
#include <QTemporaryDir>

namespace {

const QString kView = QStringLiteral("view");
const QString kDays = QStringLiteral("days");
const QString kYear = QStringLiteral("year");
const QString kMonth = QStringLiteral("month");

} // namespace

void AddProfileChartOptions(TCommandParser& p) {
    p.AddMonthOption(QStringLiteral("der Monat (mit --view)"));
    p.AddOption(QCommandLineOption(kYear, QStringLiteral("das ganze Jahr (mit --view)"),
                                   QStringLiteral("JJJJ")));
    p.AddOption(QCommandLineOption(
        kView, QStringLiteral("profile: das Tagesprofil, heatmap: das Wärmebild"),
        QStringLiteral("ANSICHT")));
    p.AddOption(QCommandLineOption(
        kDays,
        QStringLiteral("die Kurve des Tagesprofils: all, work (Mo–Fr) oder weekend (Vorgabe: all)"),
        QStringLiteral("TAGE")));
}

bool ProfileChartOptionGiven(const TCommandParser& p) {
    return p.IsSet(kView) || p.IsSet(kDays) || p.IsSet(kYear) || p.IsSet(kMonth);
}

// Expects size, output and format as checked by OutputArgs. The view, the days and the span are
// checked first, so a usage error comes before any month file is read.
int RunProfileChart(const TCliContext& context, TCommandParser& p, int sensor, QSize size,
                    const QString& output, const QString& format) {
    const QString view = p.Value(kView);
    if (view != QLatin1String("profile") && view != QLatin1String("heatmap"))
        return p.UsageError(
            QStringLiteral("Unbekannte Ansicht: „%1“ (möglich sind profile und heatmap)")
                .arg(view));
    TProfileDays days = pdAll;
    // days stays pdAll without the option. With heatmap the first half of the condition already
    // decides, so even --days all is refused there, with its own message.
    if (p.IsSet(kDays) &&
        (view != QLatin1String("profile") || !ParseProfileDays(p.Value(kDays), days)))
        return p.UsageError(
            view == QLatin1String("profile")
                ? QStringLiteral("Ungültige Angabe --days: „%1“ (möglich sind all, work und "
                                 "weekend)")
                      .arg(p.Value(kDays))
                : QStringLiteral("--days gilt nur für --view profile."));
    TProfileSpan span;
    // Two levels: a failed result is a month that was refused, while a good result without a value
    // means that --month was not given.
    const TResult<std::optional<TDateTime>> month = p.Month(false);
    if (!month) return EndWith(month);
    // Equal means both were given or neither; exactly one has to name the span.
    if (month->has_value() == p.IsSet(kYear))
        return p.UsageError(QStringLiteral("Entweder --month oder --year angeben."));
    if (month->has_value()) {
        // Sets year and month, for example {2024, 3}. The branch for a whole year sets only Year
        // and leaves the month at its default.
        span = {YearOf(*month.value()), MonthOf(*month.value())};
    } else {
        bool ok = false;
        const QString text = p.Value(kYear);
        span.Year = text.toInt(&ok);
        if (!ok || text.size() != 4 || span.Year < 1901 || span.Year > 2100)
            return p.UsageError(
                QStringLiteral("Ungültiges Jahr: %1 (erlaubt sind 1901 bis 2100)").arg(text));
    }

    TMonthFigureCache cache;
    QStringList errors;
    TChartSheet sheet;
    // Both results are declared outside the branches because the sheet is built from a pointer to
    // one of them and drawn only further down.
    TDayProfile profile;
    THeatMap map;
    if (view == QLatin1String("profile")) {
        profile = ComputeDayProfile(cache, context.DataPath, sensor, span);
        errors = profile.Errors;
        sheet = DayProfileSheet({&profile, days, true});
    } else {
        map = ComputeHeatMap(cache, context.DataPath, sensor, span);
        errors = map.Errors;
        sheet = HeatMapSheet({&map, -1, -1});
    }
    // Errors do not stop the chart: it is drawn from the data that could be read, and the last
    // line turns them into ecFailed.
    for (const QString& e : errors) PrintError(e);
    const int written = WriteChartOutput(
        output, format, [&](const QString& file) { return SaveChartSheetFile(file, size, sheet); });
    // A failed write has been reported already, so its own code is passed on.
    if (written != ecOk) return written;
    return errors.isEmpty() ? ecOk : ecFailed;
}

int WriteChartOutput(const QString& output, const QString& format,
                     const std::function<TStatus(const QString& file)>& save) {
    if (output != QLatin1String("-")) {
        if (const TStatus st = save(output); !st) return Fail(st.error());
        return ecOk;
    }
    // Removes the folder and the picture on every return. The QFile below is declared later and so
    // is closed first, before the folder is deleted.
    QTemporaryDir tmp;
    if (!tmp.isValid()) return Fail(tmp.errorString());
    // The format becomes the ending, as save is given nothing but a file name: "svg" makes
    // chart.svg.
    const QString file = tmp.filePath(QStringLiteral("chart.") + format);
    if (const TStatus st = save(file); !st) return Fail(st.error());
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) return Fail(f.errorString());
    WriteOut(f.readAll());
    return ecOk;
}
