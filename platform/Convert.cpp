// Strict conversions between texts and numbers, and rounding, as the original platform has them.
#include "Convert.h"

#include "platform/Exceptions.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace {

// Turns text into integers and doubles and rounds doubles to 64-bit integers, accepting a text
// only when it is read to its end. The integer functions all end in ParseInt, which collects
// digits in an unsigned 64-bit value and checks the range before adding each one. The float
// functions end in the TryStrToFloat that copies the text into a plain ASCII form for
// std::from_chars. The Try functions report failure by their result; the others build on them and
// either throw EConvertError or return the caller's default.
int HexDigit(QChar c) {
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9') return u - '0';
    if (u >= 'a' && u <= 'f') return u - 'a' + 10;
    if (u >= 'A' && u <= 'F') return u - 'A' + 10;
    return -1;
}

// Reads an integer of `bits` bits (32 or 64).
bool ParseInt(const QString& s, int bits, int64_t& value) {
    int i = 0;
    const int n = s.size();
    while (i < n && s.at(i) == QLatin1Char(' ')) ++i;
    bool negative = false;
    if (i < n && (s.at(i) == QLatin1Char('-') || s.at(i) == QLatin1Char('+')))
        negative = s.at(i++) == QLatin1Char('-');
    bool hex = false;
    if (i < n && s.at(i) == QLatin1Char('$')) {
        hex = true;
        ++i;
    } else if (i < n && (s.at(i) == QLatin1Char('x') || s.at(i) == QLatin1Char('X'))) {
        hex = true;
        ++i;
    } else if (i + 1 < n && s.at(i) == QLatin1Char('0') &&
               (s.at(i + 1) == QLatin1Char('x') || s.at(i + 1) == QLatin1Char('X'))) {
        hex = true;
        i += 2;
    }
    // No text at all, a lone sign or a lone prefix is no number, so "-" and "$" fail here.
    if (i >= n) return false;
    uint64_t u = 0;
    if (hex) {
        const uint64_t limit = bits == 32 ? 0xFFFFFFFFull : ~0ull;
        for (; i < n; ++i) {
            const int d = HexDigit(s.at(i));
            // u may be shifted only while its top four bits are free. At 32 bits limit >> 4 is
            // 0x0FFFFFFF, so $FFFFFFFF passes and a ninth digit after it fails, while leading
            // zeros do not count.
            if (d < 0 || u > (limit >> 4)) return false;
            u = u << 4 | static_cast<uint64_t>(d);
        }
        // The top bit of the width is the sign: $80000000 is -2147483648 at 32 bits but 2147483648
        // at 64 bits.
        const int64_t v =
            bits == 32 ? static_cast<int32_t>(static_cast<uint32_t>(u)) : static_cast<int64_t>(u);
        // Negating wraps like the platform's integer arithmetic.
        value = negative ? static_cast<int64_t>(0 - static_cast<uint64_t>(v)) : v;
        // Negating -2147483648 gives 2147483648, one too many for 32 bits; the cast wraps it, so
        // -$80000000 stays -2147483648.
        if (bits == 32) value = static_cast<int32_t>(static_cast<uint32_t>(value));
        return true;
    }
    const uint64_t max = bits == 32 ? uint64_t(std::numeric_limits<int32_t>::max())
                                    : uint64_t(std::numeric_limits<int64_t>::max());
    const uint64_t limit = negative ? max + 1 : max;
    for (; i < n; ++i) {
        const char16_t c = s.at(i).unicode();
        if (c < '0' || c > '9') return false;
        const uint64_t d = c - '0';
        // Tests u * 10 + d against limit without forming the product, which could overflow at 64
        // bits. For 2147483648 the last step has u = 214748364 and d = 8: (2147483647 - 8) / 10 is
        // 214748363, so it fails. With a minus sign limit is one higher and the digit passes.
        if (u > (limit - d) / 10) return false;
        u = u * 10 + d;
    }
    value = negative ? static_cast<int64_t>(0 - u) : static_cast<int64_t>(u);
    return true;
}

// For a number text out of the double range: true when it is too small rather than too large.
bool IsUnderflow(const std::string& a) {
    const size_t e = a.find('e');
    const std::string mantissa = a.substr(0, e);
    long exp = 0;
    if (e != std::string::npos) {
        const char* p = a.c_str() + e + 1;
        const bool neg = *p == '-';
        if (*p == '-' || *p == '+') ++p;
        // exp stops at 100000, so an exponent of many digits cannot overflow.
        for (; *p; ++p) exp = std::min(exp * 10 + (*p - '0'), 100000L);
        if (neg) exp = -exp;
    }
    // Decimal magnitude of the mantissa: digits before the point from the first non-zero one,
    // or minus the zeros after the point.
    const size_t point = mantissa.find('.');
    const std::string intPart = mantissa.substr(0, point);
    const size_t firstInt = intPart.find_first_not_of("-0");
    long magnitude = 0;
    if (firstInt != std::string::npos) {
        magnitude = static_cast<long>(intPart.size() - firstInt);
    } else if (point != std::string::npos) {
        const size_t first = mantissa.find_first_not_of('0', point + 1);
        magnitude = first == std::string::npos ? 0 : -static_cast<long>(first - point - 1);
    }
    // The sign of the sum is enough, as both ends of the double range lie far from magnitude 0:
    // 1e-400 gives 1 - 400 = -399, too small, and 123e400 gives 3 + 400 = 403, too large.
    return magnitude + exp <= 0;
}

