// The data check's findings in their JSON form.
#include "CheckJson.h"

#include "check/core/CheckText.h"

#include <charconv>
#include <cmath>
#include <vector>

namespace {

// Shortest text that reads back as the same single-precision value; non-numbers as the
// names JavaScript gives them, in quotes, since JSON has no literal for them.
QByteArray FloatJson(float v) {
    if (std::isnan(v)) return QByteArrayLiteral("\"NaN\"");
    if (std::isinf(v))
        return v > 0 ? QByteArrayLiteral("\"Infinity\"") : QByteArrayLiteral("\"-Infinity\"");
    char buf[32];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    return QByteArray(buf, int(r.ptr - buf));
}

QByteArray DoubleJson(double v) {
    if (!std::isfinite(v)) return FloatJson(float(v));
    char buf[32];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    return QByteArray(buf, int(r.ptr - buf));
}

QByteArray StringJson(const QString& s) {
    QByteArray out = "\"";
    for (const char c : s.toUtf8()) {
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
    for (int i = width - 1; i >= 0; --i) {
        at[i] = char('0' + v % 10);
        v /= 10;
    }
    return at + width;
}

// As StringJson(IsoLocalTime(t)), written straight into bytes: a run has a few per finding.
QByteArray TimeJson(TDateTime t) {
    if (!IsCalendarTime(t)) return QByteArrayLiteral("null");
    int y, mo, d, h, mi, s, ms;
    DecodeDateTime(t, y, mo, d, h, mi, s, ms);
    char buf[24];
    char* p = buf;
    *p++ = '"';
    p = Digits(p, y, 4);
    *p++ = '-';
    p = Digits(p, mo, 2);
    *p++ = '-';
    p = Digits(p, d, 2);
    *p++ = 'T';
    p = Digits(p, h, 2);
    *p++ = ':';
    p = Digits(p, mi, 2);
    *p++ = ':';
    p = Digits(p, s, 2);
    *p++ = '"';
    return QByteArray(buf, int(p - buf));
}

const QByteArray& KindJson(TFindingKind kind) {
    static const std::vector<QByteArray> names = [] {
        std::vector<QByteArray> n;
        for (int k = 0; k < kFindingKinds; ++k) n.push_back(StringJson(KindName(TFindingKind(k))));
        return n;
    }();
    return names[size_t(kind)];
}

class TObject {
public:
    explicit TObject(QByteArray& out) : FOut(out) { FOut += '{'; }
    ~TObject() { FOut += '}'; }
    TObject& Raw(const char* key, const QByteArray& value) {
        if (FAny) FOut += ',';
        FAny = true;
        FOut += '"';
        FOut += key;
        FOut += "\":";
        FOut += value;
        return *this;
    }
    TObject& Int(const char* key, int64_t v) { return Raw(key, QByteArray::number(v)); }

private:
    QByteArray& FOut;
    bool FAny = false;
};

void Finding(QByteArray& out, const TFinding& f) {
    TObject o(out);
    o.Raw("kind", KindJson(f.Kind)).Raw("from", TimeJson(f.From)).Raw("to", TimeJson(f.To));
    switch (f.Kind) {
    case fkGap:
        o.Int("missing", f.Missing).Int("interval", f.Interval);
        break;
    case fkInterval:
        o.Int("interval", f.Interval).Int("count", f.Count);
        break;
    case fkNegative:
        o.Raw("value", FloatJson(float(f.Value)));
        break;
    case fkNonfinite:
        o.Raw("field", f.Field == vfConsumption ? QByteArrayLiteral("\"consumption\"")
                                                : QByteArrayLiteral("\"second\""))
            .Raw("value", FloatJson(float(f.Value)));
        break;
    case fkSpike:
        o.Raw("value", FloatJson(float(f.Value))).Raw("limit", DoubleJson(f.Previous));
        break;
    case fkMeter:
        o.Raw("value", FloatJson(float(f.Value))).Raw("previous", FloatJson(float(f.Previous)));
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
    if (f.Record >= 0) o.Int("record", f.Record + 1);
}

void File(QByteArray& out, const TFileCheck& file) {
    const TMonthCheck& m = file.Check;
    TObject o(out);
    o.Int("sensor", m.Sensor)
        .Raw("month", StringJson(QStringLiteral("%1-%2")
                                     .arg(m.Year, 4, 10, QLatin1Char('0'))
                                     .arg(m.Month, 2, 10, QLatin1Char('0'))))
        .Raw("file", StringJson(file.File.Name()));
    if (!file.Error.isEmpty()) o.Raw("error", StringJson(file.Error));
    o.Int("records", m.Records)
        .Int("expected", m.Expected)
        .Raw("coverage", QByteArray::number(m.Coverage, 'f', 1));
    QByteArray findings = "[";
    for (size_t i = 0; i < m.Findings.size(); ++i) {
        if (i) findings += ',';
        Finding(findings, m.Findings[i]);
    }
    o.Raw("findings", findings + ']');
}

} // namespace

QByteArray FileCheckJson(const TFileCheck& file) {
    QByteArray out;
    File(out, file);
    return out;
}

QString IsoLocalTime(TDateTime t) {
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
    QByteArray out = "{\"files\":[";
    for (size_t i = 0; i < files.size(); ++i) {
        if (i) out += ',';
        out += FileCheckJson(files[i]);
    }
    return out + "]}\n";
}
