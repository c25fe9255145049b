#pragma once
// A data folder of two years and more for the year figures: January 2023 to January 2025 of
// quarter-hour readings with varied consumption, August 2024 without a file and 10 to 19 May
// 2024 without readings; and beside it the sums the figures must come to, worked out here
// from the readings themselves and not by the program's code.
#include "store/Records.h"

#include <QString>
#include <map>
#include <utility>

namespace testdata {

class TYearData {
public:
    explicit TYearData(int sensor = 1);
    // Writes the month files into folder, their times set a minute back (a file written just
    // now counts as possibly changing still).
    void Write(const QString& folder) const;

    // The month file's readings (empty for a month without file).
    const TZArray& Month(int year, int month) const;
    bool HasFile(int year, int month) const;
    // All readings of the month file added up.
    double MonthSum(int year, int month) const;
    // The readings table's day: from the first reading of the day up to and including the
    // first one of the next day in the same file, the file's first reading never counted.
    // False when no reading of the file is dated on the day.
    bool DaySum(TDateTime day, double& sum) const;
    // The readings dated on the days from up to (not including) to, over all files.
    double DatedSum(TDateTime from, TDateTime to, int64_t* count = nullptr) const;

    int Sensor;

private:
    std::map<std::pair<int, int>, TZArray> FMonths;
};

// Sets a file's modification time a minute back.
void AgeFile(const QString& path);

} // namespace testdata
