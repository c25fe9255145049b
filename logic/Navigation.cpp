// The arithmetic behind the main window's navigation, on plain values.
#include "logic/Navigation.h"

#include "platform/DateFormat.h"
#include "platform/FloatFormat.h"
#include "util/MonthNames.h"

#include <QDateTime>

#include <algorithm>
#include <cmath>

namespace {

// To the minute, as the end time picker shows it.
TDateTime AtMinute(QDate date, QTime time) {
    // Seconds and milliseconds are dropped, so a picked 14:30:45 becomes 14:30:00.
    return QDateTimeToDateTime(QDateTime(date, QTime(time.hour(), time.minute())));
}

// Whole days from a to b (b not before a), counted in milliseconds as the clock does.
int64_t WholeDaysBetween(TDateTime a, TDateTime b) {
    // Rounding to milliseconds comes first, since a difference that floating point leaves just
    // under 7 days would otherwise be cut to 6. The integer division then drops the part day: 31
    // days and 23 hours count as 31.
    return std::llround((b - a) * MSecsPerDay) / int64_t(MSecsPerDay);
}

} // namespace

TDateTime ReplaceMonth(int Month, TDateTime Date) {
    // The difference may be negative: from 31 March to month 2 it is -1, which ends on the last
    // day of February.
    return IncMonth(Date, Month - MonthOf(Date));
}

TDateTime ReplaceYear(int Year, TDateTime Date) {
    return IncMonth(Date, 12 * (Year - YearOf(Date)));
}

TTimeRange MoveRangeStart(const TTimeRange& Old, TDateTime StartDate, TDateTime StartTime) {
    const double length = Old.End - Old.Start;
    TTimeRange r;
    r.Start = DateOf(StartDate) + TimeOf(StartTime);
    r.End = r.Start + length;
    return r;
}

TRangeEnd CorrectRangeEnd(TDateTime Start, QDate PickedDate, QTime PickedTime) {
    TRangeEnd r;
    r.Date = PickedDate;
    TDateTime end = AtMinute(r.Date, PickedTime);
    // Only the day moves to that of Start and the picked time stays, so the end may still be too
    // early. With Start on the 10th at 14:00 and a pick of the 8th at 09:00 it becomes the 10th at
    // 09:00, and the last check turns that into 15:00.
    if (end < Start) {
        r.Date = DateTimeToQDateTime(Start).date();
        end = AtMinute(r.Date, PickedTime);
    }
    // The limit compares whole days, so a few hours more pass. From 1 February 2023 00:00 (28
    // days), 1 March 18:00 stays, while 5 March goes back to 1 March.
    const int monthDays = DaysInMonth(Start);
    if (WholeDaysBetween(Start, end) > monthDays)
        r.Date = DateTimeToQDateTime(Start + monthDays).date();
    // Computed again because the limit may have changed the day.
    r.End = AtMinute(r.Date, PickedTime);
    // Equality counts too, so the range is never empty. The added hour can cross midnight (23:30
    // gives 00:30), hence the date is taken from the new end as well.
    if (r.End <= Start) {
        r.End = Start + OneHour;
        const QDateTime e = DateTimeToQDateTime(r.End);
        r.Date = e.date();
        r.TimeSet = true;
        r.Time = e.time();
    }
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
    // The remainder keeps the sign of its left side, so adding 8 keeps the place within 0 to 7
    // even for sensor 0, which gives 7.
    const int place = ((Sensor - 1) % 8 + 8) % 8;
    // Sensor 12 has place 3 and becomes 20 for dmWasser; sensor 8 has place 7 and would become 24,
    // so it is held at 23.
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
    return Mode == dmGas      ? QStringLiteral("Gas")
           : Mode == dmWasser ? QStringLiteral("Wasser")
                              : QStringLiteral("Strom");
}

QString ChartDescription(const QString& chart, int sensor, TDisplayMode mode, TDateTime from,
                         TDateTime to, double sum, const QString& unit) {
    QString text =
        QStringLiteral("%1, Sensor %2 (%3), ").arg(chart).arg(sensor).arg(MeterKindName(mode));
    if (to >= from)
        text += FormatDateTime(QStringLiteral("ddddd t"), from) + QStringLiteral(" bis ") +
                FormatDateTime(QStringLiteral("ddddd t"), to);
    else
        // The month as the month box names it.
        text += GermanMonthNames().value(MonthOf(from) - 1) + QLatin1Char(' ') +
                QString::number(YearOf(from));
    if (std::isfinite(sum))
        text +=
            QStringLiteral(", Summe ") + FloatToStrF(sum, ffFixed, 15, 2) + QLatin1Char(' ') + unit;
    return text;
}
