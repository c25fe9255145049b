#pragma once
// The year page in €: each period's cost (the Arbeitspreis of its readings and the Grundpreis
// of its days with readings) in place of its consumption, the year before beside it.
#include "logic/Tariffs.h"
#include "logic/YearFigures.h"
#include "platform/FormatSettings.h"

#include <QStringList>

// The figures y (as ComputeYearFigures gave them) with costs; a period with days before the
// first tariff has no figure (its cost is unknown). Euro is set.
TYearFigures YearCostFigures(const TYearFigures& y, const TTariffs& tariffs,
                             const QString& dataPath);
// "Kosten 2024: 1.234,56 €", and the year before when it was read.
QStringList YearCostLines(const TYearFigures& costs, const TFormatSettings& fs = FormatSettings());
