#pragma once
// The check's findings in words: German texts for the window and the terminal table, and the
// kinds' names of the JSON form.
#include "check/core/MonthCheck.h"
#include "platform/FormatSettings.h"

#include <QString>

// "gap", "duplicate", ...: the names of the JSON form.
QString KindName(TFindingKind kind);
// "Lücke", "Doppelt", ...
QString KindText(TFindingKind kind);
// The same text, made once.
const QString& KindTextOf(TFindingKind kind);
// What was found, with values and units of the month's kind of meter.
QString DetailText(const TFinding& f, const TMonthCheck& month,
                   const TFormatSettings& fs = FormatSettings());
// Short date and long time of the locale, also at midnight; "ungültig" for a time that names
// no date.
QString FindingTimeText(TDateTime t, const TFormatSettings& fs = FormatSettings());
// "03.2024".
QString MonthText(int year, int month);
// "99,9 %".
QString CoverageText(double coverage, const TFormatSettings& fs = FormatSettings());
