// totals --sensor N --month YYYY-MM: the figures of the table page for that month.
#include "cli/Commands.h"
#include "cli/MonthFiles.h"

#include "logic/MonthTable.h"
#include "logic/Navigation.h"
#include "platform/DateFormat.h"
#include "util/MonthNames.h"
#include "util/NumberUtils.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// Loads one sensor's month, adds it up with MonthTotal and DayTotals, and writes the record count,
// the month's consumption and that of the days as text or as one JSON object. A failed parse or
// load ends RunTotals before any figure is written. Figure rounds to two decimals for the text
// form only; the JSON carries the doubles as computed, so the two forms can differ in the digits
// shown.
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
    const TResult<TSensorMonth> a = p.ParseSensorMonth(args, 0, true);
    if (!a) return EndWith(a);
    const int sensor = a->Sensor;
    const TDateTime month = a->Month;

    const TResult<TMonthState> loaded = LoadMonthFiles(context.DataPath, sensor, month);
    if (!loaded) return Fail(loaded.error());
    // s refers into loaded, which therefore has to live until the output is written.
    const TMonthState& s = loaded.value();
    const QString unit = UnitTextsOf(s.dm).Unit6;
    // The total, the day totals and the reported record count all use MLen as the length, so they
    // describe the same records.
    const double total = MonthTotal(s.MData, s.MLen);
    const std::vector<TDayTotal> days = DayTotals(s.MData, s.MLen);

    if (p.IsSet(kJson)) {
        QJsonArray list;
        // In the patterns of this FormatDateTime mm is the month; Qt's own date formats would need
        // MM.
        for (const TDayTotal& d : days)
            list.append(QJsonObject{
                {QStringLiteral("day"), FormatDateTime(QStringLiteral("yyyy-mm-dd"), d.Day)},
                {QStringLiteral("total"), d.Total}});
        const QJsonObject o{{QStringLiteral("sensor"), sensor},
                            {QStringLiteral("month"), MonthKey(month)},
                            {QStringLiteral("kind"), MeterKindName(s.dm)},
                            {QStringLiteral("unit"), unit},
                            {QStringLiteral("records"), s.MLen},
                            {QStringLiteral("total"), total},
                            {QStringLiteral("days"), list}};
        WriteOut(QJsonDocument(o).toJson(QJsonDocument::Compact) + '\n');
        // Leaves here so that none of the text lines below follows the JSON, which has to stay a
        // single document.
        return ecOk;
    }
    // MonthOf counts from 1 and the list of names from 0, so March, month 3, is found at index 2.
    PrintLine(QStringLiteral("Sensor %1 (%2), %3 %4")
                  .arg(sensor)
                  .arg(MeterKindName(s.dm), GermanMonthNames().at(MonthOf(month) - 1))
                  .arg(YearOf(month)));
    PrintLine(QStringLiteral("Datensätze: %1").arg(s.MLen));
    PrintLine(QStringLiteral("Gesamtverbrauch: %1 %2").arg(Figure(total), unit));
    // The heading appears only when there are days to list; a month without records ends after the
    // line with the total.
    if (!days.empty()) PrintLine(QStringLiteral("Tagesverbrauch:"));
    for (const TDayTotal& d : days)
        PrintLine(QStringLiteral("  %1  %2 %3").arg(DateToStr(d.Day), Figure(d.Total), unit));
    return ecOk;
}
