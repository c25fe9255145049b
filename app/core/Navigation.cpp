/*
 * Small calculations for moving between months, years, time ranges and kinds of meter, plus the
 * unit texts of each kind. They keep no state and return new values.
 */
#include "app/core/Navigation.h"

#include <algorithm>

TDateTime ReplaceMonth(int Month, TDateTime Date) {
    // The difference may be negative: from May to month 2 it is -3, which stays in the same year.
    return IncMonth(Date, Month - MonthOf(Date));
}

TDateTime ReplaceYear(int Year, TDateTime Date) {
    return IncMonth(Date, 12 * (Year - YearOf(Date)));
}

TTimeRange MoveRangeStart(const TTimeRange& Old, TDateTime StartDate, TDateTime StartTime) {
    // The length is taken from the old range, so only its position changes.
    const double length = Old.End - Old.Start;
    TTimeRange r;
    r.Start = DateOf(StartDate) + TimeOf(StartTime);
    r.End = r.Start + length;
    return r;
}

int FirstSensorOf(TDisplayMode Mode) {
    switch (Mode) {
    case dmGas:
        return 9;
    case dmWasser:
        return 17;
    default:
        return 1;
    }
}

int SensorForMode(TDisplayMode Wanted, int Sensor) {
    // Keeps the place within a group of eight: sensor 12 has place 3 and becomes 4 for
    // electricity. The second modulo keeps the place from going negative, so sensor 0 gives 7.
    const int place = ((Sensor - 1) % 8 + 8) % 8;
    // Place 7 for water would be 24 and is capped at 23.
    return std::min(FirstSensorOf(Wanted) + place, 23);
}

TUnitTexts UnitTextsOf(TDisplayMode Mode) {
    if (Mode == dmStrom)
        return {QStringLiteral("kW"),           QStringLiteral("kWh"), QStringLiteral("kWh"),
                QStringLiteral("kW"),           QStringLiteral("kWh"), QStringLiteral("kWh"),
                QStringLiteral("Max.Leistung:")};
    return {QStringLiteral("m³/h"),  QStringLiteral("m³"), QStringLiteral("m³"),
            QStringLiteral("m³"),    QStringLiteral("m³"), QStringLiteral("m³"),
            QStringLiteral("Summe:")};
}

QString MeterKindName(TDisplayMode Mode) {
    return Mode == dmGas ? QStringLiteral("Gas")
           : Mode == dmWasser ? QStringLiteral("Wasser")
                              : QStringLiteral("Strom");
}
