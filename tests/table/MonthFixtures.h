#pragma once
// Month lists and month files made in the test.
#include "store/Records.h"

#include <QByteArray>
#include <QString>

namespace tablefix {

// count readings of sensor nr, every step minutes from start, E = e and P = p each.
TDataArray Series(TDateTime start, int count, int stepMinutes, int nr = 1, float e = 0.1f,
                  float p = 0.0f);
// Appends b to a.
TDataArray Join(TDataArray a, const TDataArray& b);
// The bytes of a month file holding the records.
QByteArray MonthFileBytes(const TDataArray& data);
// Writes a month file "EMnn-yyyymm.dat" into folder and returns its path.
QString WriteMonthFile(const QString& folder, int sensor, int year, int month,
                       const TDataArray& data);

} // namespace tablefix
