// Text forms of the settings file's values: columns, scales, date-times of either locale.
#include "logic/SettingsText.h"

#include "platform/Convert.h"
#include "platform/FloatFormat.h"

#include <QLocale>

namespace {

// Reads Count digits at most (at least one) at pos.
bool ReadNumber(const QString& s, int& pos, int maxDigits, int& value) {
    // Stops after maxDigits, so "20240305" read with 4 gives 2024 and leaves "0305" for the next
    // field. The test for codes below 128 is needed because isDigit also accepts digits of other
    // scripts, for which subtracting '0' gives a wrong value.
    int n = 0;
    value = 0;
    while (pos < s.size() && n < maxDigits && s.at(pos).isDigit() && s.at(pos).unicode() < 128) {
        value = value * 10 + (s.at(pos).unicode() - '0');
        ++pos;
        ++n;
    }
    return n > 0;
}

// Filled first by the date pattern and then by the time pattern. A date part that the pattern does
// not name stays at -1, which is no valid part of a date, while the time parts start at 0, so a
// text without a time means midnight.
struct Fields {
    int year = -1, month = -1, day = -1, hour = 0, min = 0, sec = 0;
    bool twoDigitYear = false;
    int pm = -1; // 12-hour clock: 0 before noon, 1 after; -1 on a 24-hour clock
};

// The longest of the names that Text continues with at pos (case ignored).
template <std::size_t N>
bool MatchName(const std::array<QString, N>& names, const QString& text, int& pos, int& index) {
    // Taking the longest name matters when one name begins another: the shorter would leave
    // letters behind that the rest of the pattern cannot match. Empty names are skipped, since
    // they would fit anywhere.
    int best = -1;
    for (int k = 0; k < int(N); ++k) {
        const QString& n = names[k];
        if (!n.isEmpty() && QStringView(text).mid(pos).startsWith(n, Qt::CaseInsensitive) &&
            (best < 0 || n.size() > names[best].size()))
            best = k;
    }
    if (best < 0) return false;
    index = best;
    pos += int(names[best].size());
    return true;
}

// Walks Pattern (the program's date syntax) along Text.
bool Match(const QString& pattern, const QString& text, int& pos, Fields& f,
           const TFormatSettings& fs) {
    // The letter of the last numeric field read. It tells the two meanings of "m" apart: in
    // "hh:mm" it follows H and means minutes, in "dd.mm.yyyy" it follows D and means the month.
    // Literals in between do not change it.
    QChar last;
    int i = 0;
    while (i < pattern.size()) {
        const QChar c = pattern.at(i).toUpper();
        int run = 1;
        while (i + run < pattern.size() && pattern.at(i + run).toUpper() == c) ++run;
        int* target = nullptr;
        int digits = 2;
        switch (c.unicode()) {
        case 'Y':
            target = &f.year;
            digits = run <= 2 ? 2 : 4;
            f.twoDigitYear = run <= 2;
            break;
        case 'M':
            if (run > 2) {
                if (!MatchName(run == 3 ? fs.ShortMonthNames : fs.LongMonthNames, text, pos,
                               f.month))
                    return false;
                // MatchName returns an index from 0, months count from 1.
                ++f.month;
                i += run;
                continue;
            }
            target = last == QLatin1Char('H') ? &f.min : &f.month;
            break;
        case 'D':
            if (run == 3 || run == 4) { // the weekday follows from the date
                // The name must be in the list, but its index is dropped and not compared with the
                // date.
                int dow = 0;
                if (!MatchName(run == 3 ? fs.ShortDayNames : fs.LongDayNames, text, pos, dow))
                    return false;
                i += run;
                continue;
            }
            if (run > 4) return false;
            target = &f.day;
            break;
        case 'H':
            target = &f.hour;
            break;
        case 'N':
            target = &f.min;
            break;
        case 'S':
            target = &f.sec;
            break;
        default:
            break;
        }
        if (target) {
            // The digit count is an upper limit, so "5.3.2024" also fits "dd.mm.yyyy".
            if (!ReadNumber(text, pos, digits, *target)) return false;
            last = c;
            i += run;
            continue;
        }
        // The mark of a 12-hour clock: "am"/"pm", or "a"/"p" for "a/p", in any case.
        if (c == QLatin1Char('A')) {
            const QStringView rest = QStringView(pattern).mid(i);
            int len = 0, markLen = 2;
            if (rest.startsWith(QLatin1String("am/pm"), Qt::CaseInsensitive))
                len = 5;
            else if (rest.startsWith(QLatin1String("ampm"), Qt::CaseInsensitive))
                len = 4;
            else if (rest.startsWith(QLatin1String("a/p"), Qt::CaseInsensitive))
                len = 3, markLen = 1;
            // When no mark was recognised, the "a" falls through and is compared as a literal.
            if (len > 0) {
                const QString mark = text.mid(pos, markLen).toLower();
                const QString am = markLen == 1 ? QStringLiteral("a") : QStringLiteral("am");
                const QString pm = markLen == 1 ? QStringLiteral("p") : QStringLiteral("pm");
                if (mark != am && mark != pm) return false;
                f.pm = mark == pm ? 1 : 0;
                pos += markLen;
                i += len;
                continue;
            }
        }
        // Other letters are literals.
        // A literal: the separators the form names stand for themselves here.
        for (int k = 0; k < run; ++k) {
            if (pos >= text.size() || text.at(pos) != pattern.at(i + k)) return false;
            ++pos;
        }
        i += run;
    }
    return true;
}

} // namespace

