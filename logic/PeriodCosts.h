#pragma once
// Costs of consecutive periods (the months, weeks or days of a year): each reading goes, on
// the day the readings table counts it to, to the period that holds that day, and each period
// owes the Grundpreis of its days with readings, so that the periods add up to the span.
#include "logic/Costs.h"

#include <QString>
#include <vector>

class TPeriodCosts {
public:
    // Periods from starts[i] up to starts[i + 1], the last up to end; starts rising.
    TPeriodCosts(const TTariffs& tariffs, int sensor, const std::vector<TDateTime>& starts,
                 TDateTime end);

    // Records of one month file, in the order they are stored.
    void AddReadings(const TDataArray& data, int first, int end);
    // Reads every month file of the sensor that the periods touch (a file that cannot be read
    // counts as a month without readings; its name goes to errors).
    void AddMonthFiles(const QString& dataPath, QStringList* errors = nullptr);
    // One sum per period, with the Grundpreis of its days with readings; readings are added
    // before.
    std::vector<TCostSum> Sums();

private:
    int FSensor;
    std::vector<TDateTime> FStarts;
    TDateTime FEnd;
    std::vector<TCostCalc> FCalcs;
    bool FBased = false;
};
