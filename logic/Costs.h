#pragma once
// What readings cost under the tariffs of the settings. A reading is priced by the day the
// readings table counts it to (ReadingDays); a day owes its month's Grundpreis divided by the
// days of that month; electricity's low rate takes the share of a reading's interval that
// lies in its window. Sums stay unrounded; RoundCents rounds once, for display.
#include "logic/Tariffs.h"
#include "platform/FormatSettings.h"
#include "store/Records.h"

#include <QString>
#include <set>
#include <vector>

// The day (midnight) each reading of data[first..end) is counted to: the first reading of a
// calendar day closes the day before it (the table's day total runs up to and including it);
// the slice's first reading, which has no day before it, stays on its own day.
std::vector<TDateTime> ReadingDays(const TDataArray& data, int first, int end);

// Share of a reading's interval (Iv minutes up to Zeit) within the daily window from..to
// (minutes of the day; from > to runs over midnight), split by minutes. A reading without an
// interval counts as in the window when its time is.
double LowRateShare(const TZData& r, int from, int to);

// One tariff period (or low rate) within the span, with what was priced by it.
struct TCostLine {
    TDateTime From = 0, To = 0; // days, To exclusive
    QString Rate;               // the key of the period: "Strom1", "StromNT1"
    double Price = 0;
    double Consumption = 0; // kWh or m³
    double Kwh = 0;         // gas: the consumption in kWh
    double Cost = 0;
};

struct TCostSum {
    int Sensor = 0;
    TDisplayMode Mode = dmStrom;
    TDateTime From = 0, To = 0;
    double Consumption = 0; // every finite reading counted, priced or not
    double Kwh = 0;         // gas: the priced readings in kWh
    double EnergyCost = 0;  // Arbeitspreis of the priced readings
    double BaseCost = 0;    // Grundpreis of the priced days
    std::vector<TCostLine> Lines;
    std::set<TDateTime> UnpricedDays; // days with readings (or owing a base) and no tariff

    bool Priced() const { return UnpricedDays.empty(); }
    double Total() const { return EnergyCost + BaseCost; }
};

// Collects the cost of readings of one sensor counted to days From..To (To exclusive).
class TCostCalc {
public:
    TCostCalc(const TTariffs& tariffs, int sensor, TDateTime from, TDateTime to);

    // A reading counted to day; non-finite readings and days outside the span are left out.
    void AddReading(const TZData& r, TDateTime day);
    // Every reading of data[first..end), each on its ReadingDays day.
    void AddReadings(const TDataArray& data, int first, int end);
    // The Grundpreis of one day.
    void AddBaseDay(TDateTime day);
    // The Grundpreis of every day that got a finite reading.
    void AddBaseOfReadingDays();

    const TCostSum& Sum() const { return FSum; }

private:
    struct TSegment {
        TDateTime From, To;
        const TTariffPeriod* Period; // nullptr: not priced
        const TLowRate* Low;
        int HighLine = -1, LowLine = -1;
    };
    const TSegment* SegmentOf(TDateTime day) const;

    TCostSum FSum;
    std::vector<TSegment> FSegments;
    std::set<TDateTime> FReadingDays;
};

// Whether a period of the sensor's tariff covers at least one day of from..to.
bool TariffCovers(const TTariffs& tariffs, int sensor, TDateTime from, TDateTime to);

// The readings table: the month's cost (every reading of the month plus the Grundpreis of
// the days with readings), and the cost of record a's day (the records of its day total plus
// that day's Grundpreis).
TCostSum MonthCost(const TTariffs& tariffs, int sensor, const TDataArray& data, int mlen);
TCostSum DayCost(const TTariffs& tariffs, int sensor, const TDataArray& data, int mlen, int a);
// "Zeitverlauf": the Arbeitspreis of the readings its sum counts (From <= Zeit <= To, finite,
// with an interval); data holds the month's mlen records, then the following month's.
TCostSum RangeCost(const TTariffs& tariffs, int sensor, const TDataArray& data, int mlen,
                   TDateTime from, TDateTime to);

// Rounded to cents, half away from zero (a value that is a half cent up to the error of its
// sum counts as one).
double RoundCents(double value);
// "12,34 €" with the locale's separator.
QString EuroText(double value, const TFormatSettings& fs);
// The energy cost, or with the Grundpreis the total, as text; "–" when a day is not priced.
QString CostText(const TCostSum& sum, bool withBase, const TFormatSettings& fs);
