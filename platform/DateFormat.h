#pragma once
// Date-time texts in the original platform's pattern syntax.
//
// Specifiers (case does not matter): d, dd (day), ddd, dddd (short and long day name), ddddd,
// dddddd (short and long date form), m, mm (month, or minutes right after an hour), mmm, mmmm
// (short and long month name), yy, yyyy (year), h, hh (hour), n, nn (minutes), s, ss (seconds),
// z, zzz (milliseconds), t, tt (short and long time form), c (short date and long time form),
// am/pm, a/p, ampm (12-hour clock), "/" (date separator), ":" (time separator). Text in single
// or double quotes is copied as it stands; any other character is copied too.
#include "platform/DateTime.h"
#include "platform/FormatSettings.h"

#include <QString>

QString FormatDateTime(const QString& pattern, TDateTime dt,
                       const TFormatSettings& fs = FormatSettings());

// The locale's short date form, long time form, and both ("c").
QString DateToStr(TDateTime dt, const TFormatSettings& fs = FormatSettings());
QString TimeToStr(TDateTime dt, const TFormatSettings& fs = FormatSettings());
QString DateTimeToStr(TDateTime dt, const TFormatSettings& fs = FormatSettings());

// The short date form as a pattern for Qt's date edits ("dd.mm.yyyy" -> "dd.MM.yyyy",
// "m/d/yyyy" -> "M/d/yyyy"), so that a date edit shows dates as every other text does.
QString QtShortDatePattern(const TFormatSettings& fs = FormatSettings());
