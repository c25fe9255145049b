#pragma once
// The month report: one PDF with the month's consumption chart and power chart, its total,
// record count, the days of highest and lowest consumption and every day's total, the figures
// the readings table shows, and a footer naming sensor, kind of meter, month, file and date;
// with a tariff, a page of the month's cost per tariff period.
#include "logic/MonthTable.h"
#include "logic/Tariffs.h"
#include "platform/DateTime.h"
#include "platform/Result.h"
#include "store/Records.h"

#include <QString>
#include <vector>

struct TMonthReportInput {
    const TDataArray* Data = nullptr; // the month's records first, as loaded
    int MLen = 0;
    TDateTime MonStart = 0;
    int Sensor = 1;
    QString DataName; // the month file
    TDateTime ReportDate = 0;
    // With a tariff for the sensor, a page of what the month cost.
    const TTariffs* Tariffs = nullptr;
};

// The figures of the report, as the readings table computes them.
struct TMonthReportFigures {
    double Total = 0;
    int Records = 0;
    std::vector<TDayTotal> Days; // the days that have readings, in list order
    int HighestDay = -1;         // indices into Days; -1 without days
    int LowestDay = -1;
};
TMonthReportFigures MonthReportFigures(const TDataArray& data, int mlen);

// "EM01-202403.dat" -> "EM01-202403-Bericht.pdf", in the same folder.
QString MonthReportFileName(const QString& dataName);

// The power chart's top for a whole month: the largest mean power (or flow), stepped up to 1,
// 2 or 5 times a power of ten; 1 without readings.
double MonthPowerScale(const TDataArray& data, int mlen);

// Writes the report; the file is replaced only when complete.
TStatus WriteMonthReport(const QString& fileName, const TMonthReportInput& input);
