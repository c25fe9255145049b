#pragma once
// The common end of the tool's imports: the month loaded, the readings merged, the file
// written only when the month's records changed, and the line that says what happened.
#include "cli/Cli.h"
#include "cli/MonthFiles.h"

#include <functional>

// merge changes the loaded month and returns how many readings it took from the input (or an
// error); a month it leaves as it was is a note that the readings were already there.
int ImportIntoMonth(const TCliContext& context, int sensor, TDateTime month,
                    const std::function<TResult<int>(TMonthState&)>& merge);
