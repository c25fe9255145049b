// Date-time texts in the program's pattern syntax.
#include "platform/DateFormat.h"
#include "tests/support/TestUtil.h"

namespace {

// Formats one fixed moment through a table of patterns, then checks replaced separators, the
// general form at midnight and the 12-hour clock. Month 3, day 5, hour 14, minute 7 and second 9
// all differ, so a field mistaken for another shows in the text: "mm" gives 03 as a month and 07
// as minutes. The one-digit values also tell padded forms from unpadded ones.
const TDateTime kTuesday = EncodeDateTime(2024, 3, 5, 14, 7, 9, 45);

TEST(FormatDateTime, PatternsOfTheProgram) {
    const TFormatSettings fs = GermanFormatSettings();
    const struct {
        const char* pattern;
        const char* text;
    } cases[] = {
        {"yyyy", "2024"},
        {"yy", "24"},
        {"mm", "03"},
        {"m", "3"},
        {"dd", "05"},
        {"d", "5"},
        {"hh", "14"},
        {"nn", "07"},
        {"n", "7"},
        {"ss", "09"},
        {"s", "9"},
        {"zzz", "045"},
        {"ddd", "Di"},
        {"dddd", "Dienstag"},
        {"mmm", "Mär"},
        {"mmmm", "März"},
        {"mm.yyyy", "03.2024"},
        {"yyyymm", "202403"},
        {"dd.mm.yyyy hh:nn", "05.03.2024 14:07"},
        {"d. mmm. yyyy", "5. Mär. 2024"},
        {"  dd.mm.yy hh:nn", "  05.03.24 14:07"},
        {"yyyy-mm-dd hh:nn", "2024-03-05 14:07"},
        {"dd.mm.yy (ddd)", "05.03.24 (Di)"},
        {"hh:00", "14:00"},
        {"hh:nn:ss", "14:07:09"},
        // "m" right after an hour means minutes, also across separators and literals.
        {"hh:mm", "14:07"},
        {"h 'Uhr' mm", "14 Uhr 07"},
        {"HH:MM", "14:07"},
        {"mm hh", "03 14"},
        {"'dd' \"mm\" dd", "dd mm 05"},
        {"h:nn am/pm", "2:07 pm"},
        {"hh:nn AM/PM", "02:07 PM"},
        {"h a/p", "2 p"},
        {"ddddd", "05.03.2024"},
        {"c", "05.03.2024 14:07:09"},
        {"t", "14:07"},
    };
    // The texts pass through fromUtf8 because names such as "Mär" are not ASCII. The pattern is
    // printed on failure, since every row shares this one assertion.
    for (const auto& c : cases)
        EXPECT_EQ(FormatDateTime(QString::fromUtf8(c.pattern), kTuesday, fs),
                  QString::fromUtf8(c.text))
            << c.pattern;
}

TEST(FormatDateTime, SeparatorsComeFromTheLocale) {
    TFormatSettings fs = GermanFormatSettings();
    fs.DateSeparator = QLatin1Char('-');
    fs.TimeSeparator = QLatin1Char('.');
    // "/" and ":" in a pattern are placeholders: a formatter that copied them would give
    // 05/03/2024 14:07 here.
    EXPECT_EQ(FormatDateTime(QStringLiteral("dd/mm/yyyy hh:nn"), kTuesday, fs),
              QStringLiteral("05-03-2024 14.07"));
    // Midnight: the general form leaves the time out; a morning hour on the 12-hour clock.
    EXPECT_EQ(DateTimeToStr(EncodeDate(2024, 12, 31), GermanFormatSettings()),
              QStringLiteral("31.12.2024"));
    // Hour 0 is written as 12 on this clock, not as 0.
    EXPECT_EQ(FormatDateTime(QStringLiteral("h am/pm"), EncodeTime(0, 30)),
              QStringLiteral("12 am"));
}

} // namespace
