// Reading OBIS value lines in their text form (IEC 62056-21 and DSMR P1).
#include "ObisText.h"

#include <QByteArray>
#include <QList>
#include <cmath>

namespace {

// The value groups C.D.E of an identifier such as "1-0:1.8.0*255", "1.8.0" or "0-1:24.2.1".
QByteArray Groups(QByteArrayView id) {
    // The prefix up to the colon and the suffix from the star are cut off: "1-0:1.8.0*255" becomes
    // "1.8.0". ReadObisLines thus compares the value groups alone, whatever the medium and channel
    // in front of them.
    const qsizetype colon = id.indexOf(':');
    if (colon >= 0) id = id.sliced(colon + 1);
    const qsizetype star = id.indexOf('*');
    if (star >= 0) id = id.first(star);
    return id.trimmed().toByteArray();
}

// "001234.5678*kWh" in the program's unit: Wh and W are taken down to kWh and kW.
bool ReadQuantity(QByteArrayView field, double& value, bool gas) {
    // Without a star the unit stays empty, which is taken as the program's own unit.
    const qsizetype star = field.indexOf('*');
    const QByteArrayView number = star >= 0 ? field.first(star) : field;
    const QByteArray unit =
        star >= 0 ? field.sliced(star + 1).toByteArray().toLower() : QByteArray();
    bool ok = false;
    value = number.toByteArray().toDouble(&ok);
    if (!ok || !std::isfinite(value)) return false;
    if (gas) return unit.isEmpty() || unit == "m3";
    // The unit is in lower case by now, so "Wh" and "WH" both match: 1234*Wh gives 1.234.
    if (unit == "wh" || unit == "w")
        value /= 1000;
    else if (!unit.isEmpty() && unit != "kwh" && unit != "kw")
        return false;
    return true;
}

} // namespace

// Works by position: six pairs of digits, then the season letter at index 12. "240301120000W"
// gives n = 24, 3, 1, 12, 0, 0.
std::optional<TDateTime> ReadDsmrTime(QByteArrayView t) {
    if (t.size() != 13) return std::nullopt;
    int n[6];
    for (int i = 0; i < 6; ++i) {
        const char a = t[2 * i], b = t[2 * i + 1];
        if (a < '0' || a > '9' || b < '0' || b > '9') return std::nullopt;
        n[i] = (a - '0') * 10 + (b - '0');
    }
    if (t[12] != 'S' && t[12] != 'W' && t[12] != 's' && t[12] != 'w') return std::nullopt;
    TDateTime date = 0, time = 0;
    // The digits alone may still spell month 13 or hour 25; the encoders turn those down. Years
    // run from 2000 to 2099.
    if (!TryEncodeDate(2000 + n[0], n[1], n[2], date) || !TryEncodeTime(n[3], n[4], n[5], 0, time))
        return std::nullopt;
    return date + time;
}

// Registers are gathered in locals and chosen between after the loop, so the order of the lines
// does not matter. Time and gas go into v at once, so v may be partly filled when this returns
// false.
bool ReadObisLines(QByteArrayView text, TMeterValues& v) {
    double total = 0, t1 = 0, t2 = 0, out = 0, o1 = 0, o2 = 0, p16 = 0, p1 = 0;
    bool hasTotal = false, hasTariff = false, hasOut = false, hasOutTariff = false;
    bool has16 = false, has1 = false;
    for (const QByteArray& raw : text.toByteArray().split('\n')) {
        // Trimming also takes off the CR of a CR LF line end, which would otherwise hide the
        // closing bracket.
        const QByteArray line = raw.trimmed();
        const qsizetype open = line.indexOf('(');
        if (open <= 0 || !line.endsWith(')')) continue;
        const QByteArray id = Groups(QByteArrayView(line).first(open));
        // The fields between the brackets: "(a)(b)" gives a and b.
        const QList<QByteArray> fields = line.mid(open + 1, line.size() - open - 2).split(')');
        // Splitting "a)(b" at ')' leaves "a" and "(b", so the leading bracket is removed here. An
        // index past the end gives an empty field, which then fails to parse.
        auto field = [&](int i) {
            QByteArray f = fields.value(i);
            if (f.startsWith('(')) f.remove(0, 1);
            return f;
        };
        double x = 0;
        if (id == "1.8.0" || id == "1.8.1" || id == "1.8.2" || id == "2.8.0" || id == "2.8.1" ||
            id == "2.8.2" || id == "16.7.0" || id == "1.7.0") {
            if (!ReadQuantity(field(0), x, false)) return false;
            if (id == "1.8.0")
                total = x, hasTotal = true;
            else if (id == "1.8.1")
                t1 = x, hasTariff = true;
            else if (id == "1.8.2")
                t2 = x, hasTariff = true;
            else if (id == "2.8.0")
                out = x, hasOut = true;
            else if (id == "2.8.1")
                o1 = x, hasOutTariff = true;
            else if (id == "2.8.2")
                o2 = x, hasOutTariff = true;
            else if (id == "16.7.0")
                p16 = x, has16 = true;
            else
                p1 = x, has1 = true;
        } else if (id == "1.0.0") {
            v.Time = ReadDsmrTime(field(0));
            if (!v.Time) return false;
            // back() has a character to return because ReadDsmrTime accepted exactly 13 of them.
            const char flag = field(0).back();
            v.Summer = flag == 'S' || flag == 's';
        } else if (id == "24.2.1") {
            // DSMR 4 and 5: the time the gas meter took its reading, then the reading.
            if (fields.size() < 2 || !ReadQuantity(field(1), x, true)) return false;
            v.GasTime = ReadDsmrTime(field(0));
            if (!v.GasTime) return false;
            v.Gas = x;
        }
    }
    // The total register wins over the tariffs. With only 1.8.1 = 100 and 1.8.2 = 50 the import is
    // 150; with none of the three, Import is left untouched.
    if (hasTotal)
        v.Import = total;
    else if (hasTariff)
        v.Import = t1 + t2;
    if (hasOut)
        v.Export = out;
    else if (hasOutTariff)
        v.Export = o1 + o2;
    if (has16)
        v.Power = p16;
    else if (has1)
        v.Power = p1;
    return true;
}
