// Strict conversions of integers and floats, and rounding to the even neighbour.
#include "platform/Convert.h"
#include "platform/Exceptions.h"
#include "tests/support/TestUtil.h"

#include <cmath>

namespace {

// Runs tables of texts and numbers through the conversions, with the limits of each type among
// them. The Try functions report success and hand the value back through a reference, StrToIntDef
// falls back to a given value, and StrToInt and StrToFloat throw EConvertError with a German
// message. Hexadecimal input is read as a bit pattern, so all 32 bits set give -1 as an int.
TEST(StrToInt, AcceptedForms) {
    const struct {
        const char* text;
        int value;
    } cases[] = {
        {"123", 123},
        {" 42", 42},
        {"-7", -7},
        {"+7", 7},
        {"$FF", 255},
        {"$ff", 255},
        {"0x1A", 26},
        {"0X1a", 26},
        {"x10", 16},
        {"-$10", -16},
        {"$FFFFFFFF", -1},
        {"2147483647", 2147483647},
        {"-2147483648", -2147483647 - 1},
    };
    for (const auto& c : cases) {
        int v = 0;
        EXPECT_TRUE(TryStrToInt(QString::fromUtf8(c.text), v)) << c.text;
        EXPECT_EQ(v, c.value) << c.text;
    }
}

// A space is accepted in front of an integer but not behind it. The variable starts at 99 to show
// that a refused text leaves it untouched.
TEST(StrToInt, RejectedForms) {
    for (const char* text : {"", " ", "+", "--1", "12 ", "1a", "$", "0x", "1,5", "1.0",
                             "2147483648", "-2147483649", "$100000000", "$FG"}) {
        int v = 99;
        EXPECT_FALSE(TryStrToInt(QString::fromUtf8(text), v)) << text;
        EXPECT_EQ(v, 99) << text;
    }
    EXPECT_EQ(StrToIntDef(QStringLiteral("abc"), -1), -1);
    // FAIL leaves the test when nothing is thrown; an exception of another type is not caught here
    // and fails the test too.
    try {
        StrToInt(QStringLiteral("abc"));
        FAIL() << "no exception";
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("'abc' ist kein gültiger Integerwert"));
    }
}

TEST(StrToInt64, FullRange) {
    int64_t v = 0;
    EXPECT_TRUE(TryStrToInt64(QStringLiteral("9223372036854775807"), v));
    EXPECT_EQ(v, INT64_MAX);
    EXPECT_TRUE(TryStrToInt64(QStringLiteral("-9223372036854775808"), v));
    EXPECT_EQ(v, INT64_MIN);
    EXPECT_FALSE(TryStrToInt64(QStringLiteral("9223372036854775808"), v));
    // Eight hex digits fit in 64 bits without touching the sign, so the result is positive here
    // and -1 in the int version. Sixteen F's set the sign bit, and a seventeenth digit is refused.
    EXPECT_TRUE(TryStrToInt64(QStringLiteral("$FFFFFFFF"), v));
    EXPECT_EQ(v, 4294967295);
    EXPECT_TRUE(TryStrToInt64(QStringLiteral("$FFFFFFFFFFFFFFFF"), v));
    EXPECT_EQ(v, -1);
    EXPECT_FALSE(TryStrToInt64(QStringLiteral("$10000000000000000"), v));
}

// Unlike integers, floats may have spaces on both sides. A number too small for a double becomes
// 0, as with 1e-400, while one too large, such as 1e400, is refused.
TEST(StrToFloat, StrictWithTheLocaleSeparator) {
    const struct {
        const char* text;
        double value;
    } good[] = {{"1,5", 1.5}, {" -2,25 ", -2.25}, {"1E3", 1000}, {"1,5e-3", 0.0015},
                {"+,5", 0.5}, {"3,", 3},          {"1e-400", 0}, {"0012", 12}};
    for (const auto& c : good) {
        double v = 99;
        EXPECT_TRUE(TryStrToFloat(QString::fromUtf8(c.text), v, QLatin1Char(','))) << c.text;
        EXPECT_DOUBLE_EQ(v, c.value) << c.text;
    }
    for (const char* text :
         {"", "1.5", "1,5x", "1E", "1E+", ",", "-", "1.000,5", "1e400", "1,2,3", "E3", "1 5"}) {
        double v = 99;
        EXPECT_FALSE(TryStrToFloat(QString::fromUtf8(text), v, QLatin1Char(','))) << text;
        EXPECT_EQ(v, 99) << text;
    }
    double v = 0;
    EXPECT_TRUE(TryStrToFloat(QStringLiteral("1.5"), v, QLatin1Char('.')));
    EXPECT_EQ(v, 1.5);
    EXPECT_FALSE(TryStrToFloat(QStringLiteral("1,5"), v, QLatin1Char('.')));
    try {
        // The trailing x makes this text invalid whichever separator is in force.
        StrToFloat(QStringLiteral("1,5x"));
        FAIL() << "no exception";
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("'1,5x' ist kein gültiger Gleitkommawert"));
    }
}

// The large case is a true tie, as a double holds 1e12 + 0.5 exactly, and it goes down to the even
// number.
TEST(Round, TiesGoToTheEvenNeighbour) {
    const struct {
        double value;
        int64_t rounded;
    } cases[] = {{0.5, 0},   {1.5, 2},   {2.5, 2},
                 {-2.5, -2}, {-3.5, -4}, {2.4999, 2},
                 {2.6, 3},   {-0.6, -1}, {1e12 + 0.5, 1000000000000}};
    for (const auto& c : cases) EXPECT_EQ(Round(c.value), c.rounded) << c.value;
    // Values outside the 64-bit range stop at its ends and NaN gives 0; a plain C++ cast would be
    // undefined for all three.
    EXPECT_EQ(Round(1e300), INT64_MAX);
    EXPECT_EQ(Round(-1e300), INT64_MIN);
    EXPECT_EQ(Round(std::nan("")), 0);
}

} // namespace
