// The data check's findings in German words for the window and the terminal.
#include "CheckText.h"

#include "check/core/CheckFormat.h"

#include "platform/DateFormat.h"
#include "platform/FloatFormat.h"

#include <array>
#include <cmath>
#include <initializer_list>

namespace {

// The parts one after the other, with a single allocation.
QString Join(std::initializer_list<QStringView> parts) {
    // The parts are only views, so the texts they point to must outlive the call. Detail passes
    // the results of number(...) directly, and those last until the end of the full expression,
    // after the characters have been copied here.
    qsizetype n = 0;
    for (QStringView p : parts) n += p.size();
    QString s;
    s.reserve(n);
    for (QStringView p : parts) s += p;
    return s;
}

// The sign is dropped, so the caller has to say the direction itself. Only whole hours are named
// as hours: 60 and -60 give "1 Stunde", 120 gives "2 Stunden", 90 stays "90 min". Zero would also
// divide evenly and is kept out, giving "0 min".
QString Minutes(int m) {
    return m % 60 == 0 && m != 0
               ? (std::abs(m) == 60 ? QStringLiteral("1 Stunde")
                                    : QStringLiteral("%1 Stunden").arg(std::abs(m) / 60))
               : QStringLiteral("%1 min").arg(std::abs(m));
}

} // namespace

QString NumberText(double v, const TFormatSettings& fs) {
    if (std::isnan(v)) return QStringLiteral("keine Zahl");
    if (std::isinf(v))
        return v > 0 ? QStringLiteral("unendlich") : QStringLiteral("minus unendlich");
    // Seven digits: a record's values are single precision.
    return FloatToStrF(v, ffGeneral, 7, 0, fs);
}

QString KindName(TFindingKind kind) {
    // Indexed by the kind's value, so the order must be that of TFindingKind, here and in
    // KindTextOf. kFindingKinds fixes the size: an entry left out would still compile and leave a
    // null pointer at the end.
    static const char* const names[kFindingKinds] = {
        "gap",   "duplicate", "disorder", "interval", "negative", "nonfinite",
        "spike", "meter",     "outside",  "dst",      "format",   "tail"};
    return QLatin1String(names[kind]);
}

const QString& KindTextOf(TFindingKind kind) {
    // Filled on the first call and kept until the program ends, so the returned reference stays
    // valid and later calls build no string.
    static const std::array<QString, kFindingKinds> texts = [] {
        static const char16_t* const words[kFindingKinds] = {
            u"Lücke",     u"Doppelt",        u"Reihenfolge", u"Intervall",
            u"Negativ",   u"Keine Zahl",     u"Spitze",      u"Zählerstand",
            u"Außerhalb", u"Zeitumstellung", u"Dateiformat", u"Dateirest"};
        std::array<QString, kFindingKinds> t;
        for (int k = 0; k < kFindingKinds; ++k) t[size_t(k)] = QString::fromUtf16(words[k]);
        return t;
    }();
    return texts[size_t(kind)];
}

QString KindText(TFindingKind kind) {
    return KindTextOf(kind);
}

