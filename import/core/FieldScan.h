#pragma once
// Reading the values of a reading from the fields of a text line (cut by util/FieldCut.h).
// Everything works on views of the line, for bytes (char) as well as for decoded text
// (char16_t), so that a large file is parsed without allocating per field.
#include "platform/DateTime.h"
#include "util/FieldCut.h"

#include <cfloat>
#include <charconv>
#include <cstdint>
#include <string>

namespace fieldscan {

// Strict whole number: optional sign, "$", "x" or "0x" for hexadecimal, 32 bits.
template <class Ch> bool StrToIntView(TView<Ch> t, int32_t& v) {
    size_t i = 0;
    bool neg = false;
    if (i < t.size() && (t[i] == Ch('+') || t[i] == Ch('-'))) neg = t[i++] == Ch('-');
    bool hex = false;
    if (i < t.size() && t[i] == Ch('$')) {
        hex = true;
        ++i;
    } else if (i + 1 < t.size() && t[i] == Ch('0') &&
               (t[i + 1] == Ch('x') || t[i + 1] == Ch('X'))) {
        hex = true;
        i += 2;
    } else if (i < t.size() && (t[i] == Ch('x') || t[i] == Ch('X'))) {
        hex = true; // as the platform's integer conversion has it
        ++i;
    }
    if (i >= t.size()) return false;
    uint64_t acc = 0;
    for (; i < t.size(); ++i) {
        const unsigned c = Code(t[i]);
        unsigned d;
        if (c >= '0' && c <= '9')
            d = c - '0';
        else if (hex && c >= 'a' && c <= 'f')
            d = c - 'a' + 10;
        else if (hex && c >= 'A' && c <= 'F')
            d = c - 'A' + 10;
        else
            return false;
        acc = acc * (hex ? 16 : 10) + d;
        if (acc > 0xFFFFFFFFull) return false;
    }
    if (hex) { // hexadecimal texts give the 32-bit pattern
        const auto u = static_cast<uint32_t>(acc);
        v = static_cast<int32_t>(neg ? 0u - u : u);
        return true;
    }
    if (acc > (neg ? 0x80000000ull : 0x7FFFFFFFull)) return false;
    v = neg ? static_cast<int32_t>(0 - static_cast<int64_t>(acc)) : static_cast<int32_t>(acc);
    return true;
}

// Strict decimal number with "." as decimal point: optional sign and exponent, nothing else.
template <class Ch> bool StrToFloatView(TView<Ch> t, double& x) {
    if (t.empty() || t.size() >= 128) return false;
    // Up to 15 digits without exponent: the digits as a whole number and a power of ten are
    // both exact doubles, so their quotient is the correctly rounded value, as from_chars
    // gives it.
    {
        static constexpr double Pow10[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                           1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
        size_t i = t[0] == Ch('+') || t[0] == Ch('-') ? 1 : 0;
        uint64_t mant = 0; // wraps beyond 19 digits, but is used only up to 15
        size_t digits = 0, frac = 0;
        for (; i < t.size() && Code(t[i]) >= '0' && Code(t[i]) <= '9'; ++i, ++digits)
            mant = mant * 10 + (Code(t[i]) - '0');
        if (i < t.size() && t[i] == Ch('.'))
            for (++i; i < t.size() && Code(t[i]) >= '0' && Code(t[i]) <= '9'; ++i, ++digits, ++frac)
                mant = mant * 10 + (Code(t[i]) - '0');
        if (digits == 0) return false;
        if (i == t.size() && digits <= 15) {
            const double v = double(mant) / Pow10[frac];
            x = t[0] == Ch('-') ? -v : v;
            return true;
        }
    }
    char buf[128];
    size_t i = 0, n = 0;
    if (t[0] == Ch('+') || t[0] == Ch('-')) {
        if (t[0] == Ch('-')) buf[n++] = '-';
        ++i;
    }
    size_t digits = 0;
    auto takeDigits = [&] {
        size_t k = 0;
        while (i < t.size() && Code(t[i]) >= '0' && Code(t[i]) <= '9') {
            buf[n++] = char(t[i++]);
            ++k;
        }
        return k;
    };
    digits += takeDigits();
    if (i < t.size() && t[i] == Ch('.')) {
        buf[n++] = '.';
        ++i;
        digits += takeDigits();
    }
    if (digits == 0) return false;
    if (i < t.size() && (t[i] == Ch('e') || t[i] == Ch('E'))) {
        buf[n++] = 'e';
        ++i;
        if (i < t.size() && (t[i] == Ch('+') || t[i] == Ch('-'))) buf[n++] = char(t[i++]);
        if (takeDigits() == 0) return false;
    }
    if (i != t.size()) return false;
    double d = 0;
    const auto r = std::from_chars(buf, buf + n, d);
    if (r.ec != std::errc() || r.ptr != buf + n) return false;
    x = d;
    return true;
}

// ScanWord: s trimmed, the text before the first delim read as a whole number and cut off
// together with the delim. Invalid: w = 0, false. The value is kept in 16 bits.
template <class Ch> bool ScanWord(TView<Ch>& s, Ch delim, uint16_t& w) {
    Trim(s);
    int32_t v = 0;
    const bool ok = StrToIntView(CutAt(s, delim), v);
    w = ok ? static_cast<uint16_t>(v) : 0;
    return ok;
}

// ScanFloat: every dec in s becomes ".", then as ScanWord with a decimal number in single
// precision; thousands separators are not accepted. s may end up pointing into scratch.
template <class Ch>
bool ScanFloat(TView<Ch>& s, Ch delim, Ch dec, float& x, std::basic_string<Ch>& scratch) {
    if (dec != Ch('.') && s.find(dec) != TView<Ch>::npos) {
        const bool inScratch =
            s.data() >= scratch.data() && s.data() <= scratch.data() + scratch.size();
        if (inScratch)
            scratch = std::basic_string<Ch>(s);
        else
            scratch.assign(s); // reuses the buffer: no allocation per field
        for (Ch& c : scratch)
            if (c == dec) c = Ch('.');
        s = TView<Ch>(scratch);
    }
    Trim(s);
    double d = 0;
    const bool ok = StrToFloatView(CutAt(s, delim), d) && d <= FLT_MAX && d >= -FLT_MAX;
    x = ok ? static_cast<float>(d) : 0.0f;
    return ok;
}

// ScanDateTime: date and time separated by a space; the date as year-month-day or
// day-month-year with "-", or day.month.year or year.month.day with "."; hours and minutes,
// seconds ignored. T = the time plus tmKorr hours; invalid: T = 0, false.
template <class Ch> bool ScanDateTime(TView<Ch> s, int tmKorr, TDateTime& t) {
    t = 0;
    uint16_t a = 0, b = 0, c = 0, hh = 0, mm = 0;
    TView<Ch> w = s;
    bool dash = true;
    if (!ScanWord(w, Ch('-'), a)) {
        dash = false;
        w = s;
        if (!ScanWord(w, Ch('.'), a) || !ScanWord(w, Ch('.'), b)) return false;
    } else if (!ScanWord(w, Ch('-'), b)) {
        return false;
    }
    if (!ScanWord(w, Ch(' '), c) || !ScanWord(w, Ch(':'), hh) || !ScanWord(w, Ch(':'), mm))
        return false;
    TDateTime date = 0, time = 0;
    if (!TryEncodeTime(hh, mm, 0, 0, time)) return false;
    // dash: year-month-day, else day-month-year; dot: day.month.year, else year.month.day
    const bool first = dash ? TryEncodeDate(a, b, c, date) : TryEncodeDate(c, b, a, date);
    if (!first && !(dash ? TryEncodeDate(c, b, a, date) : TryEncodeDate(a, b, c, date)))
        return false;
    t = (date >= 0 ? date + time : date - time) + tmKorr / 24.0;
    return true;
}

} // namespace fieldscan
