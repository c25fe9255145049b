#pragma once
// The check's findings in words: German texts for the window and the terminal table, and the
// kinds' names of the JSON form.
#include "check/core/MonthCheck.h"
#include "platform/FormatSettings.h"

#include <QString>

class TCheckFormatter;

// "gap", "duplicate", ...: the names of the JSON form.
QString KindName(TFindingKind kind);
// "Lücke", "Doppelt", ...
QString KindText(TFindingKind kind);
// The same text, made once.
const QString& KindTextOf(TFindingKind kind);
// What was found, with values and units of the month's kind of meter.
QString DetailText(const TFinding& f, const TMonthCheck& month,
                   const TFormatSettings& fs = FormatSettings());
// The same with the numbers' texts of a run's formatter.
QString DetailText(const TFinding& f, const TMonthCheck& month, TCheckFormatter& format);
// A value of a finding: seven significant digits; words for what is no finite number.
QString NumberText(double v, const TFormatSettings& fs);
// Short date and long time of the locale, also at midnight; "ungültig" for a time that names
// no date.
QString FindingTimeText(TDateTime t, const TFormatSettings& fs = FormatSettings());
// "03.2024".
QString MonthText(int year, int month);
// "99,9 %".
QString CoverageText(double coverage, const TFormatSettings& fs = FormatSettings());
