// The cost of each period of a span, from the month files on their readings' days.
#include "logic/PeriodCosts.h"

#include "store/MonthStore.h"

#include <QFileInfo>
#include <algorithm>

TPeriodCosts::TPeriodCosts(const TTariffs& tariffs, int sensor,
                           const std::vector<TDateTime>& starts, TDateTime end)
    : FSensor(sensor), FStarts(starts), FEnd(end) {
    // FCalcs runs parallel to FStarts: the calculator at index i covers the period that begins at
    // FStarts[i].
    for (size_t i = 0; i < starts.size(); ++i)
        FCalcs.emplace_back(tariffs, sensor, starts[i],
                            i + 1 < starts.size() ? starts[i + 1] : end);
}

void TPeriodCosts::AddReadings(const TDataArray& data, int first, int end) {
    // The result is indexed from 0, so days[k] belongs to data[first + k].
    const std::vector<TDateTime> days = ReadingDays(data, first, end);
    for (size_t k = 0; k < days.size(); ++k) {
        const TDateTime day = days[k];
        // Days outside the span are skipped. This also ensures that the search below finds at
        // least one start not after the day, so the index never goes below 0.
        if (FStarts.empty() || !(day >= FStarts.front() && day < FEnd)) continue;
        // Finds the first start after the day; the period before it holds the day. With starts on
        // the 1st, 8th and 15th, the 8th gives position 2 and so period 1.
        const auto it = std::upper_bound(FStarts.begin(), FStarts.end(), day);
        FCalcs[size_t(it - FStarts.begin()) - 1].AddReading(data[size_t(first) + k].Data, day);
    }
}

void TPeriodCosts::AddMonthFiles(const QString& dataPath, QStringList* errors) {
    if (FStarts.empty()) return;
    // Starts at the first of the month, as the first period may begin in the middle of one.
    for (TDateTime m = StartOfTheMonth(FStarts.front()); m < FEnd; m = IncMonth(m, 1)) {
        const QString name = dataPath + QLatin1Char('/') + GetDataFileName(FSensor, m);
        TDataArray data;
        if (!LoadDataFile(name, data)) {
            // A file that does not exist is no error; only one that exists but fails to load is
            // reported.
            if (errors && QFileInfo::exists(name)) errors->append(name);
            continue;
        }
        AddReadings(data, 0, int(data.size()));
    }
}

std::vector<TCostSum> TPeriodCosts::Sums() {
    std::vector<TCostSum> sums;
    for (TCostCalc& c : FCalcs) {
        // The base is added once, so that a second call does not count it again.
        if (!FBased) c.AddBaseOfReadingDays();
        sums.push_back(c.Sum());
    }
    FBased = true;
    return sums;
}
