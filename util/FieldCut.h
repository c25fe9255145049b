#pragma once
// Cutting a text line into fields, on views of the line, for bytes (char) as well as for decoded
// text (char16_t): the one implementation behind the text import and the QString field readers
// of NumberUtils.
#include <string>
#include <string_view>
#include <type_traits>

namespace fieldscan {

template <class Ch> using TView = std::basic_string_view<Ch>;

template <class Ch> constexpr unsigned Code(Ch c) {
    return static_cast<std::make_unsigned_t<Ch>>(c);
}

// Drops characters up to the space character (tabs and other control characters too).
template <class Ch> void TrimLeft(TView<Ch>& s) {
    size_t i = 0;
    while (i < s.size() && Code(s[i]) <= 32) ++i;
    s.remove_prefix(i);
}
template <class Ch> void TrimRight(TView<Ch>& s) {
    size_t n = s.size();
    while (n > 0 && Code(s[n - 1]) <= 32) --n;
    s = s.substr(0, n);
}
template <class Ch> void Trim(TView<Ch>& s) {
    TrimLeft(s);
    TrimRight(s);
}

// Takes the text before the first delim off the front of s (all of s when there is none);
// s loses that text and the delim.
template <class Ch> TView<Ch> CutAt(TView<Ch>& s, Ch delim) {
    const size_t p = s.find(delim);
    if (p == TView<Ch>::npos) {
        TView<Ch> f = s;
        s = TView<Ch>();
        return f;
    }
    TView<Ch> f = s.substr(0, p);
    s.remove_prefix(p + 1);
    return f;
}

// The next field without quoting: two delimiters in a row give an empty field.
template <class Ch> TView<Ch> NextField(TView<Ch>& s, Ch delim) {
    if (s.empty()) return TView<Ch>();
    return CutAt(s, delim);
}

// The next field with a quote character. Leading characters up to the space character are
// dropped first, so with tab or space as delimiter delimiters in a row count as one. A field
// whose quotes hold doubled quote characters is unquoted into scratch.
template <class Ch>
TView<Ch> NextQuotedField(TView<Ch>& s, Ch delim, Ch quote, std::basic_string<Ch>& scratch) {
    TrimLeft(s);
    if (s.empty()) return TView<Ch>();
    if (s[0] != quote) return CutAt(s, delim);
    size_t i = 1;
    bool inside = true;
    for (; i < s.size(); ++i) {
        if (s[i] == quote)
            inside = !inside;
        else if (s[i] == delim && !inside)
            break;
    }
    TView<Ch> f = s.substr(0, i);
    s.remove_prefix(i < s.size() ? i + 1 : s.size());
    if (f.size() <= 2) return TView<Ch>();
    TrimRight(f);
    // Unquote: up to the matching closing quote, doubled quotes reduced to one.
    bool doubled = false;
    for (size_t k = 1; k < f.size(); ++k) {
        if (f[k] != quote) {
            if (doubled) scratch.push_back(f[k]);
            continue;
        }
        if (k + 1 < f.size() && f[k + 1] == quote) {
            if (!doubled) {
                scratch.assign(f.substr(1, k - 1));
                doubled = true;
            }
            scratch.push_back(quote);
            ++k;
            continue;
        }
        return doubled ? TView<Ch>(scratch) : f.substr(1, k - 1);
    }
    return f; // no closing quote: the field as it stands, quote included
}

} // namespace fieldscan
