// Date-time texts in the original platform's pattern syntax.
#include "DateFormat.h"

namespace {

// Writes a date-time through a pattern and translates the short date form into Qt's pattern
// syntax. FormatDateTime decodes the value once into its parts and hands them to Append, which
// walks the pattern from left to right and adds to one output string. Specifiers that stand for a
// locale form go through AppendNested back into Append, with the same parts and one level deeper.
// Names, separators and forms come from the TFormatSettings passed along.
struct Parts {
    int year, month, day, hour, min, sec, msec, dow;
};

// Pads with zeros up to width but does not cut: 7 at width 2 gives 07, 12 at width 1 gives 12.
QString Number(int value, int width) {
    return QStringLiteral("%1").arg(value, width, 10, QLatin1Char('0'));
}

QChar Upper(QChar c) {
    return c.toUpper();
}

bool StartsWithNoCase(const QString& s, int pos, QLatin1String what) {
    return QStringView(s).mid(pos).startsWith(what, Qt::CaseInsensitive);
}

// Looks ahead for an am/pm specifier outside quotes: it switches hours to the 12-hour clock.
bool HasAmPmAhead(const QString& p, int pos) {
    // The quote character now open, or null outside quotes. Only the same character closes it, so
    // an apostrophe within double quotes does not.
    QChar quote;
    for (int i = pos; i < p.size(); ++i) {
        const QChar c = p.at(i);
        if (!quote.isNull()) {
            if (c == quote) quote = QChar();
            continue;
        }
        if (c == QLatin1Char('\'') || c == QLatin1Char('"'))
            quote = c;
        else if (Upper(c) == QLatin1Char('A') && (StartsWithNoCase(p, i, QLatin1String("am/pm")) ||
                                                  StartsWithNoCase(p, i, QLatin1String("a/p")) ||
                                                  StartsWithNoCase(p, i, QLatin1String("ampm"))))
            return true;
    }
    return false;
}

void Append(QString& out, const QString& pattern, TDateTime dt, const Parts& t,
            const TFormatSettings& fs, int depth);

// Patterns at depths 0, 1 and 2 are written out; a locale form asked for at depth 2 adds nothing.
// A ShortTimeFormat that itself contains t therefore ends instead of recursing without limit.
void AppendNested(QString& out, const QString& pattern, TDateTime dt, const Parts& t,
                  const TFormatSettings& fs, int depth) {
    // Locale forms could name each other; a depth limit keeps a bad form from looping.
    if (depth < 2) Append(out, pattern, dt, t, fs, depth + 1);
}

void Append(QString& out, const QString& p, TDateTime dt, const Parts& t, const TFormatSettings& fs,
            int depth) {
    QChar last; // the last letter specifier, for "m" after "h"
    int i = 0;
    while (i < p.size()) {
        const QChar start = p.at(i);
        QChar token = Upper(start);
        if (token.isLetter() && token.unicode() < 128) {
            // Separators and quoted text leave last alone, so in hh:mm the m still follows H and
            // means minutes. last then becomes N, so a further m after that is the month again.
            if (token == QLatin1Char('M') && last == QLatin1Char('H')) token = QLatin1Char('N');
            last = token;
        }
        int count = 1;
        // Compares with start and not with token, because an m taken as minutes has the token N
        // while the pattern still holds m.
        auto countRun = [&] {
            while (i + count < p.size() && Upper(p.at(i + count)) == Upper(start)) ++count;
        };
        switch (token.unicode()) {
        case 'Y':
            countRun();
            // One or two letters give the last two digits (2005 as 05), three or more give at
            // least four.
            out += count <= 2 ? Number(t.year % 100, 2) : Number(t.year, 4);
            break;
        case 'M':
            countRun();
            if (count <= 2)
                out += Number(t.month, count);
            else if (count == 3)
                out += fs.ShortMonthNames[t.month - 1];
            else
                out += fs.LongMonthNames[t.month - 1];
            break;
        case 'D':
            countRun();
            // dow is 1 for Sunday, so the day name lists must begin with Sunday at index 0.
            if (count <= 2)
                out += Number(t.day, count);
            else if (count == 3)
                out += fs.ShortDayNames[t.dow - 1];
            else if (count == 4)
                out += fs.LongDayNames[t.dow - 1];
            else
                AppendNested(out, count == 5 ? fs.ShortDateFormat : fs.LongDateFormat, dt, t, fs,
                             depth);
            break;
        case 'H': {
            countRun();
            int h = t.hour;
            // The search starts behind the hour letters and stays within this pattern: an am/pm
            // before the hour, or in the pattern that named this one, leaves the 24-hour clock.
            // With it, hours 0 and 12 both show 12, and 13 shows 1.
            if (HasAmPmAhead(p, i + count)) {
                h %= 12;
                if (h == 0) h = 12;
            }
            out += Number(h, std::min(count, 2));
            break;
        }
        case 'N':
            countRun();
            out += Number(t.min, std::min(count, 2));
            break;
        case 'S':
            countRun();
            out += Number(t.sec, std::min(count, 2));
            break;
        case 'Z':
            countRun();
            // 7 milliseconds show as 7 for z or zz and as 007 from three letters on.
            out += Number(t.msec, count <= 2 ? 1 : 3);
            break;
        case 'T':
            countRun();
            AppendNested(out, count == 1 ? fs.ShortTimeFormat : fs.LongTimeFormat, dt, t, fs,
                         depth);
            break;
        case 'C':
            countRun();
            AppendNested(out, fs.ShortDateFormat, dt, t, fs, depth);
            // TimeOf gives whole milliseconds of the day, so comparing with exactly 0 works; at
            // midnight the date stands alone.
            if (TimeOf(dt) != 0) {
                out += QLatin1Char(' ');
                AppendNested(out, fs.LongTimeFormat, dt, t, fs, depth);
            }
            break;
        case 'A': {
            const bool pm = t.hour >= 12;
            // The text takes the case of the specifier's own letters.
            if (StartsWithNoCase(p, i, QLatin1String("am/pm"))) {
                // In AM/PM the afternoon text starts three characters on, behind the slash.
                out += p.mid(pm ? i + 3 : i, 2);
                count = 5;
            } else if (StartsWithNoCase(p, i, QLatin1String("a/p"))) {
                out += p.at(pm ? i + 2 : i);
                count = 3;
            } else if (StartsWithNoCase(p, i, QLatin1String("ampm"))) {
                // Capitals here, however the specifier itself is written.
                out += pm ? QStringLiteral("PM") : QStringLiteral("AM");
                count = 4;
            } else {
                // Any other A is plain text. count stays 1, so the letters after it are still read
                // as specifiers.
                out += start;
            }
            break;
        }
        case '/':
            out += fs.DateSeparator;
            break;
        case ':':
            out += fs.TimeSeparator;
            break;
        case '\'':
        case '"': {
            int j = i + 1;
            while (j < p.size() && p.at(j) != start) out += p.at(j++);
            // Counts the quotes too, so the walk resumes behind the literal: for 'ab' at i = 0, j
            // ends at 3 and count is 4. Without a closing quote the rest of the pattern is
            // literal.
            count = j - i + (j < p.size() ? 1 : 0);
            break;
        }
        default:
            out += start;
            break;
        }
        i += count;
    }
}

} // namespace

