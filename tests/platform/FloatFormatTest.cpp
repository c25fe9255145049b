// Float texts of the original platform's forms.
#include "platform/FloatFormat.h"
#include "tests/support/TestUtil.h"

namespace {

struct Case {
    double value;
    TFloatFormat format;
    int precision, digits;
    const char* text;
};

TEST(FloatToStrF, FormsWithTheGermanSeparator) {
    const Case cases[] = {
        // Fixed: Precision significant digits first, then exactly Digits decimals.
        {1234.5678, ffFixed, 6, 3, "1234,570"},
        {0.1, ffFixed, 6, 3, "0,100"},
        {double(0.1f), ffFixed, 6, 3, "0,100"},
        {-2.5, ffFixed, 6, 2, "-2,50"},
        {123.456, ffFixed, 5, 2, "123,46"},
        {12345.678, ffFixed, 5, 2, "12346,00"},
        {0.0005, ffFixed, 6, 3, "0,001"},
        {2.5, ffFixed, 6, 0, "3"},
        {0.0004, ffFixed, 6, 3, "0,000"},
        {-0.0004, ffFixed, 6, 3, "0,000"},
        {0, ffFixed, 6, 2, "0,00"},
        // More integer digits than the precision: exponent form.
        {1234567, ffFixed, 6, 2, "1,23457E6"},
        {999999.7, ffFixed, 6, 2, "1E6"},
        {99999.5, ffFixed, 5, 2, "1E5"},
        // General: trailing zeros removed, exponent for very small or large values.
        {1234.5, ffGeneral, 15, 0, "1234,5"},
        {-0.5, ffGeneral, 15, 0, "-0,5"},
        {0, ffGeneral, 15, 0, "0"},
        {0.0001, ffGeneral, 15, 0, "0,0001"},
        {0.00001, ffGeneral, 15, 0, "1E-5"},
        {1e20, ffGeneral, 15, 0, "1E20"},
        {123456, ffGeneral, 3, 0, "1,23E5"},
        {1.5e-7, ffGeneral, 15, 2, "1,5E-07"},
        {0.05, ffGeneral, 1, 0, "0,05"},
        // Exponent: Precision digits in all, signed exponent of at least Digits digits.
        {1234.5, ffExponent, 4, 2, "1,235E+03"},
        {0.0005, ffExponent, 3, 1, "5,00E-4"},
        {0, ffExponent, 4, 2, "0,000E+00"},
        {-1.5, ffExponent, 1, 0, "-2E+0"},
        // Number: fixed with thousands separators.
        {1234567.891, ffNumber, 10, 2, "1.234.567,89"},
        {-1234.5, ffNumber, 6, 1, "-1.234,5"},
        {999, ffNumber, 4, 0, "999"},
    };
    const TFormatSettings fs = GermanFormatSettings();
    for (const Case& c : cases)
        EXPECT_EQ(FloatToStrF(c.value, c.format, c.precision, c.digits, fs),
                  QString::fromUtf8(c.text))
            << c.value << " format " << c.format << " " << c.precision << "/" << c.digits;
}

TEST(FloatToStrF, SeparatorAndSpecialValues) {
    TFormatSettings fs = GermanFormatSettings();
    fs.DecimalSeparator = QLatin1Char('.');
    EXPECT_EQ(FloatToStrF(2.25, ffFixed, 6, 2, fs), QStringLiteral("2.25"));
    EXPECT_EQ(FloatToStr(1.0 / 3.0, fs), QStringLiteral("0.333333333333333"));
    EXPECT_EQ(FloatToStrF(std::numeric_limits<double>::infinity(), ffFixed, 6, 2),
              QStringLiteral("INF"));
    EXPECT_EQ(FloatToStrF(std::nan(""), ffGeneral, 6, 2), QStringLiteral("NAN"));
}

} // namespace
