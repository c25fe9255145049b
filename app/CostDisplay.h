#pragma once
// The costs on the pages: beside the sum of "Zeitverlauf", and beside the day and month totals
// of "Messwerte-Tabelle". Shown only for a sensor that has a tariff at all.
#include "logic/Costs.h"

#include <QObject>

class QLabel;
class QLineEdit;
class TChartPanel;
class TTablePage;

class TCostDisplay : public QObject {
    Q_OBJECT
public:
    // Places its fields into the two pages' panels.
    TCostDisplay(TChartPanel& chart, TTablePage& table, QObject* parent = nullptr);

    // hasTariff: the sensor has periods at all; without, the fields are hidden.
    void ShowRange(const TCostSum& sum, bool hasTariff);
    void ShowMonth(const TCostSum& sum, bool hasTariff);
    void ShowDay(const TCostSum& sum, bool hasTariff);

    QLabel* lblRangeCost = nullptr; // "Kosten: 12,34 €", for gas "= 640,2 kWh" after it
    QLabel *lblDayCost = nullptr, *lblMonthCost = nullptr, *lblMonthKwh = nullptr;
    QLineEdit *edtDayCost = nullptr, *edtMonthCost = nullptr, *edtMonthKwh = nullptr;
};

// "640,2 kWh" for gas when known; "–" when a day is not priced.
QString KwhText(const TCostSum& sum, const TFormatSettings& fs);
