// The number and date forms of Qt locales, and today's date.
#include "platform/DateFormat.h"
#include "platform/FormatSettings.h"
#include "platform/TextCodec.h"
#include "tests/support/TestUtil.h"

namespace {

TEST(Win1252, BytesAndCharacters) {
    // 0x80..0x9F hold the typographic characters; the five bytes without one stand for the
    // control character of the same number, so that every byte survives a round trip.
    QByteArray all;
    for (int b = 0; b < 256; ++b) all += char(b);
    const QString text = DecodeWin1252(all);
    ASSERT_EQ(text.size(), 256);
    EXPECT_EQ(text.mid(0x80, 3), QString::fromUtf8("€\u0081‚"));
    EXPECT_EQ(text.at(0x9F), QChar(0x0178));
    EXPECT_EQ(text.at(0xE4), QChar(0x00E4));
    EXPECT_EQ(EncodeWin1252(text), all);
    // Without a form of its own a character becomes "?", also one outside the 16-bit range.
    EXPECT_EQ(EncodeWin1252(QString::fromUtf8("Zähler € Ω 😀;")), QByteArray("Z\xE4hler \x80 ? ?;"));
}

TEST(FormatSettingsFromLocale, NumberAndDateForms) {
    const TFormatSettings de = FormatSettingsFromLocale(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(de.DecimalSeparator, QLatin1Char(','));
    EXPECT_EQ(de.ShortDateFormat, QStringLiteral("dd.mm.yyyy"));
    EXPECT_EQ(de.LongTimeFormat, QStringLiteral("hh:nn:ss"));
    EXPECT_EQ(de.ShortMonthNames[2], QString::fromUtf8("Mär"));
    EXPECT_EQ(de.ShortDayNames[1], QStringLiteral("Mo"));

    const TFormatSettings c = FormatSettingsFromLocale(QLocale::c());
    EXPECT_EQ(c.DecimalSeparator, QLatin1Char('.'));

    // A 12-hour locale keeps its AM/PM mark.
    const TFormatSettings us =
        FormatSettingsFromLocale(QLocale(QLocale::English, QLocale::UnitedStates));
    const TDateTime t = EncodeDateTime(2024, 3, 5, 14, 7, 9);
    EXPECT_EQ(FormatDateTime(us.LongTimeFormat, t, us).simplified(), QStringLiteral("2:07:09 PM"));
    EXPECT_EQ(FormatDateTime(us.ShortDateFormat, t, us), QStringLiteral("3/5/2024"));
}

// Date edits take the short date form: the same text as every other date of the locale, and
// the letters of a literal do not turn into fields.
TEST(QtShortDatePattern, DateEditsShowTheShortDateForm) {
    TFormatSettings quoted = GermanFormatSettings();
    quoted.ShortDateFormat = QStringLiteral("yyyy/mm/dd \"KW\"");
    quoted.DateSeparator = QLatin1Char('-');
    const QLocale de(QLocale::German, QLocale::Germany),
        c = QLocale::c(), us(QLocale::English, QLocale::UnitedStates);
    const struct {
        TFormatSettings fs;
        QLocale qt; // the date edit's own locale, which names the months
        const char* pattern;
    } cases[] = {
        {GermanFormatSettings(), de, "dd.MM.yyyy"},
        {FormatSettingsFromLocale(c), c, "d MMM yyyy"},
        {FormatSettingsFromLocale(us), us, "M/d/yyyy"},
        {quoted, de, "yyyy-MM-dd 'KW'"},
    };
    const QDate day(2024, 3, 5);
    for (const auto& k : cases) {
        SCOPED_TRACE(k.pattern);
        EXPECT_EQ(QtShortDatePattern(k.fs), QString::fromLatin1(k.pattern));
        EXPECT_EQ(
            k.qt.toString(day, QtShortDatePattern(k.fs)),
            FormatDateTime(k.fs.ShortDateFormat, QDateTimeToDateTime(day.startOfDay()), k.fs));
    }
}

TEST(DateTimeNow, TodayAndMonthLengths) {
    const QDateTime before = QDateTime::currentDateTime();
    const TDateTime now = Now();
    EXPECT_GE(now, QDateTimeToDateTime(before));
    EXPECT_LT(now - QDateTimeToDateTime(before), OneMinute);
    EXPECT_EQ(Date(), DateOf(now));
    EXPECT_EQ(DaysInMonth(EncodeDateTime(2024, 2, 10, 23, 59)), 29);
    EXPECT_EQ(DaysInMonth(EncodeDate(2023, 2, 1)), 28);
    EXPECT_EQ(DaysInMonth(EncodeDate(2024, 12, 31)), 31);
}

} // namespace
