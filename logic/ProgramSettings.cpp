// The settings file's sections and keys, each named once with its type, default and range, and
// the one reader and writer that walk them.
#include "logic/ProgramSettings.h"

#include "logic/SettingsText.h"
#include "logic/Tariffs.h"
#include "platform/Convert.h"
#include "platform/DateFormat.h"
#include "platform/FloatFormat.h"
#include "platform/IniFile.h"

#include <QDate>
#include <cmath>
#include <limits>

namespace {

// ---- Ranges: what the windows let the user enter.

struct TIntRange {
    int Min, Max;
};
enum class TFloatForm {
    Scale, // fixed-point, 5 significant digits, exactly 1 decimal: "1,0"
    Plain  // the shortest form: "50", "2,5"
};
struct TFloatRange {
    double Min, Max;
    bool MinOpen; // Min itself is not allowed
    TFloatForm Form;
};
enum class TCharRange {
    Typed,      // a character one can type into a separator field: tab or a printable one
    TypedOrNone // the same, or code 0 for "none"
};

// The scale box of the power chart: 0.1 to 1000.
constexpr TFloatRange kScale{0.1, 1000.0, false, TFloatForm::Scale};
// A limit of the check: any number above 0.
constexpr TFloatRange kLimit{0.0, std::numeric_limits<double>::max(), true, TFloatForm::Plain};
// The column spin fields of the import options window: time and energy 1 to 99, address and
// peak power 0 (none) to 99.
constexpr TIntRange kColumnRanges[4] = {{1, 99}, {0, 99}, {1, 99}, {0, 99}};

// The range of the date pickers.
TDateTime FirstPickable() {
    return EncodeDate(1752, 9, 14);
}
TDateTime LastPickable() {
    return EncodeDateTime(9999, 12, 31, 23, 59, 59);
}

bool InRange(int v, TIntRange r) {
    return v >= r.Min && v <= r.Max;
}
bool InRange(double v, const TFloatRange& r) {
    return std::isfinite(v) && (r.MinOpen ? v > r.Min : v >= r.Min) && v <= r.Max;
}
bool InRange(int code, TCharRange r) {
    if (code == 0) return r == TCharRange::TypedOrNone;
    if (code == '\t') return true;
    if (code < 32 || (code >= 0x7F && code < 0xA0) || code > 0xFFFF) return false;
    return !QChar::isSurrogate(char32_t(code));
}

// ---- The key lists. The order is the order in which the keys are written.

template <class V> void Keys(TConfigSettings& s, V& v) {
    v.Text("Path", s.Path);
    v.Text("Import", s.Import);
    v.Text("MdbFile", s.MdbFile);
    v.Text("Export", s.Export);
    v.Int("Sensor", s.Sensor, TIntRange{1, 23});
    v.Float("Range", s.Range, kScale);
    v.Float("GRange", s.GRange, kScale);
    v.Float("WRange", s.WRange, kScale);
    v.DateTime("From", s.From);
    v.DateTime("To", s.To);
}

template <class V> void Keys(TExportFormat& s, V& v) {
    v.Char("Separator", s.Sep, TCharRange::Typed);
    v.Int("Colwidth", s.CWidth, TIntRange{1, 999});
    v.Bool("Fill", s.Fill);
    v.Bool("Enclose", s.Enclose);
}

template <class V> void Keys(TImportSettings& s, V& v) {
    v.Char("ColSeparator", s.ColSep, TCharRange::Typed);
    v.Char("QuoteCharacter", s.QuoteChar, TCharRange::TypedOrNone);
    v.Char("DecSeparator", s.DecSep, TCharRange::Typed);
    v.Int("FirstLine", s.FirstLine, TIntRange{1, 99999});
    v.Columns("Columns", s.Columns);
}

template <class V> void Keys(TCheckLimits& s, V& v) {
    v.Float("MaxPower", s.MaxPower, kLimit);
    v.Float("MaxGasFlow", s.MaxGasFlow, kLimit);
    v.Float("MaxWaterFlow", s.MaxWaterFlow, kLimit);
}

template <class V> void Keys(TMeterSettings& s, V& v) {
    v.Int("Iv", s.Iv, TIntRange{1, 60});
}

// The sections in the order in which they are written.
template <class V> void ForEachSection(TProgramSettings& s, V& v) {
    v.Section("Config", s.Config);
    v.Section("Export", s.Export);
    v.Section("Import", s.Import);
    v.Section("Check", s.Check);
    v.List("Tarife", s.Tarife, ReadTariffs, WriteTariffs);
    v.Section("Meter", s.Meter);
}

QString Name(const char* latin1) {
    return QString::fromLatin1(latin1);
}

// ---- The walkers over the key lists.

class TReader {
public:
    TReader(const TIniFile& ini, const TFormatSettings& fs) : FIni(ini), FFs(fs) {}

    template <class S> void Section(const char* name, S& s) {
        FSection = Name(name);
        Keys(s, *this);
    }
    template <class S, class R, class W> void List(const char*, S& s, R read, W) { s = read(FIni); }

