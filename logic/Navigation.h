#pragma once
// The arithmetic behind the main window's navigation, on plain values.
#include "platform/DateTime.h"
#include "store/Records.h"

#include <QDate>
#include <QString>
#include <QTime>

// The date moved by (Month - its month) calendar months; day clamped, time of day kept.
TDateTime ReplaceMonth(int Month, TDateTime Date);
// The date moved by 12 * (Year - its year) months.
TDateTime ReplaceYear(int Year, TDateTime Date);

struct TTimeRange {
    TDateTime Start = 0;
    TDateTime End = 0;
};

// The range starting at the whole day of StartDate plus the time of day of StartTime, keeping
// the length of Old.
TTimeRange MoveRangeStart(const TTimeRange& Old, TDateTime StartDate, TDateTime StartTime);

// What the end pickers show, and the end they give, once the user changed them.
struct TRangeEnd {
    QDate Date;           // the end date picker's day
    bool TimeSet = false; // the end time picker shows Time instead of what it showed
    QTime Time;
    TDateTime End = 0;
};
// The picked end (the time to the minute) corrected against Start: not before it, at most as
// many whole days after it as its month has, and when not after it one hour after it.
TRangeEnd CorrectRangeEnd(TDateTime Start, QDate PickedDate, QTime PickedTime);

// First sensor of a kind of meter: 1, 9 or 17.
int FirstSensorOf(TDisplayMode Mode);
// The sensor at the same place within the group of eight of the wanted kind, at most 23.
int SensorForMode(TDisplayMode Wanted, int Sensor);

// "Strom", "Gas" or "Wasser", as the kind buttons name them.
QString MeterKindName(TDisplayMode Mode);

// Captions that follow the kind of meter.
struct TUnitTexts {
    QString Unit1; // power scale
    QString Unit2; // the chart's total
    QString Unit3; // a record's consumption
    QString Unit4; // a record's last value
    QString Unit5; // day total
    QString Unit6; // month total
    QString LastCol;
};
TUnitTexts UnitTextsOf(TDisplayMode Mode);

// What a screen reader says of a chart: "Leistung, Sensor 3 (Strom), 01.03.2024 00:00 bis
// 08.03.2024 00:00, Summe 12,34 kWh" (to < from: the month of from; without a sum when the sum
// is not finite).
QString ChartDescription(const QString& chart, int sensor, TDisplayMode mode, TDateTime from,
                         TDateTime to, double sum, const QString& unit);
