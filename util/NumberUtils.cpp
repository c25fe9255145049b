// Number texts of the program: engineering and SI-prefix forms, integer padding.
#include "NumberUtils.h"

#include "platform/Convert.h"
#include "util/FieldCut.h"

#include <cmath>

namespace {

// Turns doubles and integers into texts and back, and cuts fields off delimited lines. A scale
// index links the number forms: ScaleToPrefix picks it, FormatSignificant passes it on to its
// caller, and the engineering and prefix forms append an exponent or a letter for it.
// StrToFloatPrefix goes the other way, from the letter to the index to the same power of ten. The
// field readers work on views into the caller's string and copy the field out before shortening
// that string.
constexpr int kNoScale = 6;
// Each entry a value reaches raises the index by one. Units above 1 start at 0.999 of the unit,
// the others from p up at 0.0999, so 0.5 stays 0.5 instead of becoming 500 m.
const double kThresholds[] = {9.99e-14, 9.99e-11, 9.99e-8, 9.99e-5, 0.0999,
                              999,      999000,   9.99e8,  9.99e11};
const char16_t kPrefixes[] = {u'f', u'p', u'n', u'\u00B5', u'm', u' ', u'k', u'M', u'G', u'T'};

double Pow10(int n) {
    double p = 1;
    for (int i = 0; i < std::abs(n); ++i) p *= 10;
    return p;
}

// value * 10^n with exact powers of ten (dividing for negative n keeps 1500 * 10^-3 at 1.5).
double Shift(double value, int n) {
    return n >= 0 ? value * Pow10(n) : value / Pow10(-n);
}

QChar ResolveSep(QChar decSep) {
    return decSep.isNull() ? FormatSettings().DecimalSeparator : decSep;
}

// With k digits before the separator this gives the value's first count digits as an integer. For
// fewer digits than k the rounded places are filled with zeros: 567 with count 2 and k 3 gives
// 56.7, then 57, then 570.
int64_t Significant(double a, int count, int k) {
    int64_t n = Round(Shift(a, count - k));
    if (count < k) n *= static_cast<int64_t>(Pow10(k - count));
    return n;
}

// Cuts all codes up to the blank, control characters included. A text of nothing else comes out
// empty.
QString Trimmed(const QString& s) {
    int b = 0, e = s.size();
    while (b < e && s.at(b).unicode() <= ' ') ++b;
    while (e > b && s.at(e - 1).unicode() <= ' ') --e;
    return s.mid(b, e - b);
}

} // namespace

void ScaleToPrefix(double value, double& scaled, int& index) {
    const double a = std::fabs(value);
    index = kNoScale;
    scaled = value;
    // Zero ends here too, so it stays unscaled with index 6.
    if (a < 1e-15 || a > 1e15) return;
    index = 1;
    // 1500 reaches six thresholds, so index is 7, the exponent 3 and scaled 1.5; 0.05 reaches
    // four, which gives index 5 and 50.
    for (double t : kThresholds)
        if (a >= t) ++index;
    scaled = Shift(value, -PrefixExponent(index));
}

int PrefixExponent(int index) {
    return 3 * (index - kNoScale);
}

QString PrefixLetter(int index) {
    if (index < 1 || index > 10 || index == kNoScale) return QString();
    return QString(QChar(kPrefixes[index - 1]));
}

QString FormatSignificant(int count, QChar decSep, double value, int& index) {
    const QChar sep = ResolveSep(decSep);
    double scaled;
    ScaleToPrefix(value, scaled, index);
    count = std::clamp(count, 2, 8);
    const double a = std::fabs(scaled);
    // Beyond the scaled range (above 10^15) the digits would not fit: the general form.
    if (a >= 1e9) {
        TFormatSettings fs = FormatSettings();
        fs.DecimalSeparator = sep;
        return FloatToStrF(scaled, ffGeneral, count, 0, fs);
    }
    // k is the number of digits before the separator, 0 to 3.
    int k = (a >= 0.99999) + (a >= 9.9999) + (a >= 99.999);
    int64_t n = Significant(a, count, k);
    // Just below a power of ten rounding can give one digit more or less than k expects;
    // move k so that the separator stays where the value's digits are.
    auto width = [&] { return std::max(count, k); };
    // 9.9996 with count 4 starts at k 1 and rounds to 10000, five digits; with k 2 it becomes 1000
    // and the text "10,00". The other branch takes 9.9999 with count 8 from k 2 back to k 1,
    // giving "9,9999000".
    if (k < 3 && n >= static_cast<int64_t>(Pow10(width()))) {
        ++k;
        n = Significant(a, count, k);
    } else if (k > 0 && n < static_cast<int64_t>(Pow10(width() - 1))) {
        --k;
        n = Significant(a, count, k);
    }
    // Returns before the sign is added, so a tiny negative value gives no "-0".
    if (n == 0) return QStringLiteral("0") + sep + QString(count, QLatin1Char('0'));
    QString digits = QString::number(n);
    // The padding restores zeros right after the separator: 0.0999 with count 4 has n 999, padded
    // to "0999" and shown as "0,0999".
    if (k == 0)
        digits = QStringLiteral("0") + sep + digits.rightJustified(count, QLatin1Char('0'));
    else if (k < count)
        digits.insert(k, sep);
    return scaled < 0 ? QLatin1Char('-') + digits : digits;
}

