#pragma once
// The [Tarife] section of the settings file: tariff periods of electricity, gas and water, an
// optional low rate for electricity, and periods of single sensors. One key per period:
//   Strom<i>=date;Arbeitspreis;Grundpreis          (also Wasser<i>)
//   Gas<i>=date;Arbeitspreis;Grundpreis;Zustandszahl;Brennwert
//   StromNT<i>=date;Arbeitspreis;from;to           (local time, "22:00;06:00" runs over midnight)
//   Sensor<N>.<i>=...                              (in the form of sensor N's kind)
// Dates are ISO ("2024-03-16"), numbers use "." (a "," is read as well).
#include "platform/DateTime.h"
#include "platform/IniFile.h"
#include "store/Records.h"

#include <QString>
#include <QStringList>
#include <map>
#include <utility>
#include <vector>

// A period from Start (midnight) until the next period's start.
struct TTariffPeriod {
    TDateTime Start = 0;
    double Price = 0;        // € per kWh (electricity, gas after conversion) or per m³ (water)
    double Base = 0;         // € per month
    double Zustandszahl = 1; // gas only
    double Brennwert = 1;    // gas only, kWh per m³
    QString Key;             // the key it was read under ("Strom2"), set again on writing

    bool operator==(const TTariffPeriod&) const = default;
};

// The low rate of electricity from Start on, for readings within From..To (minutes of the day).
struct TLowRate {
    TDateTime Start = 0;
    double Price = 0;
    int From = 0;
    int To = 0;
    QString Key;

    bool operator==(const TLowRate&) const = default;
};

struct TTariffs {
    std::vector<TTariffPeriod> Strom, Gas, Wasser; // each in rising order of Start
    std::vector<TLowRate> StromNT;
    std::map<int, std::vector<TTariffPeriod>> Sensors; // sensor number -> its own periods
    // Lines that could not be read, as "key=value": kept as they stand when the section is
    // written again, unless their key is taken by then.
    std::vector<std::pair<QString, QString>> Malformed;

    bool operator==(const TTariffs&) const = default;
};

inline const QString& TariffSection() {
    static const QString s = QStringLiteral("Tarife");
    return s;
}

// "Strom", "Gas" or "Wasser".
QString TariffKindKey(TDisplayMode dm);

// The periods that price sensor: its own ones, else those of its kind.
const std::vector<TTariffPeriod>& PeriodsOf(const TTariffs& t, int sensor);
// The low rates that apply to sensor: electricity without periods of its own.
const std::vector<TLowRate>& LowRatesOf(const TTariffs& t, int sensor);
// Whether sensor has periods of its own.
bool HasOwnPeriods(const TTariffs& t, int sensor);

// Reads the section; malformed lines are left out of the periods and listed in Malformed.
TTariffs ReadTariffs(const TIniFile& ini);
// Replaces the section: periods numbered from 1 in rising order, kinds in the order Strom,
// StromNT, Gas, Wasser, then the sensors.
void WriteTariffs(TIniFile& ini, const TTariffs& t);

// The keys the periods get when written: "Strom1", "Strom2", ... in rising order.
void NumberTariffKeys(TTariffs& t);

// The German message naming the malformed lines, one a line; empty without any.
QString MalformedTariffsText(const TTariffs& t);
// The same as one message per line, for the tool's standard error.
QStringList MalformedTariffMessages(const TTariffs& t);

// Number texts as the section holds them: at least minDecimals decimals, more when the value
// needs them; "." as separator.
QString TariffNumberText(double value, int minDecimals);
// "22:00" for minutes of the day.
QString TariffTimeText(int minutes);
// Reads "0.305" or "0,305": finite and not negative; false for anything else.
bool ReadTariffNumber(const QString& text, double& value);
// "2024-03-16" and back.
QString TariffDateText(TDateTime date);
bool ReadTariffDate(const QString& text, TDateTime& date);
