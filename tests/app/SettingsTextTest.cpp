// Text forms of the settings file: date-times in the locale's forms, columns and scales.
#include "logic/SettingsText.h"
#include "platform/DateFormat.h"
#include "tests/support/TestUtil.h"

#include <gtest/gtest.h>

namespace {

// Checks the text forms on their own, without a settings file. Dates are written by DateTimeToStr
// and read by TryReadDateTime with the same format settings, for five locales with different
// orders and separators. The other tests cover texts that must be refused, column lists and the
// scale's number form.
TEST(SettingsTextTest, DateTimesReadBackInTheFormsOfEveryLocale) {
    const QLocale locales[] = {QLocale(QLocale::German, QLocale::Germany), QLocale::c(),
                               QLocale(QLocale::English, QLocale::UnitedStates),
                               QLocale(QLocale::French, QLocale::France),
                               QLocale(QLocale::Japanese, QLocale::Japan)};
    const TDateTime times[] = {EncodeDateTime(2024, 3, 5, 10, 17, 42),
                               EncodeDateTime(1999, 12, 31, 23, 59, 59), EncodeDate(2024, 9, 1),
                               EncodeDateTime(2100, 2, 28, 0, 0, 1)};
    for (const QLocale& locale : locales) {
        const TFormatSettings fs = FormatSettingsFromLocale(locale);
        for (TDateTime t : times) {
            const QString text = DateTimeToStr(t, fs);
            TDateTime back = 0;
            ASSERT_TRUE(TryReadDateTime(text, back, fs))
                << locale.name().toStdString() << ": " << text.toStdString();
            // The text holds whole seconds, so half a second is the limit for having read the
            // right one.
            EXPECT_NEAR(back, t, OneSecond / 2) << text.toStdString();
        }
    }
}

TEST(SettingsTextTest, TextsThatAreNoDateTimeFail) {
    const TFormatSettings fs = GermanFormatSettings();
    const char* bad[] = {"",
                         "gestern",
                         "31.02.2024 10:00:00",
                         "01.01.2024 25:00:00",
                         "01.01.2024x",
                         "1.1.",
                         "01.01.2024 10:00:00 Uhr",
                         "01-01-2024"};
    for (const char* text : bad) {
        // The 7 is a marker: a failed read must leave the variable as it was, so callers can
        // preset their default.
        TDateTime v = 7;
        EXPECT_FALSE(TryReadDateTime(QLatin1String(text), v, fs)) << text;
        EXPECT_EQ(v, 7) << text;
    }
}

TEST(SettingsTextTest, ColumnsAndScales) {
    EXPECT_EQ(ColumnsText({1, 2, 3, 4}), QStringLiteral("1,2,3,4,"));
    EXPECT_EQ(ReadColumns(ColumnsText({3, 0, 12, 1})), (TDatColOrder{3, 0, 12, 1}));
    // An empty text gives the default order, not four zeros.
    EXPECT_EQ(ReadColumns(QString()), DefaultColOrder());
    const TFormatSettings de = GermanFormatSettings();
    EXPECT_EQ(RangeText(1.0, de), QStringLiteral("1,0"));
    // One decimal, with the exact half rounded up: 2.25 becomes 2,3.
    EXPECT_EQ(RangeText(2.25, de), QStringLiteral("2,3"));
    EXPECT_EQ(RangeText(1000, de), QStringLiteral("1000,0"));
    // Large values change to an exponent with five significant digits, so 123456 is shown as
    // 1,2346E5.
    EXPECT_EQ(RangeText(123456, de), QStringLiteral("1,2346E5"));
}

} // namespace
