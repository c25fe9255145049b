// The locale's number and date forms, filled once from the system locale.
#include "FormatSettings.h"

#include <optional>

namespace {

// Builds the number and date forms from a Qt locale and holds the one set in force for the whole
// program. FormatSettingsFromLocale does the reading and passes Qt's date and time patterns
// through FromQtPattern; GermanFormatSettings starts from its result and overwrites separators and
// patterns. The set in force lives in a function-local optional that stays empty until
// FormatSettings first fills it from the system locale or SetFormatSettings stores one.
std::optional<TFormatSettings>& Current() {
    static std::optional<TFormatSettings> fs;
    return fs;
}

// Converts a Qt date/time pattern ("dd.MM.yyyy", "HH:mm:ss") to the program's syntax.
QString FromQtPattern(const QString& qt) {
    QString out;
    for (int i = 0; i < qt.size(); ++i) {
        const QChar c = qt.at(i);
        // Equal characters are taken as one run, since their number carries the meaning:
        // "dd.MM.yyyy" is read as dd, ., MM, ., yyyy and becomes "dd.mm.yyyy".
        int n = 1;
        while (i + n < qt.size() && qt.at(i + n) == c) ++n;
        const QString run(n, c);
        // Tested before the letters, so that text in quotes is not translated: "d. 'de' MMMM"
        // becomes d. "de" mmmm.
        if (c == QLatin1Char('\'')) {
            // Quoted literal: copy through up to the closing quote.
            int j = i + 1;
            QString lit;
            while (j < qt.size() && qt.at(j) != QLatin1Char('\'')) lit += qt.at(j++);
            out += QLatin1Char('"') + lit + QLatin1Char('"');
            // The loop's own step then passes the closing quote; without one, i is at the end and
            // the loop stops.
            i = j;
            continue;
        }
        // The source letter decides, because m changes its meaning: month is M in Qt and m here,
        // minute is m in Qt and n here. "HH:mm" gives "hh:nn".
        if (c == QLatin1Char('M'))
            out += QString(n, QLatin1Char('m'));
        else if (c == QLatin1Char('H') || c == QLatin1Char('h'))
            out += QString(n, QLatin1Char('h'));
        else if (c == QLatin1Char('m'))
            out += QString(n, QLatin1Char('n'));
        else if (c == QLatin1Char('y'))
            out += n <= 2 ? QStringLiteral("yy") : QStringLiteral("yyyy");
        else if (c == QLatin1Char('d') || c == QLatin1Char('s'))
            out += run;
        else if (c == QLatin1Char('a') || c == QLatin1Char('A')) {
            // "AP" or "A" (upper case), "ap" or "a" (lower case): the 12-hour clock's mark.
            if (i + n < qt.size() && qt.at(i + n).toLower() == QLatin1Char('p')) ++n;
            out += c == QLatin1Char('A') ? QStringLiteral("AM/PM") : QStringLiteral("am/pm");
        } else if (c == QLatin1Char('t') || c == QLatin1Char('z'))
            ; // no zone or milliseconds in the program's forms
        else
            out += run;
        // The loop adds the last 1 itself; n includes a "p" taken along with its "a".
        i += n - 1;
    }
    // A dropped zone leaves its blank behind: "HH:mm:ss t" would end as "hh:nn:ss ".
    return out.trimmed();
}

// Works on the Qt pattern, before conversion: "dd.MM.yyyy" gives the dot.
QChar FirstNonLetter(const QString& pattern, QChar fallback) {
    for (QChar c : pattern)
        if (!c.isLetter() && c != QLatin1Char('\'')) return c;
    return fallback;
}

QString StripDot(QString s) {
    if (s.endsWith(QLatin1Char('.'))) s.chop(1);
    return s;
}

} // namespace

TFormatSettings FormatSettingsFromLocale(const QLocale& locale) {
    TFormatSettings fs;
    fs.DecimalSeparator = locale.decimalPoint().at(0);
    // Some locales have no group separator, and at(0) needs a character.
    fs.ThousandSeparator =
        locale.groupSeparator().isEmpty() ? QChar(QLatin1Char(' ')) : locale.groupSeparator().at(0);
    const QString shortDate = locale.dateFormat(QLocale::ShortFormat);
    const QString longTime = locale.timeFormat(QLocale::LongFormat);
    fs.DateSeparator = FirstNonLetter(shortDate, QLatin1Char('/'));
    fs.TimeSeparator = FirstNonLetter(locale.timeFormat(QLocale::ShortFormat), QLatin1Char(':'));
    fs.ShortDateFormat = FromQtPattern(shortDate);
    // Show four-digit years even where the locale's short form has two.
    if (!fs.ShortDateFormat.contains(QLatin1String("yyyy")))
        fs.ShortDateFormat.replace(QLatin1String("yy"), QLatin1String("yyyy"));
    fs.LongDateFormat = FromQtPattern(locale.dateFormat(QLocale::LongFormat));
    fs.ShortTimeFormat = FromQtPattern(locale.timeFormat(QLocale::ShortFormat));
    QString lt = FromQtPattern(longTime);
    // Also covers a pattern of which nothing remains after conversion.
    fs.LongTimeFormat = lt.isEmpty() ? QStringLiteral("hh:nn:ss") : lt;
    for (int m = 1; m <= 12; ++m) {
        fs.ShortMonthNames[m - 1] = StripDot(locale.standaloneMonthName(m, QLocale::ShortFormat));
        fs.LongMonthNames[m - 1] = locale.standaloneMonthName(m, QLocale::LongFormat);
    }
    for (int d = 0; d < 7; ++d) {
        // Index 0 is Sunday here, so only that day needs mapping; 1 to 6 agree.
        const int qtDay = d == 0 ? 7 : d; // Qt counts Monday = 1 .. Sunday = 7
        fs.ShortDayNames[d] = StripDot(locale.standaloneDayName(qtDay, QLocale::ShortFormat));
        fs.LongDayNames[d] = locale.standaloneDayName(qtDay, QLocale::LongFormat);
    }
    return fs;
}

TFormatSettings GermanFormatSettings() {
    // The locale still supplies the month and day names; the rest is fixed below, whatever Qt's
    // locale data says.
    TFormatSettings fs = FormatSettingsFromLocale(QLocale(QLocale::German, QLocale::Germany));
    fs.DecimalSeparator = QLatin1Char(',');
    fs.ThousandSeparator = QLatin1Char('.');
    fs.DateSeparator = QLatin1Char('.');
    fs.TimeSeparator = QLatin1Char(':');
    fs.ShortDateFormat = QStringLiteral("dd.mm.yyyy");
    fs.LongDateFormat = QStringLiteral("dddd, d. mmmm yyyy");
    fs.ShortTimeFormat = QStringLiteral("hh:nn");
    fs.LongTimeFormat = QStringLiteral("hh:nn:ss");
    return fs;
}

const TFormatSettings& FormatSettings() {
    auto& fs = Current();
    if (!fs) fs = FormatSettingsFromLocale(QLocale::system());
    return *fs;
}

void SetFormatSettings(const TFormatSettings& fs) {
    // Stored before the first FormatSettings call, this keeps the system locale from being read at
    // all.
    Current() = fs;
}
