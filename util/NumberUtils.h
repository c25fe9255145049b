#pragma once
// Number texts of the program: engineering and SI-prefix forms, integer padding and the field
// readers for delimited text lines. A decimal separator of code 0 means the locale's.
#include "platform/FloatFormat.h"

#include <QChar>
#include <QString>
#include <cstdint>

// Scale index 1..10 (6 = unscaled) of a value, and the value brought to that unit.
void ScaleToPrefix(double value, double& scaled, int& index);
// Count (clamped to 2..8) significant digits of the scaled value; index receives the scale.
QString FormatSignificant(int count, QChar decSep, double value, int& index);
// Exponent 3 * (index - 6) and prefix letter of a scale index ("" for 6).
int PrefixExponent(int index);
QString PrefixLetter(int index);

// Engineering form: "1,5E3"; Digits 0 strips trailing zeros, Digits 1 rounds to an integer.
QString FloatToStrNormalized(int digits, QChar decSep, double value);
// SI-prefix form: "1,50 k" with Sep between number and letter.
QString FloatToStrPrefix(int digits, const QString& sep, QChar decSep, double value);
// Reads "2,5 k", "12", "1,5E3"; an empty text is 0. False for anything else.
bool StrToFloatPrefix(const QString& text, double& value, QChar decSep);
// ffNormalized and ffPrefix with Precision digits, the others by the platform's float forms.
QString FloatToStrNum(TNumFloatFormat format, int precision, int digits, double value);

// At least Digits digits, zero padded after the sign: (2, -5) -> "-05".
QString IntToStrZero(int digits, int64_t value);
// Right-aligned in at least Width characters, padded with blanks.
QString IntToStrWidth(int width, int64_t value);
// A blank between groups of Group characters counted from the right.
QString InsertBlanks(const QString& text, int group);

// Cuts the next field off the front of S (up to Delim, which is dropped too).
void NextField(QString& s, QChar delim, QString& f);
// As NextField, after leading control characters and blanks, with fields in Quote characters
// (a doubled Quote inside stands for one).
void NextQuotedField(QString& s, QChar delim, QChar quote, QString& f);
