#pragma once
// The year's figures as texts: the lines beneath the year page, the tool's table and its
// JSON form.
#include "logic/YearFigures.h"
#include "platform/FormatSettings.h"

#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <vector>

// "kWh" or "m³".
QString YearUnit(TDisplayMode mode);
// "1.234,5 kWh" (one decimal, thousands grouped).
QString YearAmountText(double value, TDisplayMode mode,
                       const TFormatSettings& fs = FormatSettings());
// "+4,6 %", "−3,0 %".
QString PercentChangeText(double percent, const TFormatSettings& fs = FormatSettings());
// "März 2024", "KW 9/2024", "1.3.2024": the period as the page names it.
QString PeriodName(const TPeriodFigure& p, TYearBy by);

// The lines beneath the page and in the report: the year, the year before, the change (over
// the same span when the year is not complete, "1.1.–15.6.").
QStringList YearTotalLines(const TYearFigures& y, const TFormatSettings& fs = FormatSettings());

// The tool's JSON form of one sensor's year.
QJsonObject YearFiguresJson(const TYearFigures& y);
// The tool's table: a line per period (and sensor), then each sensor's year lines.
QString YearSummaryTable(const std::vector<TYearFigures>& years,
                         const TFormatSettings& fs = FormatSettings());
