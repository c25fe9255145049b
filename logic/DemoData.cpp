// Demonstration readings and their settings, made by the store's own month-file writing.
#include "logic/DemoData.h"

#include "logic/ProgramSettings.h"
#include "store/MonthStore.h"

#include <QDir>
#include <cmath>
#include <random>

namespace {

constexpr double kQuarter = 1.0 / 96.0;
constexpr double kPi = 3.14159265358979323846;

// A bump of height 1 around hour h (width w hours) within the day.
double Bump(double hour, double h, double w) {
    const double d = (hour - h) / w;
    return std::exp(-d * d);
}

// Mean power (kW) of the household at an hour of the day.
double Power(double hour, bool weekend) {
    const double morning = Bump(hour, weekend ? 9.0 : 7.0, 1.0);
    const double noon = Bump(hour, 12.5, 1.2);
    const double evening = Bump(hour, 19.5, 2.0);
    return 0.18 + 1.1 * morning + (weekend ? 0.9 : 0.4) * noon + 1.4 * evening;
}

// Gas (m³ per hour): heating by the season (most in January), warm water in the morning.
double GasFlow(double hour, double dayOfYear) {
    const double season = 0.5 + 0.5 * std::cos(2 * kPi * (dayOfYear - 15.0) / 365.0);
    const double day = hour >= 6.0 && hour < 22.5 ? 1.0 : 0.35;
    return 0.02 + 0.9 * season * day + 0.25 * Bump(hour, 7.0, 0.6);
}

// Water (m³ per hour): showers in the morning, cooking and washing up in the evening.
double WaterFlow(double hour) {
    return 0.002 + 0.09 * Bump(hour, 7.0, 0.5) + 0.03 * Bump(hour, 12.5, 0.7) +
           0.05 * Bump(hour, 19.0, 1.2);
}

} // namespace

TDemoPlaces DemoPlaces(const QString& folder) {
    return {QDir(folder).filePath(QStringLiteral("strovia.ini")),
            QDir(folder).filePath(QStringLiteral("Daten"))};
}

TZArray DemoReadings(int sensor, TDateTime end) {
    const TDisplayMode kind = DisplayModeOf(sensor);
    const int64_t last = int64_t(std::floor(end * 96.0 + 1e-7));
    const int64_t first = last - 365 * 96;
    const int64_t gapFrom = last - 42 * 96 + 40, gapTo = gapFrom + 24; // six hours
    const int64_t spike = last - 21 * 96 + 75;
    std::mt19937 random(uint32_t(sensor) * 7919u);
    std::uniform_real_distribution<double> noise(0.7, 1.3);
    double meter = kind == dmGas ? 4711.25 : 312.5;
    TZArray out;
    out.reserve(size_t(last - first + 1));
    for (int64_t q = first; q <= last; ++q) {
        const TDateTime t = double(q) * kQuarter;
        const double hour = double(q % 96) / 4.0;
        double e = 0;
        if (kind == dmStrom)
            e = Power(hour, DayOfWeek(t) == 1 || DayOfWeek(t) == 7) * 0.25 * noise(random);
        else if (kind == dmGas)
            e = GasFlow(hour, t - EncodeDate(YearOf(t), 1, 1)) * 0.25 * noise(random);
        else
            e = WaterFlow(hour) * 0.25 * noise(random);
        if (q >= gapFrom && q < gapTo) continue; // the device was unplugged
        TZData r;
        r.Zeit = t;
        r.Nr = uint16_t(sensor);
        r.Iv = 15;
        if (kind == dmStrom) {
            if (q == spike) e = 30.0; // 120 kW: a glitch of the sensor
            r.E = float(e);
            r.P = float(e * 4.0 * (1.2 + 0.5 * noise(random)));
        } else {
            r.E = float(e);
            r.P = float(meter);
            meter += double(r.E);
        }
        out.push_back(r);
    }
    return out;
}

TStatus MakeDemoFolder(const QString& folder, TDateTime end) {
    const TDemoPlaces places = DemoPlaces(folder);
    if (!QDir().mkpath(places.DataFolder))
        return TError{QStringLiteral("Der Ordner %1 kann nicht angelegt werden.")
                          .arg(QDir::toNativeSeparators(places.DataFolder))};
    for (const int sensor : DemoSensors) {
        const TZArray readings = DemoReadings(sensor, end);
        size_t from = 0;
        while (from < readings.size()) {
            const TDateTime month = StartOfTheMonth(readings[from].Zeit);
            TDataArray data;
            size_t to = from;
            for (; to < readings.size() && IsSameMonth(readings[to].Zeit, month); ++to)
                data.push_back(TSData{readings[to], false});
            const QString name = QDir(places.DataFolder).filePath(GetDataFileName(sensor, month));
            if (TStatus saved = SaveDataFile(data, int(data.size()), name, MonthOf(month)); !saved)
                return saved;
            from = to;
        }
    }
    TProgramSettings s = TProgramSettings::Defaults(end);
    s.Config.Path = places.DataFolder;
    s.Config.Sensor = DemoSensors[0];
    s.Config.Range = 3.0; // full scales that fit the readings: kW, m³/h, m³/h
    s.Config.GRange = 2.0;
    s.Config.WRange = 0.5;
    s.Config.From = DateOf(end) - 6;
    s.Config.To = DateOf(end) + 1;
    return s.Save(places.SettingsFile);
}

QString DemoTitleNote() {
    return QStringLiteral(" – Demonstrationsdaten");
}
