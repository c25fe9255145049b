#pragma once
// The original platform's float texts: general, exponent, fixed and number forms.
#include "platform/FormatSettings.h"

#include <QString>

// The platform's five standard float forms in its own order, followed by the number helpers'
// engineering forms. One enumeration, so that both can use the same names.
enum TNumFloatFormat {
    ffGeneral,
    ffExponent,
    ffFixed,
    ffNumber,
    ffCurrency,
    ffNormalized,
    ffPrefix
};
using TFloatFormat = TNumFloatFormat;

// ffGeneral: shortest text of at most Precision significant digits, trailing zeros removed;
//   exponent form ("1,5E-7", at least Digits exponent digits) when the value needs more than
//   Precision integer digits or is below 0.0001.
// ffExponent: "-d,dddE+dd" with Precision digits in all and at least Digits exponent digits.
// ffFixed: rounded to Precision significant digits, then exactly Digits decimals; the general
//   form when the integer part needs more than Precision digits.
// ffNumber: as ffFixed with thousands separators. ffCurrency is written as ffNumber, and the
//   two engineering forms as ffGeneral (the number helpers handle those).
// Digits are rounded half away from zero on the value's 18-digit decimal form.
QString FloatToStrF(double value, TFloatFormat format, int precision, int digits,
                    const TFormatSettings& fs = FormatSettings());
// ffGeneral with 15 digits.
QString FloatToStr(double value, const TFormatSettings& fs = FormatSettings());
