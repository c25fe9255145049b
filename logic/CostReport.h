#pragma once
// The cost section of the reports: a row per tariff period (days, rate, consumption, price,
// amount), then the Grundpreis and the total, as texts for the page.
#include "logic/Costs.h"

#include <QFont>
#include <QString>
#include <QStringList>
#include <array>
#include <vector>

class QPainter;

struct TCostReportRow {
    QString Period, Rate, Consumption, Price, Amount;
    bool Total = false; // the Grundpreis and total rows, set apart on the page
};

// Captions of the five columns.
QStringList CostReportCaptions();
std::vector<TCostReportRow> CostReportRows(const TCostSum& sum, const TFormatSettings& fs);
// The days without a tariff, or empty when every day is priced.
QString CostReportNote(const TCostSum& sum);
// The lines beneath the table: that note, if any, and how the Grundpreis is owed.
QStringList CostReportNotes(const TCostSum& sum);

// Draws the table from y on in the columns edges[0..5] (Zeitraum and Tarif left-aligned, the
// others right-aligned, gap before each column's right edge, rows rowPad apart), the Grundpreis and
// total rows set apart in bold; returns the y below it.
int PaintCostRows(QPainter& p, const TCostSum& sum, int y, const std::array<int, 6>& edges, int gap,
                  int rowPad, const QFont& font, const QFont& bold);
