// The original platform's float texts: general, exponent, fixed and number forms.
#include "FloatFormat.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr int kMaxDigits = 18;
constexpr int kNoLimit = 9999;

// value = 0.d1 d2 d3 ... times 10^exponent; no trailing zeros in digits; zero has no digits.
// The digits are kept in place: a report formats many numbers, none should cost an allocation.
struct TFloatRec {
    bool negative = false;
    int exponent = 0;
    int count = 0;
    char digits[kMaxDigits + 2] = {};
    // Digit i, or '0' beyond the digits.
    char At(int i) const { return i >= 0 && i < count ? digits[i] : '0'; }
};

// Rounds to at most `precision` significant digits and at most `decimals` digits after the
// point, half away from zero on the 18-digit decimal form of the value.
TFloatRec FloatToDecimal(double value, int precision, int decimals) {
    TFloatRec r;
    if (value == 0) return r;
    // The digits printf's "%.17e" gives, without its locale and format parsing.
    char buf[40];
    const auto end = std::to_chars(buf, buf + sizeof buf - 1, std::fabs(value),
                                   std::chars_format::scientific, kMaxDigits - 1);
    *end.ptr = 0;
    char digits[kMaxDigits + 2];
    int n = 0;
    const char* p = buf;
    for (; *p && *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9' && n < kMaxDigits + 1) digits[n++] = *p;
    int exponent = 1;
    if (*p == 'e') { // the exponent by hand: strtol would look for a locale
        const bool minus = *++p == '-';
        if (*p == '-' || *p == '+') ++p;
        int e = 0;
        for (; *p >= '0' && *p <= '9'; ++p) e = e * 10 + (*p - '0');
        exponent += minus ? -e : e;
    }
    const int keep = std::min(precision, exponent + std::min(decimals, kNoLimit));
    if (keep < 0) return r;
    if (keep < n) {
        const bool up = digits[keep] >= '5';
        n = keep;
        if (up) {
            int i = keep - 1;
            while (i >= 0 && digits[i] == '9') digits[i--] = '0';
            if (i >= 0) {
                ++digits[i];
            } else {
                std::copy_backward(digits, digits + n, digits + n + 1);
                digits[0] = '1';
                ++n;
                ++exponent;
            }
        }
    }
    while (n > 0 && digits[n - 1] == '0') --n;
    if (n == 0) return r;
    r.negative = value < 0;
    r.exponent = exponent;
    r.count = n;
    std::copy(digits, digits + n, r.digits);
    return r;
}

// A text made of ASCII characters and the separators, written in place.
class TText {
public:
    void Add(char c) { FBuf[FLen++] = char16_t(static_cast<unsigned char>(c)); }
    void Add(QChar c) { FBuf[FLen++] = c.unicode(); }
    void Sign(const TFloatRec& r) {
        if (r.negative) Add('-');
    }
    void Digits(const TFloatRec& r, int from, int count) {
        for (int i = 0; i < count; ++i) Add(r.At(from + i));
    }
    void Zeros(int count) {
        for (int i = 0; i < count; ++i) Add('0');
    }
    void Exponent(int exp, int minDigits, bool plusSign) {
        Add('E');
        if (exp < 0)
            Add('-');
        else if (plusSign)
            Add('+');
        char digits[12];
        const auto end = std::to_chars(digits, digits + sizeof digits, std::abs(exp));
        Zeros(std::clamp(minDigits, 0, 4) - int(end.ptr - digits));
        for (const char* p = digits; p != end.ptr; ++p) Add(*p);
    }
    QString Text() const { return QString(reinterpret_cast<const QChar*>(FBuf), FLen); }

private:
    // Enough for the longest form: 18 digits, a sign, a point, "E-" and the exponent.
    char16_t FBuf[64];
    int FLen = 0;
};

QString General(const TFloatRec& r, int precision, int expDigits, QChar sep) {
    if (r.count == 0) return QStringLiteral("0");
    const int n = r.count;
    TText s;
    s.Sign(r);
    if (r.exponent > precision || r.exponent < -3) {
        s.Add(r.At(0));
        if (n > 1) {
            s.Add(sep);
            s.Digits(r, 1, n - 1);
        }
        s.Exponent(r.exponent - 1, expDigits, false);
        return s.Text();
    }
    if (r.exponent <= 0) {
        s.Add('0');
        s.Add(sep);
        s.Zeros(-r.exponent);
        s.Digits(r, 0, n);
        return s.Text();
    }
    s.Digits(r, 0, r.exponent);
    if (n > r.exponent) {
        s.Add(sep);
        s.Digits(r, r.exponent, n - r.exponent);
    }
    return s.Text();
}

QString Exponent(const TFloatRec& r, int precision, int expDigits, QChar sep) {
    TText s;
    s.Sign(r);
    s.Add(r.At(0));
    if (precision > 1) {
        s.Add(sep);
        s.Digits(r, 1, precision - 1);
    }
    s.Exponent(r.count == 0 ? 0 : r.exponent - 1, expDigits, true);
    return s.Text();
}

QString Grouped(const QString& intPart, QChar thousands) {
    QString s;
    const int n = intPart.size();
    for (int i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0) s += thousands;
        s += intPart.at(i);
    }
    return s;
}

QString Fixed(const TFloatRec& r, int decimals, QChar sep, QChar thousands, bool group) {
    QString intPart;
    if (r.exponent <= 0) {
        intPart = QStringLiteral("0");
    } else {
        intPart.reserve(r.exponent);
        for (int i = 0; i < r.exponent; ++i) intPart += QLatin1Char(r.At(i));
    }
    if (group) intPart = Grouped(intPart, thousands);
    QString s = r.negative ? QStringLiteral("-") + intPart : intPart;
    if (decimals > 0) {
        s += sep;
        for (int i = 0; i < decimals; ++i) s += QLatin1Char(r.At(r.exponent + i));
    }
    return s;
}

} // namespace
QString FloatToStrF(double value, TFloatFormat format, int precision, int digits,
                    const TFormatSettings& fs) {
    if (std::isnan(value)) return QStringLiteral("NAN");
    if (std::isinf(value)) return value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
    precision = std::clamp(precision, 1, kMaxDigits);
    const QChar sep = fs.DecimalSeparator;
    switch (format) {
    case ffExponent:
        return Exponent(FloatToDecimal(value, precision, kNoLimit), precision, digits, sep);
    case ffFixed:
    case ffNumber:
    case ffCurrency: {
        digits = std::clamp(digits, 0, kMaxDigits);
        const TFloatRec r = FloatToDecimal(value, precision, digits);
        if (r.exponent > precision) return General(r, precision, 0, sep);
        return Fixed(r, digits, sep, fs.ThousandSeparator, format != ffFixed);
    }
    default:
        return General(FloatToDecimal(value, precision, kNoLimit), precision, digits, sep);
    }
}

QString FloatToStr(double value, const TFormatSettings& fs) {
    return FloatToStrF(value, ffGeneral, 15, 0, fs);
}
