#pragma once
// The options the smart-meter commands share: --gas-sensor and --interval.
#include "cli/Cli.h"

struct TMeterTarget {
    int Sensor = 0;    // electricity, 1 to 8
    int GasSensor = 0; // 9 to 16; 0 without
    int Interval = 5;  // minutes
};

void AddMeterOptions(TCommandParser& p);
// --sensor (electricity), --gas-sensor and --interval (else the settings' [Meter] Iv).
TResult<TMeterTarget> ReadMeterTarget(const TCommandParser& p, const TCliContext& context,
                                      int sensor);
