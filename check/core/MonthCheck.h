#pragma once
// The data check of one month's records on plain values: gaps, duplicates, readings out of
// order, odd intervals and values no household meter produces. It reads nothing and shows
// nothing; the folder check (FolderCheck.h) feeds it the records of the month files.
#include "check/core/CheckSettings.h"
#include "platform/DateTime.h"
#include "store/Records.h"

#include <QString>
#include <QTimeZone>
#include <cstdint>
#include <span>
#include <vector>

// Also the names of the kinds in the check's JSON form, in this order.
enum TFindingKind {
    fkGap,       // neighbours further apart than 1.5 intervals
    fkDuplicate, // less than one second after the reading before
    fkDisorder,  // earlier than the reading before
    fkInterval,  // an interval of 0 or other than the month's usual one
    fkNegative,  // a consumption below 0
    fkNonfinite, // a consumption or peak/meter value that is no finite number
    fkSpike,     // a mean power or flow above the kind's limit
    fkMeter,     // gas and water: a meter reading below the one before
    fkOutside,   // a time outside the file's month
    fkDst,       // the hour local time skips or repeats when the clocks change
    fkFormat,    // the file does not start with the month file header
    fkTail,      // bytes after the last whole record
};
constexpr int kFindingKinds = fkTail + 1;

// Which value of a record a value finding is about.
enum TValueField { vfNone, vfConsumption, vfSecond };

struct TFinding {
    TFindingKind Kind = fkGap;
    // Local times; both the reading's own time for a finding about one reading. A time that
    // names no date (not finite, out of the calendar) is kept as it is.
    TDateTime From = 0, To = 0;
    int Record = -1;      // index in the file of the reading concerned; -1 for the file
    int64_t Missing = 0;  // gap: readings missing
    double Value = 0;     // the value found (negative, nonfinite, spike, meter)
    double Previous = 0;  // meter: the reading before; spike: the limit
    int Interval = 0;     // interval: minutes; gap: the interval it was measured with
    int Count = 1;        // interval: readings in the run
    int ShiftMinutes = 0; // dst: how far the clocks moved (+60 in spring, -60 in autumn)
    int64_t Bytes = 0;    // format: the file's size; tail: the bytes after the last record
    TValueField Field = vfNone;
};

// A change of the local clock within a month: at wall time Start the clock jumps by
// ShiftMinutes (forward in spring: Start..Start+shift never occurs; back in autumn: the
// wall times Start+shift..Start occur twice).
struct TClockChange {
    TDateTime Start = 0;
    int ShiftMinutes = 0;
};

// The clock changes of a zone between the first of the month and the first of the next.
std::vector<TClockChange> ClockChanges(int year, int month,
                                       const QTimeZone& zone = QTimeZone::systemTimeZone());

struct TMonthCheck {
    int Sensor = 0;
    int Year = 0, Month = 0;
    int64_t Records = 0;            // records in the file
    int64_t Expected = 0;           // readings from the first to the last at the usual interval
    double Coverage = 0;            // per cent of Expected present, at most 100
    int Interval = 0;               // the month's most frequent interval in minutes, 0 without one
    std::vector<TFinding> Findings; // in time order; findings without a date last
};

// Checks the records of one month file of sensor (which fixes the kind of meter) for the
// month year/month, with the clock changes of that month.
TMonthCheck CheckMonth(std::span<const TZData> records, int sensor, int year, int month,
                       const TCheckLimits& limits, const std::vector<TClockChange>& changes);
// The same with the clock changes of the system time zone.
TMonthCheck CheckMonth(std::span<const TZData> records, int sensor, int year, int month,
                       const TCheckLimits& limits);

// The most frequent interval other than 0 of a month's readings; of two as frequent, the
// shorter; 0 without one. Months hold one or two intervals, so a short list beats a table of
// every possible one.
class TIntervalCount {
public:
    void Add(uint16_t iv, int64_t n = 1); // n readings of interval iv
    int Usual() const;

private:
    struct TCount {
        uint16_t Iv;
        int64_t N;
    };
    std::vector<TCount> FCounts;
    size_t FLast = 0;
};
int UsualInterval(std::span<const TZData> records);

// Whether t names a date of the calendar (year 1 to 9999).
bool IsCalendarTime(TDateTime t);
// Puts the findings in time order (stable): those without a date go last.
void SortFindings(std::vector<TFinding>& findings);
