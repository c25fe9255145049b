// The data check's findings in their JSON form.
#include "CheckJson.h"

#include "check/core/CheckText.h"

#include <charconv>
#include <cmath>
#include <string>
#include <vector>

namespace {

// Shortest text that reads back as the same single-precision value; non-numbers as the
// names JavaScript gives them, in quotes, since JSON has no literal for them.
QByteArray FloatJson(float v) {
    // The non-numbers have to be caught before to_chars, which would write them as bare words that
    // JSON does not allow.
    if (std::isnan(v)) return QByteArrayLiteral("\"NaN\"");
    if (std::isinf(v))
        return v > 0 ? QByteArrayLiteral("\"Infinity\"") : QByteArrayLiteral("\"-Infinity\"");
    char buf[32];
    // to_chars ignores the locale, so the decimal separator is a point everywhere. It writes no
    // terminating zero; r.ptr marks the end.
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    return QByteArray(buf, int(r.ptr - buf));
}

QByteArray DoubleJson(double v) {
    // Narrowing to float keeps NaN and the sign of an infinity. Finite values stay double, since a
    // large one such as 1e300 does not fit a float.
    if (!std::isfinite(v)) return FloatJson(float(v));
    char buf[32];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    return QByteArray(buf, int(r.ptr - buf));
}

QByteArray StringJson(const QString& s) {
    QByteArray out = "\"";
    for (const char c : s.toUtf8()) {
        // Where char is signed, the bytes of a UTF-8 umlaut are negative and would pass for
        // control characters below 0x20. Unsigned, they are copied as they are.
        const auto u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (u < 0x20) {
            static const char hex[] = "0123456789abcdef";
            out += "\\u00";
            out += hex[u >> 4];
            out += hex[u & 15];
        } else {
            out += c;
        }
    }
    return out + '"';
}

// Digits of v, width of them, zeros in front.
char* Digits(char* at, int v, int width) {
    // Fills from the right: 7 in width 2 gives "07". Digits beyond the width are dropped, and the
    // result points just past the last one for the next write.
    for (int i = width - 1; i >= 0; --i) {
        at[i] = char('0' + v % 10);
        v /= 10;
    }
    return at + width;
}

const QByteArray& KindJson(TFindingKind kind) {
    // Built once on first use and then only read, so threads making JSON for different files can
    // share it. The index is the kind's number, hence the loop from 0.
    static const std::vector<QByteArray> names = [] {
        std::vector<QByteArray> n;
        for (int k = 0; k < kFindingKinds; ++k) n.push_back(StringJson(KindName(TFindingKind(k))));
        return n;
    }();
    return names[size_t(kind)];
}

// The JSON text of one file, written into a plain buffer (appending to a QByteArray piece by
// piece costs more than the numbers themselves). The date of the times is kept for the next.
class TJsonText {
public:
    std::string Out;