namespace {

// The details with the numbers' texts from number(value).
template <class N> QString Detail(const TFinding& f, const TMonthCheck& month, N&& number) {
    // The display mode of the sensor decides the units: dmStrom gives kWh and kW, any other mode
    // m³ and m³/h.
    const TDisplayMode dm = DisplayModeOf(month.Sensor);
    const QString amount = dm == dmStrom ? QStringLiteral("kWh") : QStringLiteral("m³");
    const QString rate = dm == dmStrom ? QStringLiteral("kW") : QStringLiteral("m³/h");
    switch (f.Kind) {
    case fkGap:
        // Singular and plural are separate texts. Missing 3 with Interval 5 gives "3 Messwerte
        // fehlen (Intervall 5 min)".
        return (f.Missing == 1 ? QStringLiteral("1 Messwert fehlt")
                               : QStringLiteral("%1 Messwerte fehlen").arg(f.Missing)) +
               QStringLiteral(" (Intervall %1 min)").arg(f.Interval);
    case fkDuplicate:
        return QStringLiteral("weniger als 1 s nach dem Messwert davor");
    case fkDisorder:
        return QStringLiteral("früher als der Messwert davor");
    case fkInterval: {
        // A month without a usual interval (0 or less) leaves the bracket out. Count 4, Interval
        // 10 and a month interval of 5 give "4 Messwerte mit Intervall 10 min (üblich 5 min)".
        const QString usual =
            month.Interval > 0 ? QStringLiteral(" (üblich %1 min)").arg(month.Interval) : QString();
        return (f.Count == 1 ? QStringLiteral("Intervall %1 min").arg(f.Interval)
                             : QStringLiteral("%1 Messwerte mit Intervall %2 min")
                                   .arg(f.Count)
                                   .arg(f.Interval)) +
               usual;
    }
    case fkNegative:
        return Join({u"Verbrauch ", number(f.Value), u" ", amount});
    case fkNonfinite: {
        // Consumption has the same name for both kinds of meter; any other field is the maximum
        // power for dmStrom and the meter reading otherwise.
        const QString field = f.Field == vfConsumption ? QStringLiteral("Verbrauch")
                              : dm == dmStrom          ? QStringLiteral("Max. Leistung")
                                                       : QStringLiteral("Zählerstand");
        return field + QStringLiteral(": ") + number(f.Value);
    }
    // The frequent kinds joined in one go: a run may hold hundreds of thousands of them.
    case fkSpike:
        // Previous holds the limit here, whereas under fkMeter it is the earlier reading. The
        // value is rounded to single precision before it becomes text.
        return Join({dm == dmStrom ? u"Mittlere Leistung " : u"Mittlerer Durchfluss ",
                     number(float(f.Value)), u" ", rate, u" über der Grenze ", number(f.Previous),
                     u" ", rate});
    case fkMeter:
        return Join({u"Zählerstand ", number(f.Value), u" m³ kleiner als ", number(f.Previous),
                     u" m³ davor"});
    case fkOutside:
        // A time that names a date lies outside the month; one that names none is called invalid
        // instead.
        return IsCalendarTime(f.From) ? QStringLiteral("Zeit außerhalb des Monats")
                                      : QStringLiteral("Zeit ungültig");
    case fkDst:
        // Minutes gives the amount and the sign gives the direction: 60 reads "1 Stunde vor", -60
        // "1 Stunde zurück".
        return QStringLiteral("Die Uhr springt %1 %2")
            .arg(Minutes(f.ShiftMinutes),
                 f.ShiftMinutes > 0 ? QStringLiteral("vor") : QStringLiteral("zurück"));
    case fkFormat:
        return QStringLiteral("Keine Monatsdatei: falscher Dateikopf (%1 Bytes)").arg(f.Bytes);
    case fkTail:
        return QStringLiteral("%1 Bytes nach dem letzten ganzen Datensatz").arg(f.Bytes);
    }
    // Reached only for a kind without a case above; the text is then empty.
    return QString();
}

} // namespace

QString DetailText(const TFinding& f, const TMonthCheck& month, const TFormatSettings& fs) {
    return Detail(f, month, [&](double v) { return NumberText(v, fs); });
}

QString DetailText(const TFinding& f, const TMonthCheck& month, TCheckFormatter& format) {
    return Detail(f, month, [&](double v) { return format.Number(v); });
}

QString FindingTimeText(TDateTime t, const TFormatSettings& fs) {
    if (!IsCalendarTime(t)) return QStringLiteral("ungültig");
    return FormatDateTime(fs.ShortDateFormat + QLatin1Char(' ') + fs.LongTimeFormat, t, fs);
}

QString MonthText(int year, int month) {
    // The month fills the first place although it is the second parameter. Both are padded with
    // zeros, so 2024 and 3 give "03.2024".
    return QStringLiteral("%1.%2")
        .arg(month, 2, 10, QLatin1Char('0'))
        .arg(year, 4, 10, QLatin1Char('0'));
}

QString CoverageText(double coverage, const TFormatSettings& fs) {
    // Coverage is expected in percent already, not as a fraction; it is written with one decimal
    // and never scaled here.
    return FloatToStrF(coverage, ffFixed, 15, 1, fs) + QStringLiteral(" %");
}
