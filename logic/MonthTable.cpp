// The readings table on plain values: totals, marks, day stepping and record edits.
#include "MonthTable.h"

#include "platform/DateFormat.h"
#include "util/NumberUtils.h"

#include <QSet>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Computes on a month's record list what the readings table shows, and applies marks and edits to
// it, without any state of its own. Callers pass the list with mlen, because records of the
// following month may stand behind the month's own; most loops therefore stop at mlen and rely on
// the list being at least that long. Day questions go through DateOf, directly or by the bounds of
// TDayTest, and day totals build on DayRange. Sums and the running meter reading pass E through
// Counted, so one damaged value cannot spoil the rest.
bool OnDay(const TDataArray& data, int i, TDateTime day) {
    return IsSameDay(data[i].Data.Zeit, day);
}

// A damaged reading (NaN, infinite) counts as a missing one in every sum.
double Counted(float e) {
    return std::isfinite(e) ? double(e) : 0.0;
}

} // namespace

bool IsSameDay(TDateTime a, TDateTime b) {
    return DateOf(a) == DateOf(b);
}

double MonthTotal(const TDataArray& data, int mlen) {
    double sum = 0;
    const int n = std::min<int>(mlen, static_cast<int>(data.size()));
    for (int i = 0; i < n; ++i) sum += Counted(data[i].Data.E);
    return sum;
}

// Finds the half-open range [FFrom, FTo) of doubles that DateOf maps to this day, so that On needs
// two comparisons instead of a DateOf call. The negated test also catches NaN; the object then
// stays slow and On keeps using DateOf.
TDayTest::TDayTest(TDateTime t) : FDay(DateOf(t)) {
    if (!(FDay > 0) || !IsValidDateTime(t)) return;
    // DateOf rounds to the millisecond first: the bounds are found from the rounding's edges
    // and then moved to the exact doubles where DateOf changes.
    const double inf = std::numeric_limits<double>::infinity();
    // Half a millisecond before midnight is where rounding tips into this day. The estimate may be
    // a few doubles off, so the loops step below the day and then up to its first value.
    double from = (FDay * MSecsPerDay - 0.5) / MSecsPerDay;
    while (DateOf(from) == FDay) from = std::nextafter(from, -inf);
    while (DateOf(from) != FDay) from = std::nextafter(from, inf);
    double to = ((FDay + 1) * MSecsPerDay - 0.5) / MSecsPerDay;
    while (DateOf(to) != FDay) to = std::nextafter(to, -inf);
    while (DateOf(to) == FDay) to = std::nextafter(to, inf);
    FFrom = from;
    FTo = to;
    // Set last, once both bounds stand, because On trusts them from here on.
    FSlow = false;
}

TDayRange DayRange(const TDataArray& data, int mlen, int a) {
    return DayRangeBy(mlen, a, [&data](int i) { return data[size_t(i)].Data.Zeit; });
}

// An empty range has first > last, so the loop does not run and the total is 0.
double DayTotal(const TDataArray& data, int mlen, int a) {
    const TDayRange r = DayRange(data, mlen, a);
    double sum = 0;
    for (int i = r.first; i <= r.last; ++i) sum += Counted(data[i].Data.E);
    return sum;
}

QString RecordTimeText(const QString& pattern, TDateTime t) {
    return IsValidDateTime(t) ? FormatDateTime(pattern, t) : QStringLiteral("ungültig");
}

QString RecordText(const TZData& r, int column) {
    switch (column) {
    case 0:
        return QStringLiteral("  ") + RecordTimeText(QStringLiteral("dd.mm.yy hh:nn"), r.Zeit);
    case 1:
        return QString::number(r.Nr);
    case 2:
        return FloatToStrNum(ffFixed, 6, 3, r.E);
    case 3:
        return FloatToStrNum(ffFixed, 6, 2, r.P);
    default:
        return {};
    }
}

int FirstRecordAfter(const TDataArray& data, int mlen, TDateTime dt) {
    for (int i = 0; i < mlen; ++i)
        if (data[i].Data.Zeit > dt) return i;
    return mlen;
}

// Unmarking comes before the row check, so smOnly with a row outside the month clears the marks.
// The row itself is spared, so the toggle below still sees its old mark: a plain click on a marked
// row unmarks it.
void SelectRecords(TDataArray& data, int mlen, TSelectMode mode, int row, int anchor) {
    if (mode == smOnly)
        for (int i = 0; i < mlen; ++i)
            if (i != row) data[i].IsSelected = false;
    if (row < 0 || row >= mlen) return;
    if (anchor < 0) {
        data[row].IsSelected = !data[row].IsSelected;
        return;
    }
    // The anchor may date from a longer month. With mlen 6, anchor 7 and row 3, records 3 to 5 are
    // marked.
    anchor = std::min(anchor, mlen - 1);
    for (int i = std::min(anchor, row); i <= std::max(anchor, row); ++i) data[i].IsSelected = true;
}

