#pragma once
// The reading record as stored in month files, and the lists the program keeps of them.
#include "platform/DateTime.h"

#include <cstdint>
#include <vector>

enum TDisplayMode { dmStrom, dmGas, dmWasser };

// Kind of meter of a sensor: 1..8 electricity, 9..16 gas, 17 and up water.
inline TDisplayMode DisplayModeOf(int sensor) {
    return sensor < 9 ? dmStrom : (sensor < 17 ? dmGas : dmWasser);
}

#pragma pack(push, 1)
struct TZData {
    TDateTime Zeit = 0; // time stamp of the reading
    uint16_t Nr = 0;    // sensor number
    uint16_t Iv = 0;    // interval in minutes
    float E = 0;        // consumption within the interval
    float P = 0;        // electricity: peak power; gas and water: meter reading before E
};
#pragma pack(pop)
static_assert(sizeof(TZData) == 20, "a reading is stored as 20 bytes");

struct TSData {
    TZData Data;
    bool IsSelected = false; // mark of the readings table, never stored
};

using TZArray = std::vector<TZData>;
using TDataArray = std::vector<TSData>;
