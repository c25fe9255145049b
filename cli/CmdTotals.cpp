// totals --sensor N --month YYYY-MM: the figures of the table page for that month.
#include "cli/Commands.h"
#include "cli/MonthFiles.h"

#include "app/core/MonthTable.h"
#include "app/core/Navigation.h"
#include "platform/DateFormat.h"
#include "util/MonthNames.h"
#include "util/NumberUtils.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

namespace {

struct TDay {
    TDateTime Date = 0;
    double Total = 0;
};

// Each day of the month's records once, in list order, with the day total the table page
// shows for a record of that day.
std::vector<TDay> DayTotals(const TMonthState& s) {
    std::vector<TDay> days;
    QSet<int> seen;
    for (int a = 0; a < s.MLen; ++a) {
        const TDateTime date = DateOf(s.MData[size_t(a)].Data.Zeit);
        const int key = int(date);
        if (seen.contains(key)) continue;
        seen.insert(key);
        days.push_back({date, DayTotal(s.MData, s.MLen, a)});
    }
    return days;
}

QString KindName(TDisplayMode dm) {
    return dm == dmGas      ? QStringLiteral("Gas")
           : dm == dmWasser ? QStringLiteral("Wasser")
                            : QStringLiteral("Strom");
}

QString Figure(double value) {
    return FloatToStrNum(ffFixed, 15, 2, value);
}

} // namespace

int RunTotals(const TCliContext& context, const QStringList& args) {
    const QString kJson = QStringLiteral("json");
    TCommandParser p(QStringLiteral("totals"),
                     QStringLiteral("--sensor N --month JJJJ-MM [--json]"),
                     QStringLiteral("Zeigt, was die Messwerte-Tabelle für den Monat zeigt: die "
                                    "Zahl der Datensätze,\nden Gesamtverbrauch und den "
                                    "Tagesverbrauch jedes Tages."));
    p.AddSensorOption();
    p.AddMonthOption(QStringLiteral("der Monat"));
    p.AddOption(QCommandLineOption(kJson, QStringLiteral("als JSON, mit voller Genauigkeit")));
    int code = ecOk;
    TSensorMonth a;
    if (!p.ParseSensorMonth(args, 0, true, a, code)) return code;
    const int sensor = a.Sensor;
    const TDateTime month = a.Month;

    const TResult<TMonthState> loaded = LoadMonthFiles(context.DataPath, sensor, month);
    if (!loaded) return Fail(loaded.error());
    const TMonthState& s = loaded.value();
    const QString unit = UnitTextsOf(s.dm).Unit6;
    const double total = MonthTotal(s.MData, s.MLen);
    const std::vector<TDay> days = DayTotals(s);

    if (p.IsSet(kJson)) {
        QJsonArray list;
        for (const TDay& d : days)
            list.append(QJsonObject{
                {QStringLiteral("day"), FormatDateTime(QStringLiteral("yyyy-mm-dd"), d.Date)},
                {QStringLiteral("total"), d.Total}});
        const QJsonObject o{{QStringLiteral("sensor"), sensor},
                            {QStringLiteral("month"), MonthKey(month)},
                            {QStringLiteral("kind"), KindName(s.dm)},
                            {QStringLiteral("unit"), unit},
                            {QStringLiteral("records"), s.MLen},
                            {QStringLiteral("total"), total},
                            {QStringLiteral("days"), list}};
        WriteOut(QJsonDocument(o).toJson(QJsonDocument::Compact) + '\n');
        return ecOk;
    }
    PrintLine(QStringLiteral("Sensor %1 (%2), %3 %4")
                  .arg(sensor)
                  .arg(KindName(s.dm), GermanMonthNames().at(MonthOf(month) - 1))
                  .arg(YearOf(month)));
    PrintLine(QStringLiteral("Datensätze: %1").arg(s.MLen));
    PrintLine(QStringLiteral("Gesamtverbrauch: %1 %2").arg(Figure(total), unit));
    if (!days.empty()) PrintLine(QStringLiteral("Tagesverbrauch:"));
    for (const TDay& d : days)
        PrintLine(QStringLiteral("  %1  %2 %3").arg(DateToStr(d.Date), Figure(d.Total), unit));
    return ecOk;
}
