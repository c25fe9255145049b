// The program's number texts: significant digits, engineering and SI-prefix forms, padding.
#include "util/NumberUtils.h"
#include "tests/support/TestUtil.h"

#include <cmath>

namespace {

// Compares number texts with tables of expected strings, from scaled digits through exponent and
// prefix forms to the reader that turns such texts back into values. Most calls pass the comma
// explicitly, while those without a separator depend on the German locale of the tests. The tables
// run in loops of non-fatal checks, so a failing row is reported with its input and the remaining
// rows still run. The last part covers whole numbers and splitting a line into fields.
const QChar kComma = QLatin1Char(',');
// The micro sign, U+00B5. The Greek letter mu, U+03BC, looks alike but is a different character,
// and the reader refuses it.
const QString kMicro = QString(QChar(0x00B5));

TEST(FormatSignificant, DigitsSeparatorAndScale) {
    const struct {
        int count;
        double value;
        const char* text;
        int index;
    } cases[] = {
        {3, 1.5, "1,50", 6},
        {3, 15, "15,0", 6},
        {3, 150, "150", 6},
        {3, 0.5, "0,500", 6},
        {3, 1500, "1,50", 7},
        {3, 0.002, "2,00", 5},
        {2, 150, "150", 6},
        {3, -1.5, "-1,50", 6},
        {9, 1.5, "1,5000000", 6},
        {1, 1.5, "1,5", 6},
        {3, 1e-16, "0,000", 6},
        {3, 0, "0,000", 6},
        {3, 2.5e-7, "0,250", 4},
        {3, 5e6, "5,00", 8},
        {3, 1.2e12, "1,20", 10},
        // Just below a power of ten the separator follows the rounded digits.
        {3, 9.9996, "10,0", 6},
        {4, 0.0999, "0,0999", 6},
        {8, 0.99999, "0,99999000", 6},
    };
    for (const auto& c : cases) {
        // No row expects 0, so an index the function failed to set would show up.
        int index = 0;
        EXPECT_EQ(FormatSignificant(c.count, kComma, c.value, index), QString::fromUtf8(c.text))
            << c.count << " " << c.value;
        EXPECT_EQ(index, c.index) << c.count << " " << c.value;
    }
}

// Zero digits means as many as needed, without trailing zeros. One digit gives a whole number
// without exponent, with halves going to the even neighbour: 2.5 becomes 2 and 3.5 becomes 4. The
// switch to the next power comes early: 998 stays as it is but 999 becomes 0,999E3, and likewise
// 0.0998 becomes 99,8E-3.
TEST(FloatToStrNormalized, EngineeringForms) {
    const struct {
        int digits;
        double value;
        const char* text;
    } cases[] = {
        {0, 1500, "1,5E3"},      {0, 2, "2"},     {0, 0.25, "0,25"},
        {0, 999, "0,999E3"},     {0, 998, "998"}, {0, 0.0998, "99,8E-3"},
        {0, 1000, "1E3"},        {0, 0.1, "0,1"}, {0, -1500, "-1,5E3"},
        {0, 1e-16, "0"},         {0, 0, "0"},     {3, 0.000047, "47,0E-6"},
        {1, 2.5, "2"},           {1, 3.5, "4"},   {1, 1500.4, "1500"},
        {4, 1234567, "1,235E6"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FloatToStrNormalized(c.digits, kComma, c.value), QString::fromUtf8(c.text))
            << c.digits << " " << c.value;
    // Code 0 takes the locale's separator (German in tests).
    EXPECT_EQ(FloatToStrNormalized(0, QChar(), 1500), QStringLiteral("1,5E3"));
}

// The separator text appears only together with a letter, so 12 gives 12,0 with no blank at the
// end. With one digit the number is rounded whole and gets no letter: 1500.6 becomes 1501.
TEST(FloatToStrPrefix, PrefixLetters) {
    const struct {
        int digits;
        const char* sep;
        double value;
        QString text;
    } cases[] = {
        {3, " ", 1500, QStringLiteral("1,50 k")},
        {3, " ", 0.0047, QStringLiteral("4,70 m")},
        {3, " ", 2.5e-7, QStringLiteral("0,250 ") + kMicro},
        {3, "", 1500, QStringLiteral("1,50k")},
        {3, " ", 5e6, QStringLiteral("5,00 M")},
        {3, " ", 12, QStringLiteral("12,0")},
        {0, " ", 1500, QStringLiteral("1,5 k")},
        {1, " ", 1500.6, QStringLiteral("1501")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FloatToStrPrefix(c.digits, QString::fromUtf8(c.sep), kComma, c.value), c.text)
            << c.digits << " " << c.value;
}

// Case decides between m for 0.005 and M for 5000000. Empty text is valid and means 0, but a
// letter without a number is an error, and so is a point where the comma was asked for.
TEST(StrToFloatPrefix, ReadsPrefixLettersExactly) {
    const struct {
        QString text;
        bool ok;
        double value;
    } cases[] = {
        {QStringLiteral("2,5 k"), true, 2500},
        {QStringLiteral("2,5k"), true, 2500},
        {QStringLiteral(" 12 "), true, 12},
        {QStringLiteral("1,5E3"), true, 1500},
        {QString(), true, 0},
        {QStringLiteral("5 m"), true, 0.005},
        {QStringLiteral("5 M"), true, 5e6},
        {QStringLiteral("3 ") + kMicro, true, 3e-6},
        {QStringLiteral("1,5 T"), true, 1.5e12},
        {QStringLiteral("3 x"), false, 0},
        {kMicro, false, 0},
        {QStringLiteral("3 ") + QChar(0x03BC), false, 0}, // Greek mu is not the micro sign
        {QStringLiteral("2.5k"), false, 0},
        {QStringLiteral("k"), false, 0},
    };
    for (const auto& c : cases) {
        // Starts at -1 so that the empty text, which must yield 0, proves the value was written.
        double v = -1;
        EXPECT_EQ(StrToFloatPrefix(c.text, v, kComma), c.ok) << c.text.toStdString();
        if (c.ok) {
            // The tolerance is relative to the expected value; for 0 it shrinks to nothing and
            // demands an exact match.
            EXPECT_NEAR(v, c.value, std::fabs(c.value) * 1e-12) << c.text.toStdString();
        }
    }
}

TEST(FloatToStrNum, DispatchesOnTheFormat) {
    EXPECT_EQ(FloatToStrNum(ffFixed, 6, 3, 1.5), QStringLiteral("1,500"));
    EXPECT_EQ(FloatToStrNum(ffFixed, 6, 2, 1234.567), QStringLiteral("1234,57"));
    // The second argument limits the significant digits before the decimals are filled: five
    // digits make 1234,6, then a zero pads it to two places.
    EXPECT_EQ(FloatToStrNum(ffFixed, 5, 2, 1234.567), QStringLiteral("1234,60"));
    // The 9 has no effect here or in the prefix form, where only the digit count matters.
    EXPECT_EQ(FloatToStrNum(ffNormalized, 0, 9, 1500), QStringLiteral("1,5E3"));
    EXPECT_EQ(FloatToStrNum(ffPrefix, 3, 9, 1500), QStringLiteral("1,50 k"));
}

TEST(IntegerTexts, ZeroWidthAndGroups) {
    EXPECT_EQ(IntToStrZero(2, 7), QStringLiteral("07"));
    // The width counts digits without the sign, whereas IntToStrWidth below includes it: -7 in
    // width 4 gets two blanks.
    EXPECT_EQ(IntToStrZero(2, -5), QStringLiteral("-05"));
    EXPECT_EQ(IntToStrZero(0, 123), QStringLiteral("123"));
    EXPECT_EQ(IntToStrZero(3, 1234), QStringLiteral("1234"));
    // The smallest value has no positive counterpart in 64 bits, so simply negating it would
    // overflow.
    EXPECT_EQ(IntToStrZero(1, INT64_MIN), QStringLiteral("-9223372036854775808"));
    EXPECT_EQ(IntToStrWidth(0, 42), QStringLiteral("42"));
    EXPECT_EQ(IntToStrWidth(5, 42), QStringLiteral("   42"));
    EXPECT_EQ(IntToStrWidth(4, -7), QStringLiteral("  -7"));
    EXPECT_EQ(IntToStrWidth(2, 12345), QStringLiteral("12345"));
    EXPECT_EQ(InsertBlanks(QStringLiteral("12345678"), 3), QStringLiteral("12 345 678"));
    // Groups are counted from the right, and a length that divides evenly must not produce a blank
    // in front.
    EXPECT_EQ(InsertBlanks(QStringLiteral("123456"), 3), QStringLiteral("123 456"));
    EXPECT_EQ(InsertBlanks(QStringLiteral("1234"), 4), QStringLiteral("1234"));
    EXPECT_EQ(InsertBlanks(QStringLiteral("12345"), 0), QStringLiteral("12345"));
}

// Splits a whole line by calling the reader until nothing is left; each call takes its field off
// the front. The line is a copy, so the caller's text is unchanged. A null quote selects the plain
// reader.
std::vector<QString> Fields(QString line, QChar delim, QChar quote = QChar()) {
    std::vector<QString> out;
    QString f;
    // The guard ends the loop after 20 fields, so a reader that fails to shorten the line makes
    // the test fail instead of hang.
    for (int guard = 0; !line.isEmpty() && guard < 20; ++guard) {
        if (quote.isNull())
            NextField(line, delim, f);
        else
            NextQuotedField(line, delim, quote, f);
        out.push_back(f);
    }
    return out;
}

TEST(FieldReaders, PlainAndQuotedFields) {
    const QChar semi = QLatin1Char(';'), tab = QLatin1Char('\t'), dq = QLatin1Char('"');
    const struct {
        QString line;
        QChar delim, quote;
        testutil::TTexts fields;
    } cases[] = {
        {QStringLiteral("a;;c"), semi, QChar(), {"a", "", "c"}},
        {QStringLiteral("a;b;"), semi, QChar(), {"a", "b"}},
        {QStringLiteral("a\t\tc"), tab, dq, {"a", "c"}},
        {QStringLiteral("\"He said \"\"hi\"\" twice\";x"), semi, dq, {"He said \"hi\" twice", "x"}},
        {QStringLiteral("\"abc;def"), semi, dq, {"\"abc;def"}},
        {QStringLiteral("\"\";x"), semi, dq, {"", "x"}},
        {QStringLiteral("\"ab\"cd;x"), semi, dq, {"ab", "x"}},
        {QStringLiteral("  \"a;b\" ;z"), semi, dq, {"a;b", "z"}},
        {QStringLiteral(" 1,5; 2"), semi, dq, {"1,5", "2"}},
    };
    // A delimiter at the end adds no empty field, and a run of tabs counts as one gap while ;;
    // yields an empty field. Without a closing quote the rest is taken literally, delimiter
    // included. Text between a closing quote and the delimiter is dropped.
    for (const auto& c : cases)
        EXPECT_EQ(Fields(c.line, c.delim, c.quote), c.fields) << c.line.toStdString();
    QString rest, f = QStringLiteral("old");
    // Fields never calls the reader with an empty line, so this checks separately that the old
    // field content is cleared.
    NextField(rest, semi, f);
    EXPECT_TRUE(f.isEmpty());
    EXPECT_TRUE(rest.isEmpty());
}

} // namespace