// Shift wins over Ctrl, and without an earlier press it toggles like a plain click. The anchor
// moves with each press: after a click on 2, Shift on 5 marks 2 to 5, and Shift on 8 then leaves
// only 5 to 8 marked.
void ClickRecord(TDataArray& data, int mlen, TTableCursor& cursor, int row, bool shift, bool ctrl) {
    cursor.ActSelected = row;
    if (shift)
        SelectRecords(data, mlen, smOnly, row, cursor.LastSelected);
    else if (ctrl)
        SelectRecords(data, mlen, smKeep, row, -1);
    else
        SelectRecords(data, mlen, smOnly, row, -1);
    cursor.LastSelected = cursor.ActSelected;
}

bool AnyRecordSelected(const TDataArray& data, int mlen) {
    for (int i = 0; i < mlen; ++i)
        if (data[i].IsSelected) return true;
    return false;
}

// Walks back to the last record of the target day, then on to that day's first. With records 4 to
// 7 on the day before act = 9, k stops at 7, j runs down to 3 and is raised to 4.
int DaysBackTarget(const TDataArray& data, int mlen, int act, int days) {
    if (act < 0 || act >= mlen) return -1;
    const TDateTime target = data[act].Data.Zeit - days;
    int k = act;
    while (k > 0 && !OnDay(data, k, target)) --k;
    if (k == 0) return -1;
    int j = k;
    while (j > 0 && OnDay(data, j, target)) --j;
    if (j > 0) ++j;
    return j;
}

// Searching forward, the first hit already is the day's first record, so no second walk is needed.
int DaysForwardTarget(const TDataArray& data, int mlen, int act, int days) {
    if (act < 0 || act >= mlen) return -1;
    const TDateTime target = data[act].Data.Zeit + days;
    int k = act;
    while (k < mlen - 1 && !OnDay(data, k, target)) ++k;
    if (k >= mlen - 1) return -1;
    return k;
}

// Missing parts count as 0, so "9" reads as 09:00:00. Empty text still yields one empty part,
// which the loop rejects.
bool TryStrToTime(const QString& text, const TFormatSettings& fs, TDateTime& time) {
    const QStringList parts = text.trimmed().split(fs.TimeSeparator);
    if (parts.isEmpty() || parts.size() > 3) return false;
    int v[3] = {0, 0, 0};
    for (int i = 0; i < parts.size(); ++i) {
        const QString& p = parts[i];
        if (p.isEmpty() || p.size() > 2) return false;
        // toInt would also accept a sign, so "-5" has to be turned away here; TryEncodeTime then
        // judges the ranges.
        for (QChar c : p)
            if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
        v[i] = p.toInt();
    }
    return TryEncodeTime(v[0], v[1], v[2], 0, time);
}

// The whole part of Zeit is the date and stays: 45000.75 with the text "06:00" becomes 45000.25.
// Text that is no time leaves Zeit as it was, while the other fields are still applied.
void ApplyRecordEdit(TZData& rec, const TRecordEdit& edit, const TFormatSettings& fs) {
    TDateTime t = 0;
    if (edit.timeChanged && TryStrToTime(edit.timeText, fs, t)) rec.Zeit = std::trunc(rec.Zeit) + t;
    if (edit.energyChanged) rec.E = static_cast<float>(edit.energy);
    if (edit.lastValueChanged) rec.P = static_cast<float>(edit.lastValue);
}

double MeterStartValue(const TDataArray& prev, int prevDays, const TDataArray& data, int mlen) {
    if (!prev.empty()) {
        const TZData& last = prev.back().Data;
        if (DayOf(last.Zeit) == prevDays)
            return static_cast<double>(last.E) + static_cast<double>(last.P);
    }
    return mlen > 0 ? data[0].Data.P : 0.0;
}

// Each reading is the one before plus that record's E: start 100 with E 0.5 and 0.25 gives 100,
// 100.5, 100.75. The last record's E enters no reading here; MeterStartValue adds it for the next
// month.
void SetMeterReading(TDataArray& data, int mlen, double start) {
    if (mlen <= 0) return;
    data[0].Data.P = static_cast<float>(start);
    for (int i = 0; i + 1 < mlen; ++i)
        data[i + 1].Data.P =
            static_cast<float>(Counted(data[i].Data.E) + static_cast<double>(data[i].Data.P));
}

// The order must match the column numbers of RecordText.
QStringList TableColumnCaptions(TDisplayMode dm) {
    if (dm == dmStrom)
        return {QStringLiteral("Datum/Zeit"), QStringLiteral("Sensor"),
                QStringLiteral("Verbrauch / kWh"), QStringLiteral("Max.Leistung / kW")};
    return {QStringLiteral("Datum/Zeit"), QStringLiteral("Sensor"),
            QStringLiteral("Verbrauch in m³"), QStringLiteral("Zählerstand in m³")};
}

std::vector<TDayTotal> DayTotals(const TDataArray& data, int mlen) {
    std::vector<TDayTotal> days;
    QSet<qint64> seen;
    for (int a = 0; a < mlen && a < int(data.size()); ++a) {
        const TDateTime day = DateOf(data[size_t(a)].Data.Zeit);
        // The finite test must come first, since converting NaN or infinity to an integer is
        // undefined. The set also drops a day that turns up again later in an unsorted list.
        if (!std::isfinite(day) || seen.contains(qint64(day))) continue;
        seen.insert(qint64(day));
        days.push_back({day, DayTotal(data, mlen, a)});
    }
    return days;
}