QString IntegerError(const QString& s) {
    return QStringLiteral("'%1' ist kein gültiger Integerwert").arg(s);
}

} // namespace

bool TryStrToInt(const QString& s, int& value) {
    // Needs no start value: ParseInt sets it whenever it returns true. On failure the caller's
    // value stays untouched.
    int64_t v;
    if (!ParseInt(s, 32, v)) return false;
    value = static_cast<int>(v);
    return true;
}

bool TryStrToInt64(const QString& s, int64_t& value) {
    return ParseInt(s, 64, value);
}

int StrToInt(const QString& s) {
    int v;
    if (!TryStrToInt(s, v)) throw EConvertError(IntegerError(s));
    return v;
}

int64_t StrToInt64(const QString& s) {
    int64_t v;
    if (!TryStrToInt64(s, v)) throw EConvertError(IntegerError(s));
    return v;
}

int StrToIntDef(const QString& s, int def) {
    int v;
    return TryStrToInt(s, v) ? v : def;
}

bool TryStrToFloat(const QString& s, double& value, QChar decimalSeparator) {
    // Drops any white space at both ends, tabs and line breaks too, where ParseInt skips only
    // leading blanks.
    const QString t = s.trimmed();
    std::string a;
    a.reserve(t.size());
    int i = 0;
    const int n = t.size();
    auto digitAt = [&](int k) {
        return k < n && t.at(k) >= QLatin1Char('0') && t.at(k) <= QLatin1Char('9');
    };
    if (i < n && (t.at(i) == QLatin1Char('-') || t.at(i) == QLatin1Char('+'))) {
        // A plus is left out because from_chars takes no leading plus.
        if (t.at(i) == QLatin1Char('-')) a += '-';
        ++i;
    }
    int mantissaDigits = 0;
    while (digitAt(i)) {
        a += char(t.at(i++).unicode());
        ++mantissaDigits;
    }
    if (i < n && t.at(i) == decimalSeparator) {
        // from_chars expects a point, whatever separator the caller uses.
        a += '.';
        ++i;
        while (digitAt(i)) {
            a += char(t.at(i++).unicode());
            ++mantissaDigits;
        }
    }
    // Digits on one side of the separator are enough: with a comma as separator "5," and ",5"
    // pass, a lone "," does not.
    if (mantissaDigits == 0) return false;
    if (i < n && (t.at(i) == QLatin1Char('E') || t.at(i) == QLatin1Char('e'))) {
        a += 'e';
        ++i;
        if (i < n && (t.at(i) == QLatin1Char('-') || t.at(i) == QLatin1Char('+')))
            a += char(t.at(i++).unicode());
        if (!digitAt(i)) return false;
        while (digitAt(i)) a += char(t.at(i++).unicode());
    }
    if (i != n) return false;
    double v = 0;
    const auto res = std::from_chars(a.data(), a.data() + a.size(), v);
    if (res.ec == std::errc::result_out_of_range) {
        // Too small is a valid tiny number; too large is not.
        if (!IsUnderflow(a)) return false;
        // from_chars leaves v alone on a range error, so the result is set here; -1e-400 gives a
        // plain 0 too.
        value = 0;
        return true;
    }
    if (res.ec != std::errc() || res.ptr != a.data() + a.size() || !std::isfinite(v)) return false;
    value = v;
    return true;
}

bool TryStrToFloat(const QString& s, double& value, const TFormatSettings& fs) {
    return TryStrToFloat(s, value, fs.DecimalSeparator);
}

double StrToFloat(const QString& s, const TFormatSettings& fs) {
    double v;
    if (!TryStrToFloat(s, v, fs))
        throw EConvertError(QStringLiteral("'%1' ist kein gültiger Gleitkommawert").arg(s));
    return v;
}

double StrToFloatDef(const QString& s, double def, const TFormatSettings& fs) {
    double v;
    return TryStrToFloat(s, v, fs) ? v : def;
}

int64_t Round(double value) {
    // Beyond the 64-bit range the conversion would be undefined: saturate (NaN gives 0).
    if (std::isnan(value)) return 0;
    // As a double this literal is 2^63, one above the largest int64_t, so equality must saturate
    // as well.
    if (value >= 9223372036854775807.0) return std::numeric_limits<int64_t>::max();
    if (value <= -9223372036854775808.0) return std::numeric_limits<int64_t>::min();
    // Ties go to the even neighbour only in the default floating-point rounding mode, which
    // nearbyint follows.
    return static_cast<int64_t>(std::nearbyint(value));
}
