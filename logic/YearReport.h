#pragma once
// The year report: one PDF with the month bars of a sensor's year beside the year before, the
// year's total, the change, the highest and lowest month, and a table of the month totals with
// the change of each; the footer as the month report's.
#include "logic/Costs.h"
#include "logic/YearFigures.h"
#include "platform/Result.h"

#include <QString>

struct TYearReportInput {
    const TYearFigures* Figures = nullptr; // by month, compared with the year before
    TDateTime ReportDate = 0;
    // The year's cost when a tariff prices the sensor: a page of its own.
    const TCostSum* Cost = nullptr;
};

// The months with readings that used the most and the least; -1 without any.
struct TYearExtremes {
    int Highest = -1, Lowest = -1; // indices into the periods
};
TYearExtremes YearExtremes(const TYearFigures& y);

// Writes the report; the file is replaced only when complete.
TStatus WriteYearReport(const QString& fileName, const TYearReportInput& input);
