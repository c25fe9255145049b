#pragma once
// Integer texts in the radixes of the numeric edit fields, and the small text helpers they use.
#include <QString>
#include <cstdint>

// Upper-case digits of the low 32 bits (unsigned), zero padded to at least Digits, then
// grouped from the right with blanks every Group digits (Group 0: no grouping).
QString HexText(std::int64_t Value, int Digits, int Group);
QString OctText(std::int64_t Value, int Digits, int Group);
QString BinText(std::int64_t Value, int Digits, int Group);
// Decimal text, zero padded (ZeroFill) or blank padded to Width, then grouped.
QString DecText(int Width, int Group, bool ZeroFill, std::int64_t Value);

// A leading "-" negates; a "$", "%" or "!" in front and blanks anywhere are allowed.
bool TryHexToInt64(const QString& S, std::int64_t& Value);
bool TryOctToInt64(const QString& S, std::int64_t& Value);
bool TryBinToInt64(const QString& S, std::int64_t& Value);
// As above; raise EConvertError "%s ist kein gültiger Hexwert" (Oktalwert, Binärwert).
std::int64_t HexToInt64(const QString& S);
std::int64_t OctToInt64(const QString& S);
std::int64_t BinToInt64(const QString& S);

QString RemoveBlanks(const QString& S);
QString FillLeft(const QString& S, QChar C, int Length);
// Puts Separator between groups of three digits of the integer and fraction parts of a
// number text; a sign, an exponent or a prefix letter stay as they are. Separator 0: none.
QString GroupThousands(const QString& S, QChar Separator);
// Cuts the part before the first Delimiter (or all of S) and the delimiter off S.
QString CutPart(QString& S, QChar Delimiter);
