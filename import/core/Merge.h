#pragma once
// Merging a block of new readings into the readings of the month on display. Shared by the
// text import and the database import (which merges without overwrite and running total).
#include "store/Records.h"

struct TMergeOptions {
    // Remove the readings of the month whose time lies in [OverFrom, OverTo] first.
    bool Overwrite = false;
    TDateTime OverFrom = 0, OverTo = 0;
    // Gas and water files without a meter column: recompute the meter reading P as a running
    // total from the reading before the block onwards.
    bool RunningTotal = false;
};

// What both imports show on msDuplicate (title "Strovia").
inline const char* const DuplicateText = "Diese Daten wurden bereits importiert!";

enum TMergeStatus {
    msInserted,  // block inserted; mdata and mlen changed
    msEmpty,     // nothing to insert; nothing changed
    msDuplicate, // the first new reading is already there; nothing changed
};

struct TMergeResult {
    TMergeStatus Status = msEmpty;
    int Position = 0; // index of the block's first reading in mdata (msInserted) or of the
                      // reading found at its place (msDuplicate, counted after the overwrite)
};

// mdata holds the month's mlen readings, possibly followed by the next month's. On
// msInserted mdata is cut back to the month, the overwrite applied, the block inserted at its
// place in time (in its own order, unsorted) and mlen updated. The duplicate test (a reading
// within one second of the block's first one at the block's place) runs before anything is
// removed, so a refused merge leaves mdata and mlen exactly as they were.
TMergeResult MergeReadings(TDataArray& mdata, int& mlen, const TZArray& block,
                           const TMergeOptions& options = {});
