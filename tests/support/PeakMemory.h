#pragma once
// The process's peak resident memory, measured from a point on: for the tests and benchmarks
// of bounded memory.
#include <cstdint>

namespace testutil {

// Starts the peak afresh at the current resident size (the allocator's free memory given
// back first); false where the system cannot.
bool ResetPeakMemory();
// The peak resident size in bytes since the last reset (or the start); -1 when unknown.
int64_t PeakMemory();
// The current resident size in bytes; -1 when unknown.
int64_t CurrentMemory();

} // namespace testutil
