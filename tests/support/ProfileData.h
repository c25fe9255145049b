#pragma once
// Month files of quarter-hour readings with a known power per quarter hour of the wall clock,
// for the day profile and the heat map: a base load of 0.5 kW (0.25 kW from 03:00 to 04:00),
// 2 kW more every working day from 07:00 to 07:15 and 1.5 kW more on Sundays from 12:00 to
// 13:00; no readings on 13 March 2024 from 06:00 to 09:00 and on 20 March 2024. The readings
// are stamped with the end of their quarter hour in the local time of Europe/Berlin, worked
// out here from the zone itself: the day the clocks go forward has 92 readings, the day they
// go back 100. Beside the files, what each cell must come to, from the readings written.
#include "store/Records.h"

#include <QString>
#include <functional>
#include <map>
#include <utility>

namespace testdata {

class TProfileData {
public:
    explicit TProfileData(int sensor = 1) : Sensor(sensor) {}
    // The fixture's power in quarter hour q (0 = 00:00..00:15) of day; false in its gap.
    static bool Power(TDateTime day, int q, double& kw);
    // Writes the month files of year for the months first..last (the files' times a minute
    // back) and notes their readings.
    void Write(const QString& folder, int year, int first, int last);

    // The readings written that cover the quarter hour q of day: their power added up.
    struct TCell {
        double Sum = 0;
        int Count = 0;
    };
    TCell Cell(TDateTime day, int q) const;
    // The mean of the cells of the days from up to (not including) to for which take(day)
    // holds; NaN without any reading.
    double Mean(TDateTime from, TDateTime to, int q,
                const std::function<bool(TDateTime)>& take) const;
    // The readings of a month file written.
    const TZArray& Month(int year, int month) const;

    int Sensor;

private:
    std::map<std::pair<int, int>, TZArray> FMonths;
    std::map<std::pair<int, int>, TCell> FCells; // by day number and quarter hour
};

} // namespace testdata
