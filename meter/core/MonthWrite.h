#pragma once
// Readings of a meter into their month files, merged into what the files hold: the file is
// read again right before it is written, so that the readings of other writers (the window,
// an import) stay.
#include "store/MonthStore.h"

#include "platform/Result.h"

#include <QString>
#include <optional>

// Puts block (readings of one sensor and month, in time order) into the loaded month. With
// replace the month's readings from the block's first to its last time go first (a repeated
// import gives the same file); without it a reading already there within a second of a new
// one is kept and the new one left out. Each reading goes after the one before it, the first
// after the last reading stamped `after` where that is given (the reading written before
// it), so that the readings of the hour the clocks go back follow the first ones. Returns how
// many readings went in.
int MergeMeterReadings(TMonthState& state, const TZArray& block, bool replace,
                       std::optional<TDateTime> after = std::nullopt);

struct TMonthWritten {
    int Taken = 0;  // readings of block now in the file
    int InFile = 0; // readings in the file afterwards
    bool Changed = false;
};

// Loads the month of block's readings, merges block and saves through the store's checked
// save; when another program wrote the file in between, it is read and merged again.
TResult<TMonthWritten> WriteMeterReadings(const QString& dataPath, int sensor, const TZArray& block,
                                          bool replace,
                                          std::optional<TDateTime> after = std::nullopt);
