#pragma once
// Readings and month files made in a test: one argument order for every record, from the
// plain stored reading to the month file on disk.
#include "store/Records.h"

#include <QByteArray>
#include <QString>
#include <initializer_list>

namespace testdata {

// A reading of sensor at when: consumption e, second value p, interval iv minutes.
TZData Reading(TDateTime when, int sensor = 1, float e = 0.25f, float p = 0.0f, int iv = 15);
// The same reading as the program holds it, with the readings table's mark.
TSData Row(TDateTime when, int sensor = 1, float e = 0.25f, float p = 0.0f, int iv = 15,
           bool selected = false);
// Stored readings as the program holds them, none marked.
TDataArray Rows(const TZArray& records);
// count readings of sensor, every stepMinutes from start (whole minutes from start, so that
// the times carry no drift), E = e and P = p each.
TDataArray Series(TDateTime start, int count, int stepMinutes, int sensor = 1, float e = 0.1f,
                  float p = 0.0f);
// Appends b to a.
TDataArray Join(TDataArray a, const TDataArray& b);

// The bytes of a month file holding these readings (the header first).
QByteArray MonthFile(std::initializer_list<TZData> records);
QByteArray MonthFile(const TZArray& records);
QByteArray MonthFile(const TDataArray& records);
// Writes the month file "EMnn-yyyymm.dat" into folder and returns its path.
QString WriteMonthFile(const QString& folder, int sensor, int year, int month,
                       const TDataArray& records);

} // namespace testdata