QString FloatToStrNormalized(int digits, QChar decSep, double value) {
    if (digits == 1) return QString::number(Round(value));
    int index;
    QString s;
    if (digits == 0) {
        // Resolved before the call because the stripping below must compare with the real
        // character, not with code 0. 1500 goes from "1,500" to "1,5" and ends as "1,5E3"; 2000
        // loses the separator as well and gives "2E3".
        const QChar sep = ResolveSep(decSep);
        s = FormatSignificant(4, sep, value, index);
        if (s.contains(sep)) {
            while (s.endsWith(QLatin1Char('0'))) s.chop(1);
            if (s.endsWith(sep)) s.chop(1);
        }
    } else {
        s = FormatSignificant(digits, decSep, value, index);
    }
    if (index != kNoScale) s += QLatin1Char('E') + QString::number(PrefixExponent(index));
    return s;
}

// Unlike in FloatToStrNormalized, digits 0 has no meaning of its own here: it is clamped to 2 and
// zeros stay.
QString FloatToStrPrefix(int digits, const QString& sep, QChar decSep, double value) {
    if (digits == 1) return QString::number(Round(value));
    int index;
    QString s = FormatSignificant(digits, decSep, value, index);
    if (index != kNoScale) s += sep + PrefixLetter(index);
    return s;
}

bool StrToFloatPrefix(const QString& text, double& value, QChar decSep) {
    const QChar sep = ResolveSep(decSep);
    QString t = Trimmed(text);
    if (t.isEmpty()) {
        value = 0;
        return true;
    }
    // Set before parsing, so value is 0 when the text is refused for its last character.
    value = 0;
    int index = 0;
    const QChar last = t.back();
    if (!(last >= QLatin1Char('0') && last <= QLatin1Char('9'))) {
        // Index 0 means no letter, as real indexes start at 1. Case matters: "m" divides by 1000,
        // "M" multiplies by a million.
        for (int i = 0; i < 10 && index == 0; ++i)
            if (i + 1 != kNoScale && last == QChar(kPrefixes[i])) index = i + 1;
        if (index == 0) return false;
        t.chop(1);
        while (t.endsWith(QLatin1Char(' '))) t.chop(1);
    }
    double number;
    if (!TryStrToFloat(t, number, sep)) return false;
    value = index == 0 ? number : Shift(number, PrefixExponent(index));
    return true;
}

// The first two forms ignore digits and pass a null separator, which selects the locale's.
QString FloatToStrNum(TNumFloatFormat format, int precision, int digits, double value) {
    switch (format) {
    case ffNormalized:
        return FloatToStrNormalized(precision, QChar(), value);
    case ffPrefix:
        return FloatToStrPrefix(precision, QStringLiteral(" "), QChar(), value);
    default:
        return FloatToStrF(value, format, precision, digits);
    }
}

QString IntToStrZero(int digits, int64_t value) {
    // Negating as unsigned keeps the lowest int64_t value from overflowing.
    const uint64_t magnitude = value < 0 ? 0 - static_cast<uint64_t>(value) : value;
    const QString s = QString::number(magnitude).rightJustified(digits, QLatin1Char('0'));
    return value < 0 ? QLatin1Char('-') + s : s;
}

// The sign counts towards the width, unlike in IntToStrZero: (4, -5) gives two blanks and "-5".
// Longer numbers are not cut.
QString IntToStrWidth(int width, int64_t value) {
    return QString::number(value).rightJustified(std::max(width, 0), QLatin1Char(' '));
}

QString InsertBlanks(const QString& text, int group) {
    if (group <= 0) return text;
    QString s;
    const int n = text.size();
    for (int i = 0; i < n; ++i) {
        // "1234567" with group 3 gets blanks at i 1 and 4: "1 234 567". Without i > 0, "123456"
        // would start with a blank.
        if (i > 0 && (n - i) % group == 0) s += QLatin1Char(' ');
        s += text.at(i);
    }
    return s;
}

namespace {

// Copies nothing, so the view holds only until s is changed or destroyed.
std::u16string_view ViewOf(const QString& s) {
    return {reinterpret_cast<const char16_t*>(s.utf16()), static_cast<size_t>(s.size())};
}

// The field taken off, and s cut to the rest that the view still holds (always a tail of s).
void TakeField(QString& s, std::u16string_view rest, std::u16string_view field, QString& f) {
    // Must come before the removal, which moves the characters that field may point to.
    f = QString(reinterpret_cast<const QChar*>(field.data()), static_cast<qsizetype>(field.size()));
    s.remove(0, s.size() - static_cast<qsizetype>(rest.size()));
}

} // namespace

void NextField(QString& s, QChar delim, QString& f) {
    std::u16string_view rest = ViewOf(s);
    const auto field = fieldscan::NextField(rest, char16_t(delim.unicode()));
    TakeField(s, rest, field, f);
}

void NextQuotedField(QString& s, QChar delim, QChar quote, QString& f) {
    std::u16string_view rest = ViewOf(s);
    // Has to live until TakeField has copied the field, which may be a view into it.
    std::u16string scratch;
    const auto field = fieldscan::NextQuotedField(rest, char16_t(delim.unicode()),
                                                  char16_t(quote.unicode()), scratch);
    TakeField(s, rest, field, f);
}
