// costs (--sensor N | --all) (--month | --year | --from --to) [--json]: what the readings of a
// span cost under the tariffs of the settings, split per tariff period.
#include "cli/Commands.h"
#include "cli/MonthFiles.h"

#include "logic/Costs.h"
#include "logic/Navigation.h"
#include "platform/DateFormat.h"
#include "util/NumberUtils.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>

namespace {

// Works out what the readings of one sensor, or of sensors 1 to 23, cost over a span of days.
// ParseSpan reduces the three ways of naming a span to a first day and an exclusive end, and
// SpanCost feeds the month files it touches into a cost calculator. The sums are gathered for the
// sensors first and only then written, as JSON through TJsonObject or as text through PrintSensor,
// so a failed load leaves no half-finished result behind. JSON keeps the exclusive end day, while
// the text shows the last day that counts.
const QString kAll = QStringLiteral("all");
const QString kYear = QStringLiteral("year");
const QString kFrom = QStringLiteral("from");
const QString kTo = QStringLiteral("to");
const QString kJson = QStringLiteral("json");

// The span of days, To exclusive.
struct TSpan {
    TDateTime From = 0, To = 0;
};

// Checks first that exactly one kind of span is given, then reads that one. A wrong value comes
// back as a usage failure, which the caller passes to EndWith.
TResult<TSpan> ParseSpan(TCommandParser& p) {
    const TResult<std::optional<TDateTime>> month = p.Month(false);
    if (!month) return month.failure();
    const bool hasMonth = month.value().has_value();
    const bool hasYear = p.IsSet(kYear), hasFrom = p.IsSet(kFrom), hasTo = p.IsSet(kTo);
    // --from and --to count as one kind, even when only one of them is there. A lone --from
    // therefore passes this test and is caught further down with its own message.
    if (int(hasMonth) + int(hasYear) + int(hasFrom || hasTo) != 1)
        return p.Usage(
            QStringLiteral("Genau eine Zeitspanne angeben: --month, --year oder --from mit --to."));
    TSpan span;
    if (hasMonth) {
        span.From = *month.value();
        span.To = IncMonth(span.From, 1);
        return span;
    }
    if (hasYear) {
        // toInt alone would also take a sign or surrounding blanks, so the text must be four
        // digits before it is converted.
        static const QRegularExpression form(QStringLiteral("^\\d{4}$"));
        const QString text = p.Value(kYear);
        if (form.match(text).hasMatch() && TryEncodeDate(text.toInt(), 1, 1, span.From)) {
            span.To = EncodeDate(text.toInt() + 1, 1, 1);
            return span;
        }
        return p.Usage(QStringLiteral("Ungültiges Jahr: %1 (erwartet JJJJ)").arg(text));
    }
    if (!hasFrom || !hasTo) return p.Usage(QStringLiteral("--from und --to gehören zusammen."));
    // Each option name is paired with the field it fills, so both dates go through the same check
    // and the message quotes the one that failed.
    for (const auto& [name, date] : {std::pair{kFrom, &span.From}, std::pair{kTo, &span.To}}) {
        if (!ReadTariffDate(p.Value(name), *date))
            return p.Usage(
                QStringLiteral("Ungültiges Datum: %1 (erwartet JJJJ-MM-TT)").arg(p.Value(name)));
    }
    // Equal dates are refused too: since To does not count, they would span no day.
    if (span.From < span.To) return span;
    return p.Usage(QStringLiteral("--to muss nach --from liegen (--to zählt nicht mit)."));
}

// Every month file of the span; readings is false when the sensor has none in it.
TResult<TCostSum> SpanCost(const TCliContext& context, const TTariffs& tariffs, int sensor,
                           TDateTime from, TDateTime to, bool& readings) {
    // The calculator is given the exact bounds because the loop below hands it whole months. For
    // 15 March to 10 April it receives all readings of March and April.
    TCostCalc calc(tariffs, sensor, from, to);
    readings = false;
    // Starting at the first of the month keeps m on month starts. With To on 1 April the loop ends
    // after March, as April itself is not below To.
    for (TDateTime m = StartOfTheMonth(from); m < to; m = IncMonth(m, 1)) {
        const TResult<TMonthState> loaded = LoadMonthFiles(context.DataPath, sensor, m);
        if (!loaded) return TError{loaded.error()};
        const TMonthState& s = loaded.value();
        // One month with readings is enough; an empty month after it does not reset the flag.
        readings = readings || s.MLen > 0;
        calc.AddReadings(s.MData, 0, s.MLen);
    }
    // Comes after the last month has been added and before Sum, so that it works on the readings
    // of the whole span.
    calc.AddBaseOfReadingDays();
    return calc.Sum();
}

QString Day(TDateTime d) {
    return TariffDateText(d);
}

// JSON objects with their keys in the order written (QJsonObject sorts them).
class TJsonObject {
public:
    TJsonObject& Add(const char* key, const QJsonValue& v) {
        // A one-element array gives Qt's own text of the value, numbers in full precision.
        QByteArray text = QJsonDocument(QJsonArray{v}).toJson(QJsonDocument::Compact);
        // Cuts off the array's brackets: [1.5] becomes 1.5, and a string keeps its quotes and
        // escapes.
        return AddRaw(key, text.mid(1, text.size() - 2));
    }
    // Takes text that is already JSON, such as a nested array; Add would turn it into a quoted
    // string. Neither key nor text is escaped or checked here, so keys have to be plain literals.
    TJsonObject& AddRaw(const char* key, const QByteArray& json) {
        FText += (FText.isEmpty() ? "{\"" : ",\"") + QByteArray(key) + "\":" + json;
        return *this;
    }
    // The closing brace is added to the returned copy only, so more keys can still be added after
    // a call.
    QByteArray Text() const { return FText.isEmpty() ? QByteArray("{}") : FText + '}'; }

private:
    QByteArray FText;
};

// The items must already be JSON text. An empty list gives [].
QByteArray JoinJson(const std::vector<QByteArray>& items) {
    QByteArray s = "[";
    for (size_t i = 0; i < items.size(); ++i) s += (i ? "," : "") + items[i];
    return s + ']';
}

QJsonValue OrNull(bool known, double v) {
    return known ? QJsonValue(v) : QJsonValue(QJsonValue::Null);
}

// For a sum that is not fully priced, total and the gas kwh are null, while the energy and base
// costs stay numbers. unpriced_days then names the days behind it; otherwise that key is absent.
QByteArray SensorJson(const TCostSum& s) {
    const bool gas = s.Mode == dmGas;
    std::vector<QByteArray> periods;
    for (const TCostLine& l : s.Lines) {
        TJsonObject o;
        o.Add("from", Day(l.From)).Add("to", Day(l.To)).Add("rate", l.Rate);
        o.Add("consumption", l.Consumption);
        if (gas) o.Add("kwh", l.Kwh);
        o.Add("price", l.Price).Add("cost", l.Cost);
        periods.push_back(o.Text());
    }
    TJsonObject o;
    o.Add("sensor", s.Sensor).Add("kind", TariffKindKey(s.Mode));
    // Every mode other than dmStrom is reported in m³, gas included; its kWh have a key of their
    // own.
    o.Add("unit", s.Mode == dmStrom ? QStringLiteral("kWh") : QStringLiteral("m³"));
    o.Add("consumption", s.Consumption);
    if (gas) o.Add("kwh", OrNull(s.Priced(), s.Kwh));
    o.Add("energy_cost", s.EnergyCost).Add("base_cost", s.BaseCost);
    o.Add("total", OrNull(s.Priced(), s.Total()));
    o.AddRaw("periods", JoinJson(periods));
    if (!s.Priced()) {
        QJsonArray days;
        for (TDateTime d : s.UnpricedDays) days.append(Day(d));
        o.AddRaw("unpriced_days", QJsonDocument(days).toJson(QJsonDocument::Compact));
    }
    return o.Text();
}

QString Num(double v, int decimals) {
    return FloatToStrNum(ffFixed, 15, decimals, v);
}

// Prints the same sum as SensorJson, but rounded and with inclusive end days. Where the JSON has a
// null kwh for gas, the text leaves the kWh out.
void PrintSensor(const TCostSum& s) {
    const TFormatSettings& fs = FormatSettings();
    const QString unit = UnitTextsOf(s.Mode).Unit6;
    const bool gas = s.Mode == dmGas;
    PrintLine(QStringLiteral("Sensor %1 (%2)").arg(s.Sensor).arg(MeterKindName(s.Mode)));
    for (const TCostLine& l : s.Lines) {
        QString amount = QStringLiteral("%1 %2").arg(Num(l.Consumption, 3), unit);
        if (gas) amount += QStringLiteral(" = %1 kWh").arg(Num(l.Kwh, 1));
        // A period whose To is 1 February is shown as ending on 31 January. The texts go into a
        // single arg call, so a rate name containing %1 is not mistaken for a place marker.
        PrintLine(QStringLiteral("  %1 bis %2  %3: %4 zu %5 € = %6")
                      .arg(DateToStr(l.From), DateToStr(l.To - 1), l.Rate, amount, Num(l.Price, 4),
                           EuroText(l.Cost, fs)));
    }
    QString total = QStringLiteral("%1 %2").arg(Num(s.Consumption, 3), unit);
    if (gas && s.Priced()) total += QStringLiteral(" = %1 kWh").arg(Num(s.Kwh, 1));
    PrintLine(QStringLiteral("  Verbrauch: %1").arg(total));
    PrintLine(QStringLiteral("  Arbeitspreis: %1").arg(EuroText(s.EnergyCost, fs)));
    PrintLine(QStringLiteral("  Grundpreis: %1").arg(EuroText(s.BaseCost, fs)));
    PrintLine(QStringLiteral("  Kosten: %1").arg(CostText(s, true, fs)));
    if (!s.Priced()) {
        QStringList days;
        for (TDateTime d : s.UnpricedDays) days << DateToStr(d);
        PrintLine(QStringLiteral("  ohne Tarif: %1").arg(days.join(QStringLiteral(", "))));
    }
}

} // namespace

