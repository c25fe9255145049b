// JSON lines and the InfluxDB line protocol of a list of readings.
#include "export/core/StreamForms.h"

#include "util/JsonText.h"

#include <cmath>
#include <cstdio>

namespace {

// Local time without a zone suffix; the milliseconds are decoded but not written.
QByteArray IsoTime(TDateTime t) {
    int y, mo, d, h, mi, s, ms;
    DecodeDateTime(t, y, mo, d, h, mi, s, ms);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d", y, mo, d, h, mi, s);
    return QByteArray(buf);
}

// JsonFloat gives an empty text for a value it cannot write; null in its place keeps the object
// valid JSON.
QByteArray NumberOrNull(float v) {
    const QByteArray n = JsonFloat(v);
    return n.isEmpty() ? QByteArrayLiteral("null") : n;
}

} // namespace

// Electricity leaves the switch for the last return, which also answers for a value outside the
// enumeration.
QString MeterKindTag(TDisplayMode dm) {
    switch (dm) {
    case dmGas:
        return QStringLiteral("Gas");
    case dmWasser:
        return QStringLiteral("Wasser");
    case dmStrom:
        break;
    }
    return QStringLiteral("Strom");
}

TStreamOutcome BuildJsonLines(const std::vector<TZData>& readings) {
    TStreamOutcome out;
    // An estimate of the line length that saves reallocations; longer lines still fit, as the
    // array grows.
    out.Bytes.reserve(qsizetype(readings.size()) * 96);
    for (const TZData& z : readings) {
        const TDateTime t = z.Zeit;
        // Tested before IsoTime takes the time apart. Each reading is counted once, so Written and
        // Skipped add up to the size of the list.
        if (!IsValidDateTime(t)) {
            ++out.Skipped;
            continue;
        }
        const float e = z.E, p = z.P;
        out.Bytes += "{\"time\":\"" + IsoTime(t) + "\",\"sensor\":" + QByteArray::number(z.Nr) +
                     ",\"interval\":" + QByteArray::number(z.Iv) +
                     ",\"consumption\":" + NumberOrNull(e) + ",\"second\":" + NumberOrNull(p) +
                     "}\n";
        ++out.Written;
    }
    return out;
}

// One object without a line end, unlike the lines of BuildJsonLines.
QByteArray RecordedReadingJson(const TZData& r, int dropped) {
    return "{\"time\":\"" + IsoTime(r.Zeit) + "\",\"sensor\":" + QByteArray::number(r.Nr) +
           ",\"interval\":" + QByteArray::number(r.Iv) + ",\"E\":" + NumberOrNull(r.E) +
           ",\"P\":" + NumberOrNull(r.P) + ",\"dropped\":" + QByteArray::number(dropped) + '}';
}

QByteArray EscapeLineProtocolTag(const QString& s) {
    QByteArray out;
    for (const char c : s.toUtf8()) {
        if (c == ',' || c == '=' || c == ' ') out += '\\';
        out += c;
    }
    return out;
}

TStreamOutcome BuildLineProtocol(const std::vector<TZData>& readings) {
    TStreamOutcome out;
    out.Bytes.reserve(qsizetype(readings.size()) * 80);
    for (const TZData& z : readings) {
        const TDateTime t = z.Zeit;
        const float e = z.E, p = z.P;
        // One non-finite value drops the whole reading here, while BuildJsonLines keeps it with
        // null.
        if (!IsValidDateTime(t) || !std::isfinite(e) || !std::isfinite(p)) {
            ++out.Skipped;
            continue;
        }
        const TDisplayMode dm = DisplayModeOf(z.Nr);
        // Milliseconds to nanoseconds: 1709251500000 becomes 1709251500000000000. In 64 bits this
        // reaches into the year 2262.
        const qint64 ns = DateTimeToQDateTime(t).toMSecsSinceEpoch() * 1000000;
        // Commas join the tags to the name and the fields to each other; the two bare spaces part
        // tags, fields and time. That is why a space inside a tag needs its backslash.
        out.Bytes += "strovia,sensor=" + QByteArray::number(z.Nr) +
                     ",kind=" + EscapeLineProtocolTag(MeterKindTag(dm)) +
                     " consumption=" + JsonFloat(e) + (dm == dmStrom ? ",power=" : ",meter=") +
                     JsonFloat(p) + ' ' + QByteArray::number(ns) + '\n';
        ++out.Written;
    }
    return out;
}
