// The GUI-free side of the database import: tables and fields read, readings taken.
#include "MdbImport.h"

#include "platform/FloatFormat.h"

#include <cfloat>
#include <cmath>
#include <tuple>

// Supplies the table and field names for reading a sensor database and turns a sensor table's rows
// into one month's readings. A sensor number passes through SensorNumberOf before SensorTableName
// builds a table name from it. CollectMdbReadings finds its columns by the names in
// SensorDataFields, so a change to that list also changes what is collected.
QString SensorNamesTableName() {
    return QStringLiteral("Sensornames");
}

const QStringList& SensorNamesFields() {
    static const QStringList f{QStringLiteral("Sensor_No"), QStringLiteral("Sensor_Name")};
    return f;
}

// The order matters: CollectMdbReadings takes entry 0 as the time, 1 as E and 2 as P.
const QStringList& SensorDataFields() {
    static const QStringList f{QStringLiteral("Time_rounded"), QStringLiteral("Data_edit"),
                               QStringLiteral("Data_max")};
    return f;
}

bool SensorNumberOf(const TMdbValue& value, uint16_t& number) {
    int64_t n = 0;
    if (value.Kind == mkText) {
        const QString t = value.Text.trimmed();
        // Five digits are enough for 65535 and keep the conversion from overflowing; leading zeros
        // count, so "00012" gives 12 but "000012" is refused.
        if (t.isEmpty() || t.size() > 5) return false;
        for (QChar c : t)
            if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
        n = t.toLongLong();
    } else if (!value.ToInteger(n)) {
        return false;
    }
    // Checked before narrowing, since 65537 would otherwise turn into sensor 1.
    if (n < 1 || n > 65535) return false;
    number = uint16_t(n);
    return true;
}

QString SensorTableName(uint16_t number) {
    return QStringLiteral("Sensor") + QString::number(number);
}

namespace {
// A missing column or an unconvertible value gives 0.
double NumberAt(const TMdbTable& rows, int row, int col) {
    double d = 0;
    if (col >= 0 && !rows.At(row, col).ToDouble(d)) d = 0;
    return std::isfinite(d) ? d : 0; // a damaged value must not reach the date arithmetic
}
bool InMonth(TDateTime t, TDateTime month) {
    return YearOf(t) == YearOf(month) && MonthOf(t) == MonthOf(month);
}
} // namespace

TResult<TZArray> CollectMdbReadings(const TMdbTable& rows, uint16_t sensor, TDateTime month) {
    const int cTime = rows.ColumnIndex(SensorDataFields()[0]);
    const int cEdit = rows.ColumnIndex(SensorDataFields()[1]);
    const int cMax = rows.ColumnIndex(SensorDataFields()[2]);
    TZArray got;
    TZData rec;
    rec.Iv = 5;
    rec.Nr = sensor;
    for (int r = 0; r < rows.RowCount(); ++r) {
        rec.Zeit = NumberAt(rows, r, cTime);
        if (got.size() == 1) {
            // The added second absorbs rounding before the cut to whole minutes: 10:00 then 10:05
            // gives about 5.02, so 5. Later readings keep this Iv because rec is reused.
            const double minutes = std::abs(rec.Zeit + OneSecond - got[0].Zeit) * 1440.0;
            rec.Iv = uint16_t(int64_t(minutes));
            got[0].Iv = rec.Iv;
        }
        if (!InMonth(rec.Zeit, month)) continue;
        // Stored in single precision: a value beyond it would become infinity.
        for (const auto& [col, field, to] : {std::tuple{cEdit, 1, &rec.E}, {cMax, 2, &rec.P}}) {
            double d = 0;
            if (col >= 0 && !rows.At(r, col).ToDouble(d)) d = 0;
            // One bad value discards the readings already collected.
            if (!std::isfinite(d) || std::fabs(d) > double(FLT_MAX))
                return TError{QStringLiteral("Der Wert %1 im Feld \"%2\" in Zeile %3 ist kein "
                                             "gültiger Messwert; es wurde nichts importiert.")
                                  .arg(FloatToStr(d), SensorDataFields()[field])
                                  .arg(r + 1)};
            *to = float(d);
        }
        got.push_back(rec);
    }
    return got;
}
