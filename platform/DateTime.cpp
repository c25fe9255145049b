// OLE Automation date-times: encoding, decoding and calendar arithmetic.
#include "DateTime.h"

#include <cmath>

namespace {

// Converts between calendar fields and a double that counts days from 30.12.1899. Decoding runs
// through Split, which rounds to whole milliseconds and separates day from time, and then through
// CivilFromDays for the date. Encoding goes the other way: DaysFromCivil gives the day number, and
// Combine joins it with the time of day. Split and Combine must keep the same rule for negative
// days, or values before 1899 would not survive a round trip.
constexpr int64_t kMsPerDay = 86400000;
constexpr int kEpochOffset = 25569; // 1970-01-01 in days since 1899-12-30

// Days since 1970-01-01 of a proleptic Gregorian date (H. Hinnant's algorithm).
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    // The year is taken to begin in March, so the leap day comes last and does not shift other
    // months. With March as month 0, (153 * month + 2) / 5 gives the days before it: 0, 31, 61,
    // 92. For 1 January this is month 10 and 306 days.
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

void CivilFromDays(int64_t z, int& y, int& m, int& d) {
    z += 719468;
    // Division truncates toward zero, so a negative z is moved down first to land in the era
    // below; one era is 400 years or 146097 days.
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    // Takes the leap days out before dividing by 365. The last term keeps the era's final day in
    // year 399: for doe 146096 the sum is 146096 - 100 + 4 - 1 = 145999, and 145999 / 365 is 399.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t yy = static_cast<int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    // January and February were counted with the year before, so they get one year back.
    y = static_cast<int>(yy + (m <= 2));
}

// Splits a date-time into whole days (the signed date part) and milliseconds of the day. A
// value outside the calendar (NaN, infinite, beyond the years 1 to 9999) splits as 0, so that
// no conversion leaves the integers' range.
void Split(TDateTime dt, int64_t& days, int64_t& ms) {
    if (!IsValidDateTime(dt)) {
        days = ms = 0;
        return;
    }
    // Rounding comes before the split, so a time within half a millisecond of midnight carries
    // into the next day instead of giving a full day of milliseconds.
    const double total = std::round(dt * MSecsPerDay);
    days = static_cast<int64_t>(std::trunc(total / MSecsPerDay));
    // The time is taken from the absolute value: -1.25 gives day -1 and 21600000 ms, which is
    // 29.12.1899 06:00.
    ms = static_cast<int64_t>(std::fabs(total)) % kMsPerDay;
}

} // namespace

void SplitDateTime(TDateTime dt, int64_t& days, int64_t& ms) {
    Split(dt, days, ms);
}

namespace {

// Before day 0 the time is subtracted, as the fraction counts away from zero: day -1 at 06:00
// (0.25) gives -1.25, which Split takes apart again.
TDateTime Combine(double date, double time) {
    return date < 0 ? date - time : date + time;
}

} // namespace

bool IsValidDateTime(TDateTime dt) {
    // The bounds lie one day outside because the fraction extends the first day down toward
    // MinDateTime - 1 and the last up toward MaxDateTime + 1. NaN fails both comparisons.
    return dt > MinDateTime - 1 && dt < MaxDateTime + 1;
}

bool IsLeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DaysInAMonth(int year, int month) {
    static const int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) return 0;
    return month == 2 && IsLeapYear(year) ? 29 : days[month - 1];
}

int DaysInMonth(TDateTime dt) {
    int y, m, d;
    DecodeDate(dt, y, m, d);
    return DaysInAMonth(y, m);
}

bool TryEncodeDate(int year, int month, int day, TDateTime& result) {
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 ||
        day > DaysInAMonth(year, month))
        return false;
    result = static_cast<double>(
        DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) +
        kEpochOffset);
    return true;
}

bool TryEncodeTime(int hour, int min, int sec, int msec, TDateTime& result) {
    if (hour < 0 || hour > 23 || min < 0 || min > 59 || sec < 0 || sec > 59 || msec < 0 ||
        msec > 999)
        return false;
    // The double factors keep the sum in floating point. 18:00 gives 64800000 / 86400000 = 0.75,
    // and the largest allowed time stays below 1.
    result = (((hour * 60.0 + min) * 60.0 + sec) * 1000.0 + msec) / MSecsPerDay;
    return true;
}

TDateTime EncodeDate(int year, int month, int day) {
    TDateTime r = 0;
    TryEncodeDate(year, month, day, r);
    return r;
}

