#pragma once
// The cost section of the reports: a row per tariff period (days, rate, consumption, price,
// amount), then the Grundpreis and the total, as texts for the page.
#include "logic/Costs.h"

#include <QString>
#include <QStringList>
#include <vector>

struct TCostReportRow {
    QString Period, Rate, Consumption, Price, Amount;
    bool Total = false; // the Grundpreis and total rows, set apart on the page
};

// Captions of the five columns.
QStringList CostReportCaptions();
std::vector<TCostReportRow> CostReportRows(const TCostSum& sum, const TFormatSettings& fs);
// The days without a tariff, or empty when every day is priced.
QString CostReportNote(const TCostSum& sum);
