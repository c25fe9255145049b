#pragma once
// The common end of the tool's imports: the month loaded into the month document the window
// uses, the readings merged, the file written through the document only when the month's
// records changed, and the line that says what happened.
#include "cli/Cli.h"
#include "cli/MonthFiles.h"

#include <functional>

// Changes the month's readings (MData, the first MLen of them the month's own, of the kind of
// meter dm) and returns how many readings it took from the input, or an error.
using TMonthMerge = std::function<TResult<int>(TDataArray& MData, int& MLen, TDisplayMode dm)>;

// merge runs on the loaded month; a month it leaves as it was is a note that the readings were
// already there. When another writer changed the file meanwhile, it runs again on that file.
int ImportIntoMonth(const TCliContext& context, int sensor, TDateTime month,
                    const TMonthMerge& merge);
