#pragma once
// The tool's way to the month files it only reads: through the store, with one rule of its
// own: a file in a month file's place that is not a month file is an error, never an empty
// month, so that it is not taken for a month without readings. The commands that write a
// month go through the month document (MonthImport.h).
#include "platform/Result.h"
#include "store/MonthStore.h"

#include <QString>

// The month of month for sensor (followed by the next month's file, as the window loads it).
TResult<TMonthState> LoadMonthFiles(const QString& dataPath, int sensor, TDateTime month);

// How many of the month's records a save writes.
int RecordsInMonth(const TMonthState& state, TDateTime month);
// Whether the month's records are those of before as the program loads them (a save would
// change nothing it shows).
bool SameRecords(const TMonthState& state, const TMonthState& before);
