#pragma once
// Readings as an Excel workbook (XLSX): numbers as numbers and times as date-time cells, so
// that a spreadsheet takes them without an import wizard.
#include "platform/Result.h"
#include "store/Records.h"

#include <QByteArray>
#include <QString>
#include <optional>
#include <vector>

struct TXlsxDay {
    TDateTime Day = 0; // midnight
    double Total = 0;
    std::optional<double> Cost; // when tariffs price that day
};

struct TXlsxMonth {
    TDateTime Month = 0; // the first of the month
    int Records = 0;
    double Total = 0;
    std::optional<double> Previous; // the same month of the year before, where it has readings
};

struct TXlsxWorkbook {
    int Sensor = 1;
    TDateTime From = 0, To = 0; // the span, To exclusive
    std::vector<TZData> Readings;
    std::vector<TXlsxDay> Days;
    bool WithCosts = false;
    std::vector<TXlsxMonth> Months; // a sheet "Monate" when it holds more than one month
};

// The sheets "Messwerte" (time, sensor, interval, consumption, second value; the header row
// frozen and filtered), "Tage" (the day totals, with their costs when WithCosts) and, for more
// than one month, "Monate"; the workbook's title and subject name the sensor and the span.
// The bytes of the file, or why it could not be made.
TResult<QByteArray> BuildXlsx(const TXlsxWorkbook& book);
