// Integer texts in the numeric fields' radixes and their text helpers.
#include "util/NumEditUtils.h"
#include "platform/Exceptions.h"
#include "tests/support/TestUtil.h"

namespace {

// The integer part is grouped in threes from the right and the fraction from the left, so
// "1234567,1234567" becomes "1 234 567" and "123 456 7". A sign, an exponent or a trailing unit
// stays outside the groups, outer blanks are dropped, and a null separator leaves the digits
// ungrouped.
TEST(NumEditUtils, GroupThousandsGroupsIntegerAndFractionDigits) {
    const struct {
        const char* text;
        char sep;
        const char* grouped;
    } cases[] = {
        {"1234567,1234567", ' ', "1 234 567,123 456 7"},
        {"1234567,123", ' ', "1 234 567,123"},
        {"-1234", ' ', "-1 234"},
        {"123456789E-5", ' ', "123 456 789E-5"},
        {" 123 ", ' ', "123"},
        {"1234,5 k", '.', "1.234,5 k"},
        {"1234", '\0', "1234"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GroupThousands(QString::fromLatin1(c.text), QLatin1Char(c.sep)),
                  QString::fromLatin1(c.grouped))
            << c.text;
}

// Sixteen F digits fill all 64 bits and read as -1, while a sign in front of the prefix negates,
// so "-$10" gives -16. An empty text is refused rather than read as zero.
TEST(NumEditUtils, RadixReadersTakeSignPrefixAndBlanks) {
    const struct {
        char radix; // h, o, b
        const char* text;
        bool ok;
        std::int64_t value;
    } cases[] = {
        {'h', "$FF", true, 255},
        {'h', "ff", true, 255},
        {'h', "-$10", true, -16},
        {'h', "$00 FF", true, 255},
        {'h', "FFFFFFFFFFFFFFFF", true, -1},
        {'h', "", false, 0},
        {'h', "$G1", false, 0},
        {'o', "%17", true, 15},
        {'o', "-17", true, -15},
        {'o', "18", false, 0},
        {'b', "!1 01", true, 5},
        {'b', "102", false, 0},
        {'b', "", false, 0},
    };
    for (const auto& c : cases) {
        std::int64_t v = 0;
        const QString t = QString::fromLatin1(c.text);
        const bool ok = c.radix == 'h'   ? TryHexToInt64(t, v)
                        : c.radix == 'o' ? TryOctToInt64(t, v)
                                         : TryBinToInt64(t, v);
        EXPECT_EQ(ok, c.ok) << c.text;
        // The zeros in the refused rows are placeholders, because the value is compared only when
        // the reader accepts the text.
        if (ok) {
            EXPECT_EQ(v, c.value) << c.text;
        }
    }
    try {
        OctToInt64(QStringLiteral("9"));
        ADD_FAILURE();
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("9 ist kein gültiger Oktalwert"));
    }
    EXPECT_THROW(HexToInt64(QStringLiteral("x")), EConvertError);
    EXPECT_THROW(BinToInt64(QStringLiteral("2")), EConvertError);
}

TEST(NumEditUtils, TextHelpers) {
    // A negative value takes eight hex digits although one is asked for.
    EXPECT_EQ(HexText(-2, 1, 0), QStringLiteral("FFFFFFFE"));
    EXPECT_EQ(BinText(0, 1, 0), QStringLiteral("0"));
    // 64 is 100 in octal, padded to four digits as 0100 and then split in twos.
    EXPECT_EQ(OctText(64, 4, 2), QStringLiteral("01 00"));
    // The sign is not counted among the four digits.
    EXPECT_EQ(DecText(4, 0, true, -5), QStringLiteral("-0005"));
    EXPECT_EQ(FillLeft(QStringLiteral("abc"), QLatin1Char('*'), 2), QStringLiteral("abc"));
    QString s = QStringLiteral("$12_$34");
    EXPECT_EQ(CutPart(s, QLatin1Char('_')), QStringLiteral("$12"));
    EXPECT_EQ(s, QStringLiteral("$34"));
    // Without a separator left, CutPart hands over the whole rest and empties the source, which
    // lets a caller loop until the string is empty.
    EXPECT_EQ(CutPart(s, QLatin1Char('_')), QStringLiteral("$34"));
    EXPECT_TRUE(s.isEmpty());
}

} // namespace
