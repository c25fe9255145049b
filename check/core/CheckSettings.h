#pragma once
// The check's limits and their section of the settings file: [Check] MaxPower (kW), MaxGasFlow
// and MaxWaterFlow (m³/h), above which a mean power or flow counts as a spike.
#include "store/Records.h"

class TIniFile;

struct TCheckLimits {
    double MaxPower = 50.0;
    double MaxGasFlow = 20.0;
    double MaxWaterFlow = 5.0;
    double For(TDisplayMode dm) const {
        return dm == dmGas ? MaxGasFlow : dm == dmWasser ? MaxWaterFlow : MaxPower;
    }
};

// A limit that is missing, no number or not above 0 takes its default.
TCheckLimits ReadCheckLimits(const TIniFile& ini);
void WriteCheckLimits(TIniFile& ini, const TCheckLimits& limits);
