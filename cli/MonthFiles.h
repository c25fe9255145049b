#pragma once
// The tool's way to the month files: through the store, with one rule of its own: a file in
// a month file's place that is not a month file is an error, never an empty month, so that
// it is neither written over nor taken for a month without readings.
#include "platform/Result.h"
#include "store/MonthStore.h"

#include <QString>

// The month of month for sensor (followed by the next month's file, as the window loads it).
TResult<TMonthState> LoadMonthFiles(const QString& dataPath, int sensor, TDateTime month);

// Rewrites the loaded month file from state (the records of month's calendar month), unless
// another program changed it since it was loaded (options.Reapply then decides).
TStatus SaveMonthFile(TMonthState& state, TDateTime month, const TSaveOptions& options = {});

// How many of the month's records a save writes.
int RecordsInMonth(const TMonthState& state, TDateTime month);
// Whether the month's records are those of before as the program loads them (a save would
// change nothing it shows).
bool SameRecords(const TMonthState& state, const TMonthState& before);
