#pragma once
// The check's limits, above which a mean power (kW) or flow (m³/h) counts as a spike; kept in
// the settings file's section [Check] (logic/ProgramSettings).
#include "store/Records.h"

struct TCheckLimits {
    double MaxPower = 50.0;
    double MaxGasFlow = 20.0;
    double MaxWaterFlow = 5.0;
    double For(TDisplayMode dm) const {
        return dm == dmGas ? MaxGasFlow : dm == dmWasser ? MaxWaterFlow : MaxPower;
    }
};
