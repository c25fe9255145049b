#pragma once
// OLE Automation date-time: days since 30 December 1899 as a double, the fraction being the
// local time of day (no zone). Before 1899 the date part is negative and the fraction counts
// forward from it in absolute value, as the original platform does.
#include <QDateTime>
#include <cstdint>

using TDateTime = double;

constexpr double MSecsPerDay = 86400000.0;
constexpr double OneHour = 1.0 / 24.0;
constexpr double OneMinute = 1.0 / 1440.0;
constexpr double OneSecond = 1.0 / 86400.0;

// 01.01.0001 and 31.12.9999, the dates the calendar functions know.
constexpr double MinDateTime = -693593.0;
constexpr double MaxDateTime = 2958465.0;
// False for NaN, infinity and times before MinDateTime's day or after MaxDateTime's; every
// function below takes such a time as 30.12.1899 00:00.
bool IsValidDateTime(TDateTime dt);
// Whole days (the signed date part) and milliseconds of the day, as every decoding splits a
// date-time; both 0 outside the calendar.
void SplitDateTime(TDateTime dt, int64_t& days, int64_t& ms);

bool IsLeapYear(int year);
int DaysInAMonth(int year, int month);
int DaysInMonth(TDateTime dt);

// False (and Result untouched) for an invalid date or time.
bool TryEncodeDate(int year, int month, int day, TDateTime& result);
bool TryEncodeTime(int hour, int min, int sec, int msec, TDateTime& result);
// Invalid arguments give 0 (30.12.1899 00:00).
TDateTime EncodeDate(int year, int month, int day);
TDateTime EncodeTime(int hour, int min, int sec = 0, int msec = 0);
TDateTime EncodeDateTime(int year, int month, int day, int hour, int min, int sec = 0,
                         int msec = 0);

void DecodeDate(TDateTime dt, int& year, int& month, int& day);
void DecodeTime(TDateTime dt, int& hour, int& min, int& sec, int& msec);
void DecodeDateTime(TDateTime dt, int& year, int& month, int& day, int& hour, int& min, int& sec,
                    int& msec);
int YearOf(TDateTime dt);
int MonthOf(TDateTime dt);
int DayOf(TDateTime dt);
// 1 = Sunday .. 7 = Saturday.
int DayOfWeek(TDateTime dt);

TDateTime DateOf(TDateTime dt); // midnight of the day
TDateTime TimeOf(TDateTime dt); // time of day only
TDateTime StartOfTheMonth(TDateTime dt);
// Same calendar month of the same year.
bool IsSameMonth(TDateTime a, TDateTime b);
// Moves by whole calendar months; the day is clamped to the target month's length and the
// time of day is kept.
TDateTime IncMonth(TDateTime dt, int months = 1);

TDateTime Now();
TDateTime Date();

// Conversions to and from Qt's local date-time (milliseconds kept).
QDateTime DateTimeToQDateTime(TDateTime dt);
TDateTime QDateTimeToDateTime(const QDateTime& qdt);
