// Texts of the day profile: the base load line, the tool's table and its JSON form.
#include "logic/DayProfile.h"

#include "logic/Navigation.h"
#include "logic/YearSummary.h"
#include "platform/DateFormat.h"
#include "platform/FloatFormat.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonValue>
#include <cmath>

namespace {

// Turns a computed TDayProfile into text, for people and for programs. DayProfileJson joins its
// object by hand from pieces that Qt's JSON writer has serialized, while DayProfileTable pads its
// columns to fixed widths and ends with the line from BaseLoadText. NaN stands for a missing value
// throughout: it becomes null in the JSON and a dash in the table. The functions only read the
// profile and keep no state between calls.
QJsonValue JsonNumber(double v) {
    return std::isfinite(v) ? QJsonValue(v) : QJsonValue(QJsonValue::Null);
}

// One value as the JSON writer writes it.
QByteArray Piece(const QJsonValue& v) {
    // QJsonDocument takes only an array or object at the top, so the value is wrapped in an array
    // and the two brackets are cut off again: ["kW"] becomes "kW", with quotes and escapes intact.
    const QByteArray a = QJsonDocument(QJsonArray{v}).toJson(QJsonDocument::Compact);
    return a.mid(1, a.size() - 2);
}

QByteArray Key(const char* name) {
    return QByteArray("\"") + name + "\":";
}

QString IsoDate(TDateTime day) {
    return FormatDateTime(QStringLiteral("yyyy-mm-dd"), day);
}

// The last quarter hour ends at 24:00, not 00:00: q = 95 gives from = 1425 and to = 1440, hence
// 23:45–24:00.
QString QuarterText(int q) {
    const int from = q * 15, to = from + 15;
    return QStringLiteral("%1:%2–%3:%4")
        .arg(from / 60, 2, 10, QLatin1Char('0'))
        .arg(from % 60, 2, 10, QLatin1Char('0'))
        .arg(to / 60, 2, 10, QLatin1Char('0'))
        .arg(to % 60, 2, 10, QLatin1Char('0'));
}

QString MeanText(double v, const TFormatSettings& fs) {
    return std::isnan(v) ? QStringLiteral("–") : FloatToStrF(v, ffFixed, 15, 3, fs);
}

} // namespace

QString ProfileUnit(TDisplayMode mode) {
    return UnitTextsOf(mode).Unit1;
}

QString ProfileJsonUnit(TDisplayMode mode) {
    return mode == dmStrom ? QStringLiteral("kW") : QStringLiteral("m3/h");
}

QString BaseLoadText(const TDayProfile& p, const TFormatSettings& fs) {
    if (std::isnan(p.BaseLoad)) return QStringLiteral("Grundlast: keine Messwerte");
    return QStringLiteral("Grundlast: %1 %2 = %3 %4 im Jahr")
        .arg(FloatToStrF(p.BaseLoad, ffFixed, 15, 2, fs), ProfileUnit(p.Mode),
             FloatToStrF(p.BaseLoadYear, ffNumber, 15, 0, fs), YearUnit(p.Mode));
}

// Joined by hand because QJsonObject sorts its keys by name, which would lose the promised order.
QByteArray DayProfileJson(const TDayProfile& p) {
    QByteArray profiles;
    for (int k = 0; k < kProfileDays; ++k) {
        QJsonArray values;
        for (double v : p.Profiles[size_t(k)]) values.append(JsonNumber(v));
        if (k) profiles += ',';
        profiles += Piece(ProfileDaysName(TProfileDays(k))) + ':' + Piece(values);
    }
    return '{' + Key("sensor") + QByteArray::number(p.Sensor) + ',' + Key("from") +
           Piece(IsoDate(p.From)) + ',' + Key("to") + Piece(IsoDate(p.To)) + ',' + Key("unit") +
           Piece(ProfileJsonUnit(p.Mode)) + ',' + Key("days") + QByteArray::number(p.Days) + ',' +
           Key("base_load") + Piece(JsonNumber(p.BaseLoad)) + ',' + Key("profiles") + '{' +
           profiles + "}}";
}

QString DayProfileTable(const TDayProfile& p, const TFormatSettings& fs) {
    const QString what =
        p.Mode == dmStrom ? QStringLiteral("mittlere Leistung") : QStringLiteral("Durchfluss");
    // To is exclusive, so To - 1 is the last day covered: for January, To is 1 February and the
    // heading shows 31 January.
    QString out = QStringLiteral("Tagesprofil Sensor %1 (%2), %3 bis %4, %5 Tage mit Messwerten, "
                                 "%6 in %7\n")
                      .arg(p.Sensor)
                      .arg(MeterKindName(p.Mode))
                      .arg(DateToStr(p.From), DateToStr(p.To - 1))
                      .arg(p.Days)
                      .arg(what, ProfileUnit(p.Mode));
    if (p.Days == 0) return out + QStringLiteral("Keine Messwerte in dieser Zeitspanne.\n");
    const int w = 11;
    // "Viertelstunde" has 13 characters, the width the row labels are padded to below. The
    // headings must stay in the order of TProfileDays, since the rows print the profiles by index.
    out += QStringLiteral("Viertelstunde") + QStringLiteral("Alle Tage").rightJustified(w + 2) +
           QStringLiteral("Werktage").rightJustified(w + 2) +
           QStringLiteral("Wochenende").rightJustified(w + 2) + QLatin1Char('\n');
    for (int q = 0; q < kQuartersPerDay; ++q) {
        out += QuarterText(q).leftJustified(13);
        for (int k = 0; k < kProfileDays; ++k)
            out += MeanText(p.Profiles[size_t(k)][size_t(q)], fs).rightJustified(w + 2);
        out += QLatin1Char('\n');
    }
    return out + BaseLoadText(p, fs) + QLatin1Char('\n');
}