QString FormatDateTime(const QString& pattern, TDateTime dt, const TFormatSettings& fs) {
    Parts t{};
    DecodeDateTime(dt, t.year, t.month, t.day, t.hour, t.min, t.sec, t.msec);
    // DayOfWeek splits dt just as DecodeDateTime does, so a time that rounds up to midnight gets
    // the weekday of the new day along with its date.
    t.dow = DayOfWeek(dt);
    QString out;
    Append(out, pattern.isEmpty() ? QStringLiteral("c") : pattern, dt, t, fs, 0);
    return out;
}

QString DateToStr(TDateTime dt, const TFormatSettings& fs) {
    return FormatDateTime(QStringLiteral("ddddd"), dt, fs);
}

QString TimeToStr(TDateTime dt, const TFormatSettings& fs) {
    return FormatDateTime(QStringLiteral("tt"), dt, fs);
}

QString DateTimeToStr(TDateTime dt, const TFormatSettings& fs) {
    return FormatDateTime(QStringLiteral("c"), dt, fs);
}

QString QtShortDatePattern(const TFormatSettings& fs) {
    const QString& f = fs.ShortDateFormat;
    QString out;
    for (qsizetype i = 0; i < f.size(); ++i) {
        const QChar c = f.at(i);
        const QChar lower = c.toLower();
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            const qsizetype end = f.indexOf(c, i + 1);
            const QString lit = f.mid(i + 1, end < 0 ? -1 : end - i - 1);
            out += QLatin1Char('\'') + lit + QLatin1Char('\'');
            // i rests on the closing quote and the loop's own step passes it. Without a closing
            // quote the literal takes the rest and the loop ends.
            i = end < 0 ? f.size() : end;
        } else if (lower == QLatin1Char('m')) {
            // Qt reads a small m as minutes and wants d and y small, so DD.MM.YYYY becomes
            // dd.MM.yyyy. Letters are mapped one by one, which keeps the length of each run.
            out += QLatin1Char('M');
        } else if (lower == QLatin1Char('d') || lower == QLatin1Char('y')) {
            out += lower;
        } else if (c == QLatin1Char('/')) {
            // Qt gives the slash no special meaning, so the locale's separator is put in here:
            // d/m/yyyy with a dot as DateSeparator becomes d.M.yyyy.
            out += fs.DateSeparator;
        } else if (c.isLetter()) {
            // No letter of a date edit's own syntax slips in unquoted.
            out += QLatin1Char('\'') + c + QLatin1Char('\'');
        } else {
            out += c;
        }
    }
    return out;
}
