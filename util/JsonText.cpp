// JSON numbers and strings written to the byte.
#include "util/JsonText.h"

#include <charconv>
#include <cmath>

namespace {

// The type parameter selects the to_chars overload: 0.1f gives "0.1", but widened to double it
// would give "0.10000000149011612". The longest result for a double has 24 characters, so the
// buffer cannot run out.
template <typename T> QByteArray Shortest(T v) {
    if (!std::isfinite(v)) return QByteArray();
    char buf[40];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    return QByteArray(buf, int(r.ptr - buf));
}

} // namespace

QByteArray JsonFloat(float v) {
    return Shortest(v);
}
QByteArray JsonDouble(double v) {
    return Shortest(v);
}

QByteArray JsonString(const QString& s) {
    static const char hex[] = "0123456789abcdef";
    QByteArray out = "\"";
    for (const char c : s.toUtf8()) {
        // Where char is signed, UTF-8 bytes from 0x80 up are negative and would be escaped as
        // control characters without this cast.
        const auto u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (u < 0x20) {
            out += "\\u00";
            out += hex[u >> 4];
            out += hex[u & 15];
        } else {
            out += c;
        }
    }
    return out + '"';
}
