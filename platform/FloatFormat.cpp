// The original platform's float texts: general, exponent, fixed and number forms.
#include "FloatFormat.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>

namespace {

// value = 0.d1 d2 d3 ... times 10^exponent; no trailing zeros in digits; zero has no digits.
struct TFloatRec {
    bool negative = false;
    int exponent = 0;
    std::string digits;
};

constexpr int kMaxDigits = 18;
constexpr int kNoLimit = 9999;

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
    std::string digits;
    const char* p = buf;
    for (; *p && *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9') digits += *p;
    int exponent = std::atoi(p + 1) + 1;
    const int keep = std::min(precision, exponent + std::min(decimals, kNoLimit));
    if (keep < 0) return r;
    if (keep < static_cast<int>(digits.size())) {
        const bool up = digits[keep] >= '5';
        digits.resize(keep);
        if (up) {
            int i = keep - 1;
            while (i >= 0 && digits[i] == '9') digits[i--] = '0';
            if (i >= 0) {
                ++digits[i];
            } else {
                digits.insert(digits.begin(), '1');
                ++exponent;
            }
        }
    }
    while (!digits.empty() && digits.back() == '0') digits.pop_back();
    if (digits.empty()) return r;
    r.negative = value < 0;
    r.exponent = exponent;
    r.digits = digits;
    return r;
}

QString Digit(const std::string& d, int i) {
    return QString(QLatin1Char(i >= 0 && i < static_cast<int>(d.size()) ? d[i] : '0'));
}

QString Digits(const std::string& d, int from, int count) {
    QString s(std::max(count, 0), QLatin1Char('0'));
    for (int i = 0; i < count; ++i)
        if (from + i >= 0 && from + i < static_cast<int>(d.size()))
            s[i] = QLatin1Char(d[size_t(from + i)]);
    return s;
}

QString ExponentText(int exp, int minDigits, bool plusSign) {
    QString s = exp < 0 ? QStringLiteral("-") : (plusSign ? QStringLiteral("+") : QString());
    return QLatin1Char('E') + s +
           QStringLiteral("%1").arg(std::abs(exp), std::clamp(minDigits, 0, 4), 10,
                                    QLatin1Char('0'));
}

QString Sign(const TFloatRec& r) {
    return r.negative ? QStringLiteral("-") : QString();
}

QString General(const TFloatRec& r, int precision, int expDigits, QChar sep) {
    if (r.digits.empty()) return QStringLiteral("0");
    const int n = static_cast<int>(r.digits.size());
    if (r.exponent > precision || r.exponent < -3) {
        QString s = Sign(r) + Digit(r.digits, 0);
        if (n > 1) s += sep + Digits(r.digits, 1, n - 1);
        return s + ExponentText(r.exponent - 1, expDigits, false);
    }
    if (r.exponent <= 0)
        return Sign(r) + QLatin1Char('0') + sep + QString(-r.exponent, QLatin1Char('0')) +
               Digits(r.digits, 0, n);
    QString s = Sign(r) + Digits(r.digits, 0, r.exponent);
    if (n > r.exponent) s += sep + Digits(r.digits, r.exponent, n - r.exponent);
    return s;
}

QString Exponent(const TFloatRec& r, int precision, int expDigits, QChar sep) {
    QString s = Sign(r) + Digit(r.digits, 0);
    if (precision > 1) s += sep + Digits(r.digits, 1, precision - 1);
    return s + ExponentText(r.digits.empty() ? 0 : r.exponent - 1, expDigits, true);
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
    QString intPart = r.exponent <= 0 ? QStringLiteral("0") : Digits(r.digits, 0, r.exponent);
    if (group) intPart = Grouped(intPart, thousands);
    QString s = Sign(r) + intPart;
    if (decimals > 0) s += sep + Digits(r.digits, r.exponent, decimals);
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
