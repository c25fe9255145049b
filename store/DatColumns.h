#pragma once
// The column roles of an import file and where each stands in a line.
#include <array>

enum TDatColumns { dcTime, dcAdr, dcEnergy, dcPeakPower };

// Column number (counted from 1) of each role; 0 = the file has no such column.
using TDatColOrder = std::array<int, 4>;

inline TDatColOrder DefaultColOrder() {
    return {1, 2, 3, 4};
}
