#pragma once
// Strict conversions between texts and numbers, and rounding, as the original platform has them.
#include "platform/FormatSettings.h"

#include <QString>
#include <cstdint>

// Integers: leading blanks, an optional sign, then decimal digits or hexadecimal digits after
// "$", "x" or "0x" (any case). Nothing may follow, not even a blank. Decimal values must fit
// the type; hexadecimal ones may use all its bits ("$FFFFFFFF" is -1 as a 32-bit integer).
bool TryStrToInt(const QString& s, int& value);
bool TryStrToInt64(const QString& s, int64_t& value);
// Throw EConvertError "'%s' ist kein gültiger Integerwert".
int StrToInt(const QString& s);
int64_t StrToInt64(const QString& s);
int StrToIntDef(const QString& s, int def);

// Floats: blanks around, an optional sign, digits with at most one decimal separator (at
// least one digit), an optional exponent "E" or "e" with sign and at least one digit. No
// thousands separators. A value out of range fails.
bool TryStrToFloat(const QString& s, double& value, QChar decimalSeparator);
bool TryStrToFloat(const QString& s, double& value, const TFormatSettings& fs = FormatSettings());
// Throws EConvertError "'%s' ist kein gültiger Gleitkommawert".
double StrToFloat(const QString& s, const TFormatSettings& fs = FormatSettings());
double StrToFloatDef(const QString& s, double def, const TFormatSettings& fs = FormatSettings());

// Nearest integer, a tie going to the even neighbour (2.5 -> 2, 3.5 -> 4, -2.5 -> -2);
// values beyond the 64-bit range give its ends, NaN gives 0.
int64_t Round(double value);
