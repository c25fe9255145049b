#pragma once
// The readings table on plain values: totals, marks, day stepping, record edits and the
// meter reading of gas and water months. Only the first mlen records of a month list belong
// to the month; the records of the following month behind them are never touched here.
#include "platform/FormatSettings.h"
#include "store/Records.h"

#include <QString>
#include <QStringList>
#include <vector>

// True when both times lie on the same calendar day.
bool IsSameDay(TDateTime a, TDateTime b);

// Sum of E over the month's records, in double precision in index order.
double MonthTotal(const TDataArray& data, int mlen);

// The records counted as the day of record a: from the first record of its day up to and
// including the first record of the following day, never past the month's last record.
// Record 0 only starts the search and is never counted. first > last when nothing is counted
// (a month of one record).
struct TDayRange {
    int first = 0;
    int last = -1;
};
TDayRange DayRange(const TDataArray& data, int mlen, int a);

// Whether times lie on the calendar day of a given time (as IsSameDay), by two bounds.
class TDayTest {
public:
    explicit TDayTest(TDateTime t);
    bool On(TDateTime t) const { return FSlow ? DateOf(t) == FDay : (t >= FFrom && t < FTo); }
    TDateTime Day() const { return FDay; }
    // For days after 30.12.1899: the first time on the day and the first after it.
    bool Fast() const { return !FSlow; }
    TDateTime Start() const { return FFrom; }
    TDateTime End() const { return FTo; }

private:
    TDateTime FDay;
    double FFrom = 0, FTo = 0;
    bool FSlow = true; // a day before 31.12.1899 or no day at all: DateOf each time
};

// DayRange on any list of records: time(i) gives the time of record i.
template <class Time> TDayRange DayRangeBy(int mlen, int a, const Time& time) {
    TDayRange r;
    if (a < 0 || a >= mlen) return r;
    const TDayTest day(time(a));
    int k = a;
    while (k > 0 && day.On(time(k))) --k;
    const int s = k + 1;
    // A month of one record has no record 1; the range stays empty rather than reaching
    // into the following month.
    if (s >= mlen) return r;
    const TDayTest first(time(s));
    int e = s;
    while (e < mlen - 1 && first.On(time(e))) ++e;
    r.first = s;
    r.last = e;
    return r;
}
// Sum of E over DayRange; 0 unless 0 <= a < mlen.
double DayTotal(const TDataArray& data, int mlen, int a);

// A record's time in the pattern, or "ungültig" for a time outside the calendar (a damaged
// record).
QString RecordTimeText(const QString& pattern, TDateTime t);

// Each day of the month's records once, in list order, with the day total the table shows for
// a record of that day.
struct TDayTotal {
    TDateTime Day = 0; // midnight
    double Total = 0;
};
std::vector<TDayTotal> DayTotals(const TDataArray& data, int mlen);

// Text of a table column for a record: 0 time, 1 sensor, 2 consumption, 3 peak power or meter
// reading.
QString RecordText(const TZData& r, int column);

// Captions of the table's four columns for a kind of meter.
QStringList TableColumnCaptions(TDisplayMode dm);

// Index of the first record later than dt; mlen when there is none.
int FirstRecordAfter(const TDataArray& data, int mlen, TDateTime dt);

// Marks. Mode smOnly unmarks every record but row first; smKeep leaves the others alone.
// Without an anchor (-1) the row's mark is toggled, with one the range from anchor to row is
// marked. A row outside the month changes no mark of its own.
enum TSelectMode { smKeep = 0, smOnly = 2 };
void SelectRecords(TDataArray& data, int mlen, TSelectMode mode, int row, int anchor);

// The current record and the anchor of a Shift range, as the table keeps them.
struct TTableCursor {
    int ActSelected = 0;
    int LastSelected = -1;
};
// A mouse press on row (0 <= row < mlen): plain, Ctrl or Shift marking; the row becomes
// current and the anchor of the next Shift press.
void ClickRecord(TDataArray& data, int mlen, TTableCursor& cursor, int row, bool shift, bool ctrl);

// Whether at least one record of the month is marked.
bool AnyRecordSelected(const TDataArray& data, int mlen);

// Targets of the day buttons for the current record act: the record to make current, or -1
// when nothing changes (no record current, no record on the target day before/after act).
int DaysBackTarget(const TDataArray& data, int mlen, int act, int days);
int DaysForwardTarget(const TDataArray& data, int mlen, int act, int days);

// Reads a time of day in the locale's form ("9", "09:00", "09:00:30"); false for anything else.
bool TryStrToTime(const QString& text, const TFormatSettings& fs, TDateTime& time);

// The values of the data-set box taken over into a record. The time is applied only when the
// user changed it and it reads as a time of day; the date always stays.
struct TRecordEdit {
    bool timeChanged = false;
    QString timeText;
    double energy = 0;
    double lastValue = 0;
    // A field left as the record box showed it keeps the stored value: the box clamps what it
    // shows into its range, and writing that back would change a reading nobody edited.
    bool energyChanged = true;
    bool lastValueChanged = true;
};
void ApplyRecordEdit(TZData& rec, const TRecordEdit& edit, const TFormatSettings& fs);

// Start value offered for the meter reading of a month: the reading after the previous
// month's last record when that record lies on the previous month's last day, else the
// stored reading of the month's first record. prev holds the previous month's file (empty
// when it could not be read); prevDays is that month's length. Needs mlen >= 1.
double MeterStartValue(const TDataArray& prev, int prevDays, const TDataArray& data, int mlen);

// Sets the first record's reading and carries the running sum through the month.
void SetMeterReading(TDataArray& data, int mlen, double start);