    void Add(const QByteArray& b) { Out.append(b.constData(), size_t(b.size())); }
    void Int(int64_t v) {
        char buf[24];
        const auto r = std::to_chars(buf, buf + sizeof buf, v);
        Out.append(buf, size_t(r.ptr - buf));
    }
    // Same text as FloatJson, but a finite value goes into Out without a temporary QByteArray.
    void Float(float v) {
        if (!std::isfinite(v)) {
            Add(FloatJson(v));
            return;
        }
        char buf[32];
        const auto r = std::to_chars(buf, buf + sizeof buf, v);
        Out.append(buf, size_t(r.ptr - buf));
    }
    void Time(TDateTime t) {
        if (!IsCalendarTime(t)) {
            Out += "null";
            return;
        }
        // As DecodeDateTime: the date from the day, the time of day from the milliseconds.
        int64_t day, ms;
        // One split serves both halves: day decides whether the kept date still holds, ms gives
        // the clock.
        SplitDateTime(t, day, ms);
        // FHaveDay is needed because FDay starts at 0, which could otherwise match a time's day
        // before FDate has been filled.
        if (!FHaveDay || day != FDay) {
            int y, mo, d;
            DecodeDate(t, y, mo, d);
            char* p = FDate;
            *p++ = '"';
            p = Digits(p, y, 4);
            *p++ = '-';
            p = Digits(p, mo, 2);
            *p++ = '-';
            p = Digits(p, d, 2);
            *p++ = 'T';
            FDay = day;
            FHaveDay = true;
        }
        char buf[12];
        char* p = buf;
        // 37815000 ms gives 10:30:15: 10 whole hours, 630 minutes of which 630 % 60 = 30, and
        // 37815 seconds of which 15 remain. Milliseconds are cut off, not rounded.
        p = Digits(p, int(ms / 3600000), 2);
        *p++ = ':';
        p = Digits(p, int(ms / 60000 % 60), 2);
        *p++ = ':';
        p = Digits(p, int(ms / 1000 % 60), 2);
        *p++ = '"';
        // The whole array is written without a length because its parts always fill it: 1 + 10 + 1
        // characters.
        Out.append(FDate, sizeof FDate);
        Out.append(buf, size_t(p - buf));
    }

private:
    char FDate[12] = {}; // '"', yyyy-mm-dd and 'T'
    int64_t FDay = 0;
    bool FHaveDay = false;
};

// The members of an object written straight into the text, each value after its key.
class TObject {
public:
    // The braces follow the object's lifetime: the closing one is written by the destructor, so
    // the object must go out of scope before anything is written after it.
    explicit TObject(TJsonText& out) : FOut(out) { FOut.Out += '{'; }
    ~TObject() { FOut.Out += '}'; }
    // Writes the comma before every key but the first and leaves the value to the caller, who must
    // add exactly one. The key is not escaped, so it has to be plain text.
    TJsonText& Key(const char* key) {
        if (FAny) FOut.Out += ',';
        FAny = true;
        FOut.Out += '"';
        FOut.Out += key;
        FOut.Out += "\":";
        return FOut;
    }
    // The value must already be JSON, with strings quoted and escaped.
    TObject& Raw(const char* key, const QByteArray& value) {
        Key(key).Add(value);
        return *this;
    }
    TObject& Int(const char* key, int64_t v) {
        Key(key).Int(v);
        return *this;
    }
    TObject& Float(const char* key, float v) {
        Key(key).Float(v);
        return *this;
    }
    TObject& Time(const char* key, TDateTime t) {
        Key(key).Time(t);
        return *this;
    }

private:
    TJsonText& FOut;
    bool FAny = false;
};

// Kind, from and to come for every finding; the switch then adds the members that have a meaning
// for that kind.
void Finding(TJsonText& out, const TFinding& f) {
    TObject o(out);
    o.Raw("kind", KindJson(f.Kind)).Time("from", f.From).Time("to", f.To);
    switch (f.Kind) {
    case fkGap:
        o.Int("missing", f.Missing).Int("interval", f.Interval);
        break;
    case fkInterval:
        o.Int("interval", f.Interval).Int("count", f.Count);
        break;
    case fkNegative:
        // Narrowed so that the shortest float text is written: a reading of 0.1 held in single
        // precision prints as 0.1, not as 0.10000000149011612.
        o.Float("value", float(f.Value));
        break;
    case fkNonfinite:
        o.Raw("field", f.Field == vfConsumption ? QByteArrayLiteral("\"consumption\"")
                                                : QByteArrayLiteral("\"second\""))
            .Float("value", float(f.Value));
        break;
    case fkSpike:
        // For a spike, Previous holds the limit, not an earlier reading; it is written in double
        // precision.
        o.Float("value", float(f.Value)).Raw("limit", DoubleJson(f.Previous));
        break;
    case fkMeter:
        o.Float("value", float(f.Value)).Float("previous", float(f.Previous));
        break;
    case fkDst:
        o.Int("shift", f.ShiftMinutes);
        break;
    case fkFormat:
    case fkTail:
        o.Int("bytes", f.Bytes);
        break;
    case fkDuplicate:
    case fkDisorder:
    case fkOutside:
        break;
    }
    // Record counts from 0 and the JSON from 1; a negative Record means that no single record is
    // named, and the member is left out.
    if (f.Record >= 0) o.Int("record", f.Record + 1);
}

void File(TJsonText& out, const TFileCheck& file) {
    const TMonthCheck& m = file.Check;
    // About a hundred bytes per finding: grown once, not step by step.
    out.Out.reserve(out.Out.size() + 256 + m.Findings.size() * 112);
    TObject o(out);
    o.Int("sensor", m.Sensor)
        .Raw("month", StringJson(QStringLiteral("%1-%2")
                                     .arg(m.Year, 4, 10, QLatin1Char('0'))
                                     .arg(m.Month, 2, 10, QLatin1Char('0'))))
        .Raw("file", StringJson(file.File.Name()));
    // Present only when reading failed; records, coverage and findings follow in either case.
    if (!file.Error.isEmpty()) o.Raw("error", StringJson(file.Error));
    o.Int("records", m.Records)
        .Int("expected", m.Expected)
        .Raw("coverage", QByteArray::number(m.Coverage, 'f', 1));
    // Key returns the shared text, so the list is written in place while the file's object is
    // still open. Each finding closes its own object before the next comma.
    TJsonText& findings = o.Key("findings");
    findings.Out += '[';
    for (size_t i = 0; i < m.Findings.size(); ++i) {
        if (i) findings.Out += ',';
        Finding(findings, m.Findings[i]);
    }
    findings.Out += ']';
}

} // namespace

QByteArray FileCheckJson(const TFileCheck& file) {
    // A fresh text for each file, so the date cache is not shared between threads.
    TJsonText out;
    File(out, file);
    return QByteArray(out.Out.data(), qsizetype(out.Out.size()));
}

QString IsoLocalTime(TDateTime t) {
    // Unlike TJsonText::Time, which writes null here, and without the quotes.
    if (!IsCalendarTime(t)) return QString();
    int y, mo, d, h, mi, s, ms;
    DecodeDateTime(t, y, mo, d, h, mi, s, ms);
    return QStringLiteral("%1-%2-%3T%4:%5:%6")
        .arg(y, 4, 10, QLatin1Char('0'))
        .arg(mo, 2, 10, QLatin1Char('0'))
        .arg(d, 2, 10, QLatin1Char('0'))
        .arg(h, 2, 10, QLatin1Char('0'))
        .arg(mi, 2, 10, QLatin1Char('0'))
        .arg(s, 2, 10, QLatin1Char('0'));
}

QByteArray CheckJson(const std::vector<TFileCheck>& files) {
    // With no files the list stays empty: {"files":[]}.
    QByteArray out = "{\"files\":[";
    for (size_t i = 0; i < files.size(); ++i) {
        if (i) out += ',';
        out += FileCheckJson(files[i]);
    }
    return out + "]}\n";
}
