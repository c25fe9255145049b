#pragma once
// The chart range that shows a finding: it starts at the finding's minute and keeps the length
// of the range on display, longer when the finding needs it, but never more days than the
// month of its start has (the longest range the power chart takes).
#include "platform/DateTime.h"

struct TFindingRange {
    TDateTime Start = 0, End = 0;
};

TFindingRange FindingRange(TDateTime shownStart, TDateTime shownEnd, TDateTime from, TDateTime to);