    // An empty text is the default: a folder or file name is never empty.
    void Text(const char* key, QString& value) {
        QString t;
        if (Find(key, t) && !t.isEmpty()) value = t;
    }
    void Int(const char* key, int& value, TIntRange r) {
        QString t;
        int v = 0;
        if (Find(key, t) && TryStrToInt(t, v) && InRange(v, r)) value = v;
    }
    void Bool(const char* key, bool& value) {
        QString t;
        int v = 0;
        if (Find(key, t) && TryStrToInt(t, v)) value = v != 0;
    }
    void Float(const char* key, double& value, const TFloatRange& r) {
        QString t;
        double v = 0;
        if (Find(key, t) && ReadSettingFloat(t, v, FFs) && InRange(v, r)) value = v;
    }
    void Char(const char* key, QChar& value, TCharRange r) {
        QString t;
        int v = 0;
        if (Find(key, t) && TryStrToInt(t, v) && InRange(v, r)) value = QChar(char16_t(v));
    }
    void DateTime(const char* key, TDateTime& value) {
        QString t;
        TDateTime v = 0;
        if (Find(key, t) && ReadSettingDateTime(t, v, FFs) && v >= FirstPickable() &&
            v <= LastPickable())
            value = v;
    }
    void Columns(const char* key, TDatColOrder& value) {
        QString t;
        if (!Find(key, t)) return;
        value = ReadColumns(t);
        for (int i = 0; i < int(value.size()); ++i)
            if (!InRange(value[i], kColumnRanges[i])) value[i] = DefaultColOrder()[i];
    }

private:
    // A missing key reads as empty, which no reader takes.
    bool Find(const char* key, QString& text) const {
        text = FIni.ReadString(FSection, Name(key), QString());
        return !text.isEmpty();
    }
    const TIniFile& FIni;
    const TFormatSettings& FFs;
    QString FSection;
};

class TWriter {
public:
    TWriter(TIniFile& ini, const TFormatSettings& fs) : FIni(ini), FFs(fs) {}

    template <class S> void Section(const char* name, S& s) {
        FSection = Name(name);
        Keys(s, *this);
    }
    // A list is written only when it differs from the file's, so that a section nobody
    // changed keeps its lines as the user wrote them.
    template <class S, class R, class W> void List(const char*, S& s, R read, W write) {
        if (!(read(FIni) == s)) write(FIni, s);
    }

    void Text(const char* key, QString& value) { Put(key, value); }
    void Int(const char* key, int& value, TIntRange) { Put(key, QString::number(value)); }
    void Bool(const char* key, bool& value) {
        Put(key, value ? QStringLiteral("1") : QStringLiteral("0"));
    }
    void Float(const char* key, double& value, const TFloatRange& r) {
        Put(key, r.Form == TFloatForm::Scale ? RangeText(value, FFs) : FloatToStr(value, FFs));
    }
    void Char(const char* key, QChar& value, TCharRange) {
        Put(key, QString::number(value.unicode()));
    }
    void DateTime(const char* key, TDateTime& value) { Put(key, DateTimeToStr(value, FFs)); }
    void Columns(const char* key, TDatColOrder& value) { Put(key, ColumnsText(value)); }

private:
    void Put(const char* key, const QString& text) { FIni.WriteString(FSection, Name(key), text); }
    TIniFile& FIni;
    const TFormatSettings& FFs;
    QString FSection;
};

class TLister {
public:
    std::vector<TSettingKey> Keys_;

    template <class S> void Section(const char* name, S& s) {
        FSection = Name(name);
        Keys(s, *this);
    }
    template <class S, class R, class W> void List(const char* name, S&, R, W) {
        FSection = Name(name);
        Add("*", "list");
    }
    void Text(const char* key, QString&) { Add(key, "text"); }
    void Int(const char* key, int&, TIntRange) { Add(key, "integer"); }
    void Bool(const char* key, bool&) { Add(key, "Boolean"); }
    void Float(const char* key, double&, const TFloatRange&) { Add(key, "float"); }
    void Char(const char* key, QChar&, TCharRange) { Add(key, "character"); }
    void DateTime(const char* key, TDateTime&) { Add(key, "date-time"); }
    void Columns(const char* key, TDatColOrder&) { Add(key, "columns"); }

private:
    void Add(const char* key, const char* kind) {
        Keys_.push_back({FSection, Name(key), Name(kind)});
    }
    QString FSection;
};

} // namespace

TProgramSettings TProgramSettings::Defaults(TDateTime now, const TFormatSettings& fs) {
    TProgramSettings s;
    s.Config.Path = DefaultDataPath();
    s.Config.From = now - 1;
    s.Config.To = now;
    s.Import.DecSep = fs.DecimalSeparator;
    return s;
}

TProgramSettings TProgramSettings::Read(const TIniFile& ini, TDateTime now,
                                        const TFormatSettings& fs) {
    TProgramSettings s = Defaults(now, fs);
    TReader reader(ini, fs);
    ForEachSection(s, reader);
    return s;
}

TProgramSettings TProgramSettings::Load(const QString& fileName, TDateTime now,
                                        const TFormatSettings& fs) {
    const TIniFile ini(fileName);
    return Read(ini, now, fs);
}

void TProgramSettings::Write(TIniFile& ini, const TFormatSettings& fs) const {
    TProgramSettings copy = *this;
    TWriter writer(ini, fs);
    ForEachSection(copy, writer);
}

TStatus TProgramSettings::Save(const QString& fileName, const TFormatSettings& fs) const {
    TIniFile ini(fileName);
    Write(ini, fs);
    if (!ini.UpdateFile()) return TError{ini.ErrorString()};
    return {};
}

std::vector<TSettingKey> ProgramSettingKeys() {
    TProgramSettings s;
    TLister lister;
    ForEachSection(s, lister);
    return lister.Keys_;
}
