// The chart range that shows a finding of the data check.
#include "FindingRange.h"

#include <algorithm>
#include <cmath>

TFindingRange FindingRange(TDateTime shownStart, TDateTime shownEnd, TDateTime from, TDateTime to) {
    // The range pickers count in minutes: down for the start, up for the end, so that both
    // readings stay inside.
    const double start = std::floor(from / OneMinute + 1e-6) * OneMinute;
    const double end = std::ceil(std::max(to, from) / OneMinute - 1e-6) * OneMinute;
    const double length = std::max(shownEnd - shownStart, OneHour);
    TFindingRange r;
    r.Start = start;
    r.End = start + std::min(std::max(length, end - start), double(DaysInMonth(start)));
    return r;
}