TDateTime EncodeTime(int hour, int min, int sec, int msec) {
    TDateTime r = 0;
    TryEncodeTime(hour, min, sec, msec, r);
    return r;
}

TDateTime EncodeDateTime(int year, int month, int day, int hour, int min, int sec, int msec) {
    // Each half falls back to 0 by itself: an invalid date with 06:00 gives 0.25, a valid date
    // with an invalid time gives its midnight.
    return Combine(EncodeDate(year, month, day), EncodeTime(hour, min, sec, msec));
}

void DecodeDate(TDateTime dt, int& year, int& month, int& day) {
    int64_t days, ms;
    Split(dt, days, ms);
    CivilFromDays(days - kEpochOffset, year, month, day);
}

void DecodeTime(TDateTime dt, int& hour, int& min, int& sec, int& msec) {
    int64_t days, ms;
    Split(dt, days, ms);
    hour = static_cast<int>(ms / 3600000);
    min = static_cast<int>(ms / 60000 % 60);
    sec = static_cast<int>(ms / 1000 % 60);
    msec = static_cast<int>(ms % 1000);
}

void DecodeDateTime(TDateTime dt, int& year, int& month, int& day, int& hour, int& min, int& sec,
                    int& msec) {
    DecodeDate(dt, year, month, day);
    DecodeTime(dt, hour, min, sec, msec);
}

int YearOf(TDateTime dt) {
    int y, m, d;
    DecodeDate(dt, y, m, d);
    return y;
}

int MonthOf(TDateTime dt) {
    int y, m, d;
    DecodeDate(dt, y, m, d);
    return m;
}

int DayOf(TDateTime dt) {
    int y, m, d;
    DecodeDate(dt, y, m, d);
    return d;
}

// The added 7 keeps the remainder from going negative for days before 1899. Day 0 gives (-1 + 7) %
// 7 = 6 and so 7, Saturday.
int DayOfWeek(TDateTime dt) {
    int64_t days, ms;
    Split(dt, days, ms);
    // 30.12.1899 was a Saturday.
    const int64_t w = ((days - 1) % 7 + 7) % 7; // 0 = Sunday
    return static_cast<int>(w) + 1;
}

TDateTime DateOf(TDateTime dt) {
    int64_t days, ms;
    Split(dt, days, ms);
    return static_cast<double>(days);
}

TDateTime TimeOf(TDateTime dt) {
    int64_t days, ms;
    Split(dt, days, ms);
    // Not negative even when dt is, so the parts of an early date must be joined with Combine and
    // not by adding.
    return static_cast<double>(ms) / MSecsPerDay;
}

TDateTime StartOfTheMonth(TDateTime dt) {
    int y, m, d;
    DecodeDate(dt, y, m, d);
    return EncodeDate(y, m, 1);
}

TDateTime IncMonth(TDateTime dt, int months) {
    int y, m, d;
    DecodeDate(dt, y, m, d);
    // Counts months from year 0 with January as 0, so year changes come out of the division.
    // 31.01.2024 plus 1 gives 24289, which is year 2024 and month 2, and the day is cut to 29. A
    // target outside the years 1 to 9999 leaves only the time of day, on 30.12.1899.
    int total = y * 12 + (m - 1) + months;
    y = total / 12;
    m = total % 12 + 1;
    if (d > DaysInAMonth(y, m)) d = DaysInAMonth(y, m);
    return Combine(EncodeDate(y, m, d), TimeOf(dt));
}

TDateTime Now() {
    return QDateTimeToDateTime(QDateTime::currentDateTime());
}

TDateTime Date() {
    return DateOf(Now());
}

QDateTime DateTimeToQDateTime(TDateTime dt) {
    int y, m, d, h, n, s, ms;
    DecodeDateTime(dt, y, m, d, h, n, s, ms);
    return QDateTime(QDate(y, m, d), QTime(h, n, s, ms));
}

TDateTime QDateTimeToDateTime(const QDateTime& qdt) {
    const QDate date = qdt.date();
    const QTime time = qdt.time();
    // An invalid QDateTime has year 0 and hour -1, which both encoders refuse, so it gives 0.
    return Combine(EncodeDate(date.year(), date.month(), date.day()),
                   EncodeTime(time.hour(), time.minute(), time.second(), time.msec()));
}

// Compares decoded fields, so two times outside the calendar count as the same month, December
// 1899.
bool IsSameMonth(TDateTime a, TDateTime b) {
    int ya, ma, da, yb, mb, db;
    DecodeDate(a, ya, ma, da);
    DecodeDate(b, yb, mb, db);
    return ya == yb && ma == mb;
}
