// The year figures' data folder of readings with known sums.
#include "YearData.h"

#include "MonthData.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <cmath>

namespace testdata {

// k runs on over the whole span, so consumption doesn't repeat from month to month. It skips
// August 2024 but counts through the May gap, where readings are dropped and the pattern moves on.
TYearData::TYearData(int sensor) : Sensor(sensor) {
    const TDateTime gapFrom = EncodeDate(2024, 5, 10), gapTo = EncodeDate(2024, 5, 20);
    int k = 0;
    for (TDateTime m = EncodeDate(2023, 1, 1); m <= EncodeDate(2025, 1, 1); m = IncMonth(m, 1)) {
        // Leaving before FMonths is touched keeps August out of the map, so HasFile is false and
        // Write makes no file for it. May keeps its entry, with 21 of its 31 days.
        if (YearOf(m) == 2024 && MonthOf(m) == 8) continue;
        TZArray& list = FMonths[{YearOf(m), MonthOf(m)}];
        const int n = DaysInMonth(m) * 96;
        for (int i = 0; i < n; ++i, ++k) {
            const TDateTime t = m + i * 15 * OneMinute;
            // The dividend is 1 to 41; sensor 1 starts with 4/64, then 11/64.
            if (t >= gapFrom && t < gapTo) continue;
            // Steps of 1/64 with a sensor-dependent pattern: exact in float and in double.
            const float e = float((k * 7 + sensor * 3) % 41 + 1) / 64.0f;
            list.push_back(Reading(t, sensor, e, 0.5f, 15));
        }
    }
}

void TYearData::Write(const QString& folder) const {
    for (const auto& [ym, list] : FMonths) {
        const QString path = WriteMonthFile(folder, Sensor, ym.first, ym.second, Rows(list));
        AgeFile(path);
    }
}

const TZArray& TYearData::Month(int year, int month) const {
    // A static list, so that the returned reference stays valid after the call.
    static const TZArray none;
    const auto it = FMonths.find({year, month});
    return it == FMonths.end() ? none : it->second;
}

bool TYearData::HasFile(int year, int month) const {
    return FMonths.count({year, month}) > 0;
}

double TYearData::MonthSum(int year, int month) const {
    double s = 0;
    for (const TZData& r : Month(year, month)) s += r.E;
    return s;
}

// day must be a whole date. sum is left untouched when the result is false.
bool TYearData::DaySum(TDateTime day, double& sum) const {
    const TZArray& list = Month(YearOf(day), MonthOf(day));
    size_t first = list.size();
    for (size_t i = 0; i < list.size(); ++i)
        if (DateOf(list[i].Zeit) == day) {
            first = i;
            break;
        }
    if (first == list.size()) return false;
    sum = 0;
    // For 1 January 2023 first is 0, so records 1 to 96 count; for 2 January records 96 to 192 do.
    size_t i = std::max<size_t>(first, 1);
    for (; i < list.size() && DateOf(list[i].Zeit) == DateOf(list[std::max<size_t>(first, 1)].Zeit);
         ++i)
        sum += list[i].E;
    // After 9 May 2024 this is the reading of 20 May 00:00. On a month's last day nothing follows.
    if (i < list.size()) sum += list[i].E; // the first reading of the next day
    return true;
}

double TYearData::DatedSum(TDateTime from, TDateTime to, int64_t* count) const {
    double s = 0;
    int64_t n = 0;
    for (const auto& [ym, list] : FMonths)
        for (const TZData& r : list)
            if (r.Zeit >= from && r.Zeit < to) s += r.E, ++n;
    if (count) *count = n;
    return s;
}

void AgeFile(const QString& path) {
    QFile f(path);
    // ReadWrite keeps the contents, and the time can only be set on an open file.
    if (f.open(QIODevice::ReadWrite))
        f.setFileTime(QDateTime::currentDateTime().addSecs(-60), QFileDevice::FileModificationTime);
}

} // namespace testdata