QString ColumnsText(const TDatColOrder& Cols) {
    QString s;
    for (int c : Cols) s += QString::number(c) + QLatin1Char(',');
    return s;
}

TDatColOrder ReadColumns(const QString& Text) {
    // Starting from the default order lets a bad field simply keep its place's value: "3,,x,1"
    // gives 3, 2, 3, 1. The empty field after the trailing comma that ColumnsText writes does no
    // harm either.
    TDatColOrder cols = DefaultColOrder();
    const QStringList fields = Text.split(QLatin1Char(','));
    for (int i = 0; i < int(cols.size()) && i < fields.size(); ++i) {
        QString f = fields.at(i);
        int k = 0;
        while (k < f.size() && f.at(k).unicode() <= ' ') ++k;
        int value = 0;
        if (TryStrToInt(f.mid(k), value)) cols[i] = value;
    }
    return cols;
}

QString RangeText(double Value, const TFormatSettings& fs) {
    return FloatToStrF(Value, ffFixed, 5, 1, fs);
}

// The date is required; the time may be missing but must otherwise follow after a space. Value is
// set only at the very end, which lets ReadSettingDateTime try one form after another on the same
// variable.
bool TryReadDateTime(const QString& Text, TDateTime& Value, const TFormatSettings& fs) {
    const QString text = Text.trimmed();
    Fields f;
    int pos = 0;
    if (!Match(fs.ShortDateFormat, text, pos, f, fs)) return false;
    if (pos < text.size()) {
        if (text.at(pos) != QLatin1Char(' ')) return false;
        ++pos;
        if (!Match(fs.LongTimeFormat, text, pos, f, fs)) return false;
    }
    // Text left over after the pattern makes the form unfit, even if all before it matched.
    if (pos != text.size()) return false;
    if (f.twoDigitYear) f.year += f.year < 50 ? 2000 : 1900;
    if (f.pm >= 0) {
        // The remainder turns 12 into 0 before the afternoon's 12 hours are added: 12 am gives 0,
        // 12 pm gives 12 and 3 pm gives 15.
        if (f.hour < 1 || f.hour > 12) return false;
        f.hour = f.hour % 12 + 12 * f.pm;
    }
    TDateTime date = 0, time = 0;
    if (!TryEncodeDate(f.year, f.month, f.day, date) ||
        !TryEncodeTime(f.hour, f.min, f.sec, 0, time))
        return false;
    // In a TDateTime the fraction counts away from zero, so for days before the base date the time
    // is subtracted: day -2 at 06:00 is -2.25.
    Value = date < 0 ? date - time : date + time;
    return true;
}

bool ReadSettingFloat(const QString& Text, double& Value, const TFormatSettings& fs) {
    const QChar own = fs.DecimalSeparator;
    const QChar dot = QLatin1Char('.'), comma = QLatin1Char(',');
    // The third entry matters only for a locale whose separator is neither "." nor ","; for the
    // others it repeats a separator already tried.
    for (QChar sep : {own, own == comma ? dot : comma, dot}) {
        double v = 0;
        if (TryStrToFloat(Text, v, sep)) {
            Value = v;
            return true;
        }
    }
    return false;
}

bool ReadSettingDateTime(const QString& Text, TDateTime& Value, const TFormatSettings& fs) {
    static const TFormatSettings german = GermanFormatSettings();
    static const TFormatSettings iso = [] {
        TFormatSettings f = GermanFormatSettings();
        f.ShortDateFormat = QStringLiteral("yyyy-mm-dd");
        f.LongTimeFormat = QStringLiteral("hh:nn:ss");
        return f;
    }();
    static const TFormatSettings c = FormatSettingsFromLocale(QLocale::c());
    // The ISO date takes ten characters, so the "T" can only stand at index 10. It is replaced in
    // a copy, and the other forms see the text as it was.
    QString isoText = Text.trimmed();
    if (isoText.size() > 10 && isoText.at(10) == QLatin1Char('T')) isoText[10] = QLatin1Char(' ');
    // The first form that fits wins, so a text that fits several, such as one with day and month
    // both below 13, is read in the order of fs.
    return TryReadDateTime(Text, Value, fs) || TryReadDateTime(Text, Value, german) ||
           TryReadDateTime(isoText, Value, iso) || TryReadDateTime(Text, Value, c);
}
