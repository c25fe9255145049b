// The [Tarife] section: reading, checking and writing the tariff periods.
#include "logic/Tariffs.h"

#include <QRegularExpression>
#include <algorithm>
#include <cmath>

namespace {

// What ParseKey finds in a key's name. The kind None means that the name is not one of the
// section's, and sensor is set only for the kind Sensor.
struct TKeyName {
    enum Kind { None, Strom, StromNT, Gas, Wasser, Sensor } kind = None;
    int sensor = 0;
    int index = 0;
};

// "Strom2", "StromNT1", "Sensor9.3", in any case.
TKeyName ParseKey(const QString& key) {
    // The number starts at 1 and has no leading zero, so "Strom0" and "Strom01" do not match; six
    // digits at most keep it within an int.
    static const QRegularExpression re(
        QStringLiteral("^(StromNT|Strom|Gas|Wasser|Sensor(\\d{1,2})\\.)"
                       "([1-9]\\d{0,5})$"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = re.match(key.trimmed());
    TKeyName k;
    if (!m.hasMatch()) return k;
    k.index = m.captured(3).toInt();
    const QString head = m.captured(1).toLower();
    // Only the sensor form fills the second group. It has to be tested first, because its head,
    // such as "sensor9.", would otherwise end in the last branch as Wasser.
    if (!m.captured(2).isEmpty()) {
        k.sensor = m.captured(2).toInt();
        // A sensor number outside 1 to 23 gives the kind None, and ReadTariffs then files the line
        // under Malformed.
        if (k.sensor < 1 || k.sensor > 23) return {};
        k.kind = TKeyName::Sensor;
    } else if (head == QLatin1String("stromnt"))
        k.kind = TKeyName::StromNT;
    else if (head == QLatin1String("strom"))
        k.kind = TKeyName::Strom;
    else if (head == QLatin1String("gas"))
        k.kind = TKeyName::Gas;
    else
        k.kind = TKeyName::Wasser;
    return k;
}

bool ReadTime(const QString& text, int& minutes) {
    static const QRegularExpression re(QStringLiteral("^(\\d{1,2}):(\\d{2})$"));
    const QRegularExpressionMatch m = re.match(text.trimmed());
    if (!m.hasMatch()) return false;
    const int h = m.captured(1).toInt(), n = m.captured(2).toInt();
    // "6:30" and "06:30" both give 390. "24:00" is refused, so midnight has to be written "0:00".
    if (h > 23 || n > 59) return false;
    minutes = h * 60 + n;
    return true;
}

// The field count must be exact, so even a trailing ";" makes a line malformed. Gas has two
// factors more than the others, and both must be above zero. On failure p may be partly filled,
// and the caller has to discard it.
bool ReadPeriod(const QStringList& f, bool gas, TTariffPeriod& p) {
    if (f.size() != (gas ? 5 : 3)) return false;
    if (!ReadTariffDate(f[0], p.Start) || !ReadTariffNumber(f[1], p.Price) ||
        !ReadTariffNumber(f[2], p.Base))
        return false;
    if (!gas) return true;
    return ReadTariffNumber(f[3], p.Zustandszahl) && ReadTariffNumber(f[4], p.Brennwert) &&
           p.Zustandszahl > 0 && p.Brennwert > 0;
}

// From may be later than To, so a low rate from 22:00 to 06:00 (1320 and 360) passes; only equal
// times are refused.
bool ReadLowRate(const QStringList& f, TLowRate& r) {
    return f.size() == 4 && ReadTariffDate(f[0], r.Start) && ReadTariffNumber(f[1], r.Price) &&
           ReadTime(f[2], r.From) && ReadTime(f[3], r.To) && r.From != r.To;
}

// Sorts by start; a second period on the same day is malformed.
template <class T>
void Settle(std::vector<T>& list, std::vector<std::pair<QString, QString>>& bad,
            const TIniFile& ini) {
    // The sort is stable, so of several periods with the same start the one read first stays and
    // the later ones go to bad.
    std::stable_sort(list.begin(), list.end(),
                     [](const T& a, const T& b) { return a.Start < b.Start; });
    std::vector<T> kept;
    for (const T& p : list) {
        // Since the list is sorted, comparing with the last period kept finds every duplicate. The
        // raw text is fetched again from ini by the period's key, because the period holds only
        // parsed values; Key must therefore still be the name from the file.
        if (!kept.empty() && kept.back().Start == p.Start)
            bad.emplace_back(p.Key, ini.ReadString(TariffSection(), p.Key, QString()));
        else
            kept.push_back(p);
    }
    list = std::move(kept);
}

// Prices per kWh carry four decimals, those of water per m³ two, as bills print them.
QString PeriodText(const TTariffPeriod& p, TDisplayMode dm) {
    // Writes the fields in the order in which ReadPeriod expects them; the two must change
    // together. A gas period comes out as "2024-01-01;0.1200;150.00;0.9500;11.200".
    const bool gas = dm == dmGas;
    QString s = QStringLiteral("%1;%2;%3")
                    .arg(TariffDateText(p.Start), TariffNumberText(p.Price, dm == dmWasser ? 2 : 4),
                         TariffNumberText(p.Base, 2));
    if (gas)
        s += QStringLiteral(";%1;%2").arg(TariffNumberText(p.Zustandszahl, 4),
                                          TariffNumberText(p.Brennwert, 3));
    return s;
}

} // namespace

// Year, month and day are padded with zeros because ReadTariffDate accepts only four, two and two
// digits.
QString TariffDateText(TDateTime d) {
    int y = 0, m = 0, day = 0;
    DecodeDate(d, y, m, day);
    return QStringLiteral("%1-%2-%3")
        .arg(y, 4, 10, QLatin1Char('0'))
        .arg(m, 2, 10, QLatin1Char('0'))
        .arg(day, 2, 10, QLatin1Char('0'));
}

QString TariffKindKey(TDisplayMode dm) {
    switch (dm) {
    case dmGas:
        return QStringLiteral("Gas");
    case dmWasser:
        return QStringLiteral("Wasser");
    default:
        return QStringLiteral("Strom");
    }
}

// An entry with an empty list counts as no tariff of its own, so the sensor falls back to the
// common periods.
bool HasOwnPeriods(const TTariffs& t, int sensor) {
    const auto it = t.Sensors.find(sensor);
    return it != t.Sensors.end() && !it->second.empty();
}

// A sensor's own periods replace the common list as a whole; the two are not merged. The reference
// points into t, so it must not outlive t or be kept while its lists change.
const std::vector<TTariffPeriod>& PeriodsOf(const TTariffs& t, int sensor) {
    if (HasOwnPeriods(t, sensor)) return t.Sensors.at(sensor);
    switch (DisplayModeOf(sensor)) {
    case dmGas:
        return t.Gas;
    case dmWasser:
        return t.Wasser;
    default:
        return t.Strom;
    }
}

const std::vector<TLowRate>& LowRatesOf(const TTariffs& t, int sensor) {
    static const std::vector<TLowRate> none;
    // A sensor with a tariff of its own (a heat pump's meter) has no share in the household's
    // night rate.
    if (DisplayModeOf(sensor) != dmStrom || HasOwnPeriods(t, sensor)) return none;
    return t.StromNT;
}

bool ReadTariffNumber(const QString& text, double& value) {
    static const QRegularExpression re(QStringLiteral("^(\\d+([.,]\\d*)?|[.,]\\d+)$"));
    QString s = text.trimmed();
    if (!re.match(s).hasMatch()) return false;
    s.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double v = s.toDouble(&ok);
    if (!ok || !std::isfinite(v)) return false;
    value = v;
    return true;
}

// "2024-3-5" fails on the pattern and "2023-02-29" in TryEncodeDate.
bool ReadTariffDate(const QString& text, TDateTime& date) {
    static const QRegularExpression re(QStringLiteral("^(\\d{4})-(\\d{2})-(\\d{2})$"));
    const QRegularExpressionMatch m = re.match(text.trimmed());
    return m.hasMatch() &&
           TryEncodeDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt(), date);
}

// Adds decimals until the text reads back as exactly the same double, so writing and reading a
// tariff does not alter it: with a minimum of 4, 0.31 gives "0.3100" and 0.31255 gives "0.31255".
// Values that never get there, such as a third, stop at 12 decimals.
QString TariffNumberText(double value, int minDecimals) {
    for (int d = minDecimals; d < 12; ++d) {
        const QString s = QString::number(value, 'f', d);
        if (s.toDouble() == value) return s;
    }
    return QString::number(value, 'f', 12);
}

QString TariffTimeText(int minutes) {
    return QStringLiteral("%1:%2")
        .arg(minutes / 60, 2, 10, QLatin1Char('0'))
        .arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

// Each key of the section ends either in a tariff list or, with its raw value, in Malformed, so
// that the lines not understood can be shown to the user and written back by WriteTariffs.
TTariffs ReadTariffs(const TIniFile& ini) {
    TTariffs t;
    for (const QString& key : ini.ReadSection(TariffSection())) {
        const QString value = ini.ReadString(TariffSection(), key, QString());
        const QStringList f = value.split(QLatin1Char(';'));
        const TKeyName k = ParseKey(key);
        bool ok = false;
        if (k.kind == TKeyName::StromNT) {
            TLowRate r;
            r.Key = key;
            ok = ReadLowRate(f, r);
            if (ok) t.StromNT.push_back(r);
        } else if (k.kind != TKeyName::None) {
            // For a sensor line, the kind of the sensor decides whether the two gas factors are
            // expected.
            const bool gas = k.kind == TKeyName::Gas ||
                             (k.kind == TKeyName::Sensor && DisplayModeOf(k.sensor) == dmGas);
            TTariffPeriod p;
            p.Key = key;
            ok = ReadPeriod(f, gas, p);
            if (ok) {
                switch (k.kind) {
                case TKeyName::Strom:
                    t.Strom.push_back(p);
                    break;
                case TKeyName::Gas:
                    t.Gas.push_back(p);
                    break;
                case TKeyName::Wasser:
                    t.Wasser.push_back(p);
                    break;
                default:
                    // The sensor's entry is created only here, after a successful read, so a
                    // malformed line leaves no empty list behind.
                    t.Sensors[k.sensor].push_back(p);
                }
            }
        }
        if (!ok) t.Malformed.emplace_back(key, value);
    }
    // Runs only after the loop, because the keys may stand in any order and duplicates show up
    // only in the complete lists.
    Settle(t.Strom, t.Malformed, ini);
    Settle(t.Gas, t.Malformed, ini);
    Settle(t.Wasser, t.Malformed, ini);
    Settle(t.StromNT, t.Malformed, ini);
    for (auto& [sensor, list] : t.Sensors) Settle(list, t.Malformed, ini);
    return t;
}

// Names follow the position in the list, counted from 1, and replace the keys read from the file:
// the second period of sensor 9 becomes "Sensor9.2". The lists should be in their final order
// before this is called.
void NumberTariffKeys(TTariffs& t) {
    auto number = [](auto& list, const QString& prefix) {
        for (size_t i = 0; i < list.size(); ++i) list[i].Key = prefix + QString::number(i + 1);
    };
    number(t.Strom, QStringLiteral("Strom"));
    number(t.StromNT, QStringLiteral("StromNT"));
    number(t.Gas, QStringLiteral("Gas"));
    number(t.Wasser, QStringLiteral("Wasser"));
    for (auto& [sensor, list] : t.Sensors) number(list, QStringLiteral("Sensor%1.").arg(sensor));
}

void WriteTariffs(TIniFile& ini, const TTariffs& tariffs) {
    // The renumbering is done on a copy, so the caller's keys stay as they are.
    TTariffs t = tariffs;
    NumberTariffKeys(t);
    // Without erasing first, old keys would survive a shortened list: after going from three
    // periods to two, "Strom3" would still be there.
    ini.EraseSection(TariffSection());
    QStringList taken;
    auto put = [&](const QString& key, const QString& value) {
        ini.WriteString(TariffSection(), key, value);
        // Kept in lower case, because ParseKey ignores the case of a key and "strom1" must count
        // as the same name as "Strom1".
        taken << key.toLower();
    };
    auto periods = [&](const std::vector<TTariffPeriod>& list, TDisplayMode dm) {
        for (const TTariffPeriod& p : list) put(p.Key, PeriodText(p, dm));
    };
    periods(t.Strom, dmStrom);
    for (const TLowRate& r : t.StromNT) {
        put(r.Key, QStringLiteral("%1;%2;%3;%4")
                       .arg(TariffDateText(r.Start), TariffNumberText(r.Price, 4),
                            TariffTimeText(r.From), TariffTimeText(r.To)));
    }
    periods(t.Gas, dmGas);
    periods(t.Wasser, dmWasser);
    for (const auto& [sensor, list] : t.Sensors) periods(list, DisplayModeOf(sensor));
    // Malformed lines come last, so a renumbered period has precedence over a malformed line with
    // the same name; the other malformed lines are kept under their own keys.
    for (const auto& [key, value] : t.Malformed)
        if (!taken.contains(key.toLower())) put(key, value);
}

QString MalformedTariffsText(const TTariffs& t) {
    // An empty text means that there is nothing to report.
    if (t.Malformed.empty()) return {};
    QString s = t.Malformed.size() == 1
                    ? QStringLiteral("Diese Zeile im Abschnitt [Tarife] der Einstellungen ist "
                                     "fehlerhaft und bleibt unberücksichtigt:")
                    : QStringLiteral("Diese Zeilen im Abschnitt [Tarife] der Einstellungen sind "
                                     "fehlerhaft und bleiben unberücksichtigt:");
    for (const auto& [key, value] : t.Malformed) s += QStringLiteral("\n%1=%2").arg(key, value);
    return s;
}

// Unlike MalformedTariffsText, each entry is a complete message of its own, without a common
// heading; the list is empty when no line is malformed.
QStringList MalformedTariffMessages(const TTariffs& t) {
    QStringList lines;
    for (const auto& [key, value] : t.Malformed)
        lines << QStringLiteral("Fehlerhafte Zeile in [Tarife], nicht berücksichtigt: %1=%2")
                     .arg(key, value);
    return lines;
}
