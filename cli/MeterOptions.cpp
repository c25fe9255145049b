// Parsing the sensor, gas sensor and interval of the smart-meter commands.
#include "MeterOptions.h"

namespace {
const QString kGasSensor = QStringLiteral("gas-sensor");
const QString kInterval = QStringLiteral("interval");
} // namespace

void AddMeterOptions(TCommandParser& p) {
    p.AddOption(QCommandLineOption(kGasSensor,
                                   QStringLiteral("DSMR: der Gassensor (9-16) für den Gaszähler"),
                                   QStringLiteral("G")));
    p.AddOption(QCommandLineOption(
        kInterval, QStringLiteral("Minuten je Messwert, 1-60 (Vorgabe: [Meter] Iv, sonst 5)"),
        QStringLiteral("MIN")));
}

// Checks run in the order sensor, gas sensor, interval, and the first refusal ends the call with
// its usage error, so a returned target has passed them all.
TResult<TMeterTarget> ReadMeterTarget(const TCommandParser& p, const TCliContext& context,
                                      int sensor) {
    TMeterTarget t;
    t.Sensor = sensor;
    if (DisplayModeOf(sensor) != dmStrom)
        return p.Usage(
            QStringLiteral("Ungültiger Sensor: %1 (für den Stromzähler 1 bis 8)").arg(sensor));
    bool ok = true;
    // Without the option GasSensor stays 0, which stands for no gas meter. Text such as "12a"
    // clears ok and is refused like a sensor of another kind.
    if (p.IsSet(kGasSensor)) {
        t.GasSensor = p.Value(kGasSensor).toInt(&ok);
        if (!ok || DisplayModeOf(t.GasSensor) != dmGas)
            return p.Usage(QStringLiteral("Ungültiger Gassensor: %1 (erlaubt sind 9 bis 16)")
                               .arg(p.Value(kGasSensor)));
    }
    // The settings' value is put in first so that --interval replaces it only when given: 1 and 60
    // are accepted, 0, 61 and "5min" end in a usage error.
    t.Interval = context.Settings.Meter.Iv;
    if (p.IsSet(kInterval)) {
        t.Interval = p.Value(kInterval).toInt(&ok);
        if (!ok || t.Interval < 1 || t.Interval > 60)
            return p.Usage(QStringLiteral("Ungültiges Intervall: %1 (erlaubt sind 1 bis 60 "
                                          "Minuten)")
                               .arg(p.Value(kInterval)));
    }
    return t;
}
