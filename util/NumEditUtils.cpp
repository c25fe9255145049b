// Integer texts in the radixes of the numeric edit fields, and their text helpers.
#include "NumEditUtils.h"

#include "platform/Convert.h"
#include "platform/Exceptions.h"
#include "platform/FormatSettings.h"
#include "util/NumberUtils.h"

namespace {

QString RadixText(std::int64_t Value, int Base, int Digits, int Group) {
    // Narrowing makes negative values readable as two's complement: -1 gives "FFFFFFFF" in
    // hexadecimal.
    const auto v = static_cast<quint32>(Value);
    QString s = QString::number(v, Base).toUpper();
    // Padding comes before grouping so that the added zeros are grouped too: 31 with 8 digits in
    // groups of 4 is "0000 001F".
    return InsertBlanks(FillLeft(s, QLatin1Char('0'), Digits), Group);
}

// Sign, optional prefix, blanks, then digits of the base; the value wraps in 64 bits.
bool TryRadixToInt64(const QString& S, QChar Prefix, int Base, std::int64_t& Value) {
    if (S.isEmpty()) return false;
    QString t = S;
    // The sign is looked for before the prefix and before blanks are removed: octal "-%17" is -15,
    // but "%-17" and " -17" fail at the minus in the digit loop. Value is left unchanged on
    // failure.
    const bool neg = t.startsWith(QLatin1Char('-'));
    if (neg) t.remove(0, 1);
    if (t.startsWith(Prefix)) t.remove(0, 1);
    t = RemoveBlanks(t);
    quint64 v = 0;
    for (QChar c : t) {
        const int d = c.unicode() - '0';
        if (d < 0 || d >= Base) return false;
        v = v * quint64(Base) + quint64(d);
    }
    // Negating the unsigned value is defined for every bit pattern, and so is the wrapping in the
    // loop; 64 binary ones give -1.
    Value = static_cast<std::int64_t>(neg ? 0 - v : v);
    return true;
}

std::int64_t OrRaise(bool ok, std::int64_t v, const QString& S, const char* form) {
    if (!ok) throw EConvertError(QString::fromUtf8(form).arg(S));
    return v;
}

} // namespace

QString HexText(std::int64_t Value, int Digits, int Group) {
    return RadixText(Value, 16, Digits, Group);
}
QString OctText(std::int64_t Value, int Digits, int Group) {
    return RadixText(Value, 8, Digits, Group);
}
QString BinText(std::int64_t Value, int Digits, int Group) {
    return RadixText(Value, 2, Digits, Group);
}

QString DecText(int Width, int Group, bool ZeroFill, std::int64_t Value) {
    return InsertBlanks(ZeroFill ? IntToStrZero(Width, Value) : IntToStrWidth(Width, Value), Group);
}

bool TryHexToInt64(const QString& S, std::int64_t& Value) {
    if (S.isEmpty()) return false;
    QString t = S;
    const bool neg = t.startsWith(QLatin1Char('-'));
    if (neg) t.remove(0, 1);
    // "1F" and "$1F" both reach the conversion as "$1F". The sign has to be off by now, or the "$"
    // would land in front of it.
    if (!t.startsWith(QLatin1Char('$'))) t.prepend(QLatin1Char('$'));
    std::int64_t v = 0;
    if (!TryStrToInt64(RemoveBlanks(t), v)) return false;
    Value = neg ? static_cast<std::int64_t>(0 - static_cast<quint64>(v)) : v;
    return true;
}
bool TryOctToInt64(const QString& S, std::int64_t& Value) {
    return TryRadixToInt64(S, QLatin1Char('%'), 8, Value);
}
bool TryBinToInt64(const QString& S, std::int64_t& Value) {
    return TryRadixToInt64(S, QLatin1Char('!'), 2, Value);
}

std::int64_t HexToInt64(const QString& S) {
    std::int64_t v = 0;
    return OrRaise(TryHexToInt64(S, v), v, S, "%1 ist kein gültiger Hexwert");
}
std::int64_t OctToInt64(const QString& S) {
    std::int64_t v = 0;
    return OrRaise(TryOctToInt64(S, v), v, S, "%1 ist kein gültiger Oktalwert");
}
std::int64_t BinToInt64(const QString& S) {
    std::int64_t v = 0;
    return OrRaise(TryBinToInt64(S, v), v, S, "%1 ist kein gültiger Binärwert");
}

QString RemoveBlanks(const QString& S) {
    QString r = S;
    r.remove(QLatin1Char(' '));
    return r;
}

QString FillLeft(const QString& S, QChar C, int Length) {
    // A text already long enough is returned whole, never cut.
    return S.size() >= Length ? S : QString(Length - S.size(), C) + S;
}

QString GroupThousands(const QString& S, QChar Separator) {
    QString t = S.trimmed();
    if (t.isEmpty() || Separator.unicode() == 0) return t;
    // The sign is set aside so that it does not count as a digit; otherwise "-123" would get a
    // separator right after the minus.
    const bool neg = t.startsWith(QLatin1Char('-'));
    if (neg) t.remove(0, 1);
    const QChar dec = FormatSettings().DecimalSeparator;
    qsizetype intEnd = t.indexOf(dec);
    // Without a decimal separator the integer part ends at the first non-digit: "1234E5" is
    // grouped as "1.234E5" with separator ".", and a text starting with a prefix letter comes back
    // ungrouped.
    if (intEnd < 0) {
        intEnd = 0;
        while (intEnd < t.size() && t[intEnd].isDigit()) ++intEnd;
    }
    QString r;
    for (qsizetype i = 0; i < intEnd; ++i) {
        // Integer digits are grouped by their distance from the end, fraction digits below by
        // their distance from the decimal separator: with "," as decimal separator and "." between
        // groups, "1234567,12345" becomes "1.234.567,123.45".
        if (i > 0 && (intEnd - i) % 3 == 0) r += Separator;
        r += t[i];
    }
    qsizetype i = intEnd;
    if (i < t.size() && t[i] == dec) {
        r += dec;
        ++i;
        for (qsizetype n = 0; i < t.size() && t[i].isDigit(); ++i, ++n) {
            if (n > 0 && n % 3 == 0) r += Separator;
            r += t[i];
        }
    }
    r += t.mid(i);
    return neg ? QLatin1Char('-') + r : r;
}

QString CutPart(QString& S, QChar Delimiter) {
    const qsizetype p = S.indexOf(Delimiter);
    // The part is taken before S is overwritten. "a;" and "a" both return "a" and leave S empty,
    // so the caller cannot tell a trailing delimiter from none.
    QString part = p < 0 ? S : S.left(p);
    S = p < 0 ? QString() : S.mid(p + 1);
    return part;
}