// Settles everything that needs no month file first: options, span and tariffs. Only then does it
// load readings.
int RunCosts(const TCliContext& context, const QStringList& args) {
    TCommandParser p(QStringLiteral("costs"),
                     QStringLiteral("(--sensor N | --all) (--month JJJJ-MM | --year JJJJ | "
                                    "--from JJJJ-MM-TT --to JJJJ-MM-TT) [--json]"),
                     QStringLiteral("Was die Messwerte einer Zeitspanne nach den Tarifen der "
                                    "Einstellungen kosten:\nVerbrauch, bei Gas die kWh, "
                                    "Arbeitspreis, Grundpreis und Summe, je Tarifzeitraum."));
    p.AddSensorOption();
    p.AddOption(QCommandLineOption(kAll, QStringLiteral("alle Sensoren mit Messwerten")));
    p.AddMonthOption(QStringLiteral("ein Monat"));
    p.AddOption(QCommandLineOption(kYear, QStringLiteral("ein Jahr"), QStringLiteral("JJJJ")));
    p.AddOption(
        QCommandLineOption(kFrom, QStringLiteral("erster Tag"), QStringLiteral("JJJJ-MM-TT")));
    p.AddOption(QCommandLineOption(kTo, QStringLiteral("Tag nach dem letzten (zählt nicht mit)"),
                                   QStringLiteral("JJJJ-MM-TT")));
    p.AddOption(QCommandLineOption(kJson, QStringLiteral("als JSON, mit voller Genauigkeit")));
    if (const TStatus parsed = p.Parse(args); !parsed) return EndWith(parsed);
    if (const auto none = p.TakeArguments(0); !none) return EndWith(none);
    const bool all = p.IsSet(kAll);
    // The two flags are equal when both or neither are given, and both cases are wrong.
    if (all == p.IsSet(QStringLiteral("sensor")))
        return p.UsageError(QStringLiteral("Entweder --sensor N oder --all angeben."));
    // The 0 only fills the variable under --all; the loops below then run from 1 to 23 and do not
    // use it.
    const TResult<int> chosen = all ? TResult<int>(0) : p.Sensor();
    if (!chosen) return EndWith(chosen);
    const int sensor = chosen.value();
    const TResult<TSpan> span = ParseSpan(p);
    if (!span) return EndWith(span);
    const TDateTime from = span->From, to = span->To;

    const TTariffs& tariffs = context.Settings.Tarife;
    for (const QString& line : MalformedTariffMessages(tariffs)) PrintError(line);
    bool covered = false;
    // The same loop serves both cases: for --sensor 5 it runs from 5 to 5. Under --all one sensor
    // with a tariff in the span is enough to go on.
    for (int n = all ? 1 : sensor; n <= (all ? 23 : sensor); ++n)
        covered = covered || TariffCovers(tariffs, n, from, to);
    if (!covered)
        return Fail(QStringLiteral("Kein Tarif gilt an einem Tag von %1 bis %2.")
                        .arg(DateToStr(from), DateToStr(to - 1)));

    std::vector<TCostSum> sums;
    for (int n = all ? 1 : sensor; n <= (all ? 23 : sensor); ++n) {
        bool readings = false;
        const TResult<TCostSum> s = SpanCost(context, tariffs, n, from, to, readings);
        if (!s) return Fail(s.error());
        // Under --all a sensor without readings is dropped, whereas a sensor asked for by number
        // is listed even then.
        if (readings || !all) sums.push_back(s.value());
    }
    if (p.IsSet(kJson)) {
        std::vector<QByteArray> list;
        for (const TCostSum& s : sums) list.push_back(SensorJson(s));
        TJsonObject o;
        o.Add("from", Day(from)).Add("to", Day(to)).AddRaw("sensors", JoinJson(list));
        WriteOut(o.Text() + '\n');
        return ecOk;
    }
    PrintLine(QStringLiteral("Kosten vom %1 bis %2").arg(DateToStr(from), DateToStr(to - 1)));
    for (const TCostSum& s : sums) PrintSensor(s);
    return ecOk;
}
