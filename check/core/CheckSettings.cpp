/*
 * Reads the spike limits from the settings file and writes them back under the same keys, with the
 * defaults of TCheckLimits standing in for missing or unusable entries.
 */
#include "CheckSettings.h"

#include "platform/IniFile.h"

#include <cmath>

namespace {

const QString kSection = QStringLiteral("Check");

double ReadLimit(const TIniFile& ini, const QString& key, double def) {
    const double v = ini.ReadFloat(kSection, key, def);
    // NaN, infinity, zero and negative entries give the default, so every limit read is finite and
    // positive.
    return std::isfinite(v) && v > 0 ? v : def;
}

} // namespace

TCheckLimits ReadCheckLimits(const TIniFile& ini) {
    const TCheckLimits def;
    TCheckLimits l;
    l.MaxPower = ReadLimit(ini, QStringLiteral("MaxPower"), def.MaxPower);
    l.MaxGasFlow = ReadLimit(ini, QStringLiteral("MaxGasFlow"), def.MaxGasFlow);
    l.MaxWaterFlow = ReadLimit(ini, QStringLiteral("MaxWaterFlow"), def.MaxWaterFlow);
    return l;
}

void WriteCheckLimits(TIniFile& ini, const TCheckLimits& limits) {
    ini.WriteFloat(kSection, QStringLiteral("MaxPower"), limits.MaxPower);
    ini.WriteFloat(kSection, QStringLiteral("MaxGasFlow"), limits.MaxGasFlow);
    ini.WriteFloat(kSection, QStringLiteral("MaxWaterFlow"), limits.MaxWaterFlow);
}
