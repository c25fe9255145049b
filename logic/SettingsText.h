#pragma once
// Text forms of the settings file's values that need more than a plain number.
#include "platform/DateTime.h"
#include "platform/FormatSettings.h"
#include "store/DatColumns.h"

#include <QString>

// "1,2,3,4,": each column number followed by a comma.
QString ColumnsText(const TDatColOrder& Cols);
// Field by field at the commas; field i is i+1 when missing, empty or not a whole number.
TDatColOrder ReadColumns(const QString& Text);

// A full scale: fixed-point, 5 significant digits, exactly 1 decimal ("1,0").
QString RangeText(double Value, const TFormatSettings& fs = FormatSettings());

// The locale's short date and long time form, as DateTimeToStr writes it; false when the text
// does not match that form or names no valid date and time.
bool TryReadDateTime(const QString& Text, TDateTime& Value,
                     const TFormatSettings& fs = FormatSettings());

// A settings file may have been written under another locale: a float is read with fs's decimal
// separator and then with the other of "." and ","; a date-time in fs's form, then in the German
// form, the ISO form ("2024-03-05 10:17:00", also with "T") and the form of the C locale
// ("5 Mar 2024 10:17:00"). False, and Value unchanged, when none fits.
bool ReadSettingFloat(const QString& Text, double& Value, const TFormatSettings& fs);
bool ReadSettingDateTime(const QString& Text, TDateTime& Value, const TFormatSettings& fs);
