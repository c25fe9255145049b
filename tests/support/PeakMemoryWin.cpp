// Peak and current memory of the process from the Windows process counters.
#include "tests/support/PeakMemory.h"

#include <windows.h>

#include <psapi.h>

namespace testutil {

namespace {

bool Counters(PROCESS_MEMORY_COUNTERS& c) {
    c.cb = sizeof(c);
    return GetProcessMemoryInfo(GetCurrentProcess(), &c, sizeof(c)) != 0;
}

} // namespace

// Windows keeps the peak working set for the whole life of the process.
bool ResetPeakMemory() {
    return false;
}

int64_t PeakMemory() {
    PROCESS_MEMORY_COUNTERS c;
    return Counters(c) ? int64_t(c.PeakWorkingSetSize) : -1;
}

int64_t CurrentMemory() {
    PROCESS_MEMORY_COUNTERS c;
    return Counters(c) ? int64_t(c.WorkingSetSize) : -1;
}

} // namespace testutil
