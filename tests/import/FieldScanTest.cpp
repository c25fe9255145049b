// Value readers and field cutting of the text import.
#include "import/core/FieldScan.h"
#include "tests/support/TestUtil.h"

#include <charconv>
#include <cmath>
#include <string>
#include <vector>

using namespace fieldscan;

namespace {
// Checks field cutting and value reading on tables of texts, then against two references: the
// shared QString field readers and std::from_chars. The cutting tests go through one helper that
// calls the cutter until the view is empty, so each call has to take something off the front of
// the view. A quote of 0 selects the plain cutter, another character the one that understands
// quotes. The number and time readers are called directly, with outputs preset to values no case
// expects.
std::vector<std::string> Fields(std::string_view line, char delim, char quote) {
    std::vector<std::string> out;
    std::string scratch;
    // The loop ends with the view, so a delimiter at the very end adds no empty last field: "a;b;"
    // gives "a" and "b". Each field is copied into a string before the next call gets the same
    // scratch buffer.
    while (!line.empty())
        out.emplace_back(quote ? NextQuotedField(line, delim, quote, scratch)
                               : NextField(line, delim));
    return out;
}
using V = std::vector<std::string>;
} // namespace

TEST(FieldScan, ScanDateTimeForms) {
    const TDateTime m1 = EncodeDateTime(2024, 3, 1, 0, 5);
    struct Case {
        const char* text;
        int tmKorr;
        bool ok;
        TDateTime want;
    } cases[] = {
        {"2024-03-01 00:05", 0, true, m1},
        {"01-03-2024 00:05", 0, true, m1},
        {"01.03.2024 00:05", 0, true, m1},
        {"2024.03.01 00:05", 0, true, m1},
        {"01.03.2024 00:05:59", 0, true, m1}, // seconds ignored
        {"  01.03.2024   00:05  ", 0, true, m1},
        {"01.03.2024 00:30", -1, true, EncodeDateTime(2024, 2, 29, 23, 30)},
        {"01.03.2024 23:30", 2, true, EncodeDateTime(2024, 3, 2, 1, 30)},
        {"01.03.2024", 0, false, 0}, // no time part
        {"31.02.2024 10:00", 0, false, 0},
        {"01.03.2024 25:61", 0, false, 0},
        {"01.03.2024 24:00", 0, false, 0},
        {"2024-03 00:05", 0, false, 0}, // dash form started: no dot form any more
        {"1.2.3.4 00:05", 0, false, 0},
        {"", 0, false, 0},
        {"heute 12:00", 0, false, 0},
    };
    for (const Case& c : cases) {
        // No case wants 123, so a refused text passes only if the reader itself sets the time to
        // 0.
        TDateTime t = 123;
        EXPECT_EQ(ScanDateTime(std::string_view(c.text), c.tmKorr, t), c.ok) << c.text;
        EXPECT_NEAR(t, c.want, 1e-9) << c.text;
    }
}

// A point is read as the decimal sign even when the comma is chosen. A thousands separator is
// therefore not dropped but makes the text unreadable: "1.234,5" fails with ',' and "1,234.5"
// fails with '.'.
TEST(FieldScan, ScanFloatWithDecimalSeparator) {
    struct Case {
        const char* text;
        char dec;
        bool ok;
        float want;
    } cases[] = {
        {"1,5", ',', true, 1.5f},   {"1.5", ',', true, 1.5f}, // a "." stays a decimal point
        {"1.234,5", ',', false, 0}, {"1,234.5", '.', false, 0}, {" -0.125 ", '.', true, -0.125f},
        {"+2e3", '.', true, 2000},  {"1E-2", '.', true, 0.01f}, {".5", '.', true, 0.5f},
        {"5.", '.', true, 5},       {"", '.', false, 0},        {"1e", '.', false, 0},
        {"inf", '.', false, 0},     {"nan", '.', false, 0},     {"0x10", '.', false, 0},
        {"1e39", '.', false, 0}, // beyond single precision
        {"12 kWh", '.', false, 0},
    };
    for (const Case& c : cases) {
        std::string_view s(c.text);
        std::string scratch;
        float x = 99;
        // No text here contains the '\0' passed as delimiter, so the whole text is one value. The
        // view must come back empty after a refusal too.
        EXPECT_EQ(ScanFloat(s, '\0', c.dec, x, scratch), c.ok) << c.text;
        EXPECT_FLOAT_EQ(x, c.want) << c.text;
        EXPECT_TRUE(s.empty()) << c.text;
    }
}

// Hexadecimal may begin with "$", "0x" or "x": 1F is 1 * 16 + 15 = 31. Decimal values wrap to 16
// bits, so 65537 - 65536 gives 1, but 99999999999 is refused. In "01 .03" the blank before the
// delimiter spoils the value, yet the view still moves past the point to "03".
TEST(FieldScan, ScanWordCutsAtDelimiter) {
    struct Case {
        const char* text;
        char delim;
        bool ok;
        uint16_t want;
        const char* rest;
    } cases[] = {
        {" 12 ", '\0', true, 12, ""},
        {"$1F", '\0', true, 31, ""},
        {"0x1f", '\0', true, 31, ""},
        {"x1F", '\0', true, 31, ""},
        {"-1", '\0', true, 65535, ""}, // kept in 16 bits
        {"65537", '\0', true, 1, ""},
        {"12a", '\0', false, 0, ""},
        {"", '\0', false, 0, ""},
        {"$", '\0', false, 0, ""},
        {"99999999999", '\0', false, 0, ""},
        {"01.03.2024", '.', true, 1, "03.2024"},
        {"01 .03", '.', false, 0, "03"},
    };
    for (const Case& c : cases) {
        std::string_view s(c.text);
        uint16_t w = 7;
        EXPECT_EQ(ScanWord(s, c.delim, w), c.ok) << c.text;
        EXPECT_EQ(w, c.want) << c.text;
        EXPECT_EQ(s, c.rest) << c.text;
    }
}

TEST(FieldScan, FieldsWithAndWithoutQuotes) {
    EXPECT_EQ(Fields("a\t\tc", '\t', 0), (V{"a", "", "c"}));
    EXPECT_EQ(Fields("a\t\tc", '\t', '"'), (V{"a", "c"})); // the empty field is lost
    EXPECT_EQ(Fields("a;;c", ';', 0), (V{"a", "", "c"}));
    EXPECT_EQ(Fields("a;;c", ';', '"'), (V{"a", "", "c"}));
    EXPECT_EQ(Fields("a;b;", ';', 0), (V{"a", "b"}));
    EXPECT_EQ(Fields("\"a;b\";c", ';', '"'), (V{"a;b", "c"}));
    EXPECT_EQ(Fields("\"x \"\"y\"\" z\";2", ';', '"'), (V{"x \"y\" z", "2"}));
    EXPECT_EQ(Fields("\"open;2", ';', '"'), (V{"\"open;2"})); // closing quote missing
    // Text between the closing quote and the delimiter is dropped, whereas a field whose closing
    // quote is missing keeps its opening quote and runs to the end of the line.
    EXPECT_EQ(Fields("\"ab\"cd;2", ';', '"'), (V{"ab", "2"}));
    EXPECT_EQ(Fields("\"\";\"\";3", ';', '"'), (V{"", "", "3"}));
    EXPECT_EQ(Fields("  'a' ;b", ';', '\''), (V{"a", "b"}));
}

#include "util/NumberUtils.h"

// The import cuts fields on views for speed; it must cut them as the shared field readers do.
TEST(FieldScan, SameFieldsAsTheSharedReaders) {
    const char* lines[] = {"a\t\tc",       "a;;c;",      "\"a;b\";c",   "\"x \"\"y\"\"\";2",
                           "\"open;2",     "\"ab\"cd;2", "\"\";\"\";3", "  \t a ; b ",
                           "\"a\" ;\"b\"", "\"\"\"\";x", ";",           "\"q"};
    // The delimiter is ';' throughout, so the tabs in these texts are ordinary blanks within a
    // field.
    for (const char* line : lines)
        for (QChar quote : {QChar(0), QChar(u'"')}) {
            QString s = QString::fromLatin1(line), f;
            std::vector<std::string> shared;
            // Ends on the same condition as the helper, so the comparison covers the number of
            // fields as well as their text.
            while (!s.isEmpty()) {
                if (quote.unicode())
                    NextQuotedField(s, QLatin1Char(';'), quote, f);
                else
                    NextField(s, QLatin1Char(';'), f);
                shared.push_back(f.toStdString());
            }
            EXPECT_EQ(Fields(line, ';', char(quote.unicode())), shared)
                << line << int(quote.unicode());
        }
}

TEST(FieldScan, DecimalNumbersAsTheStandardConversionReadsThem) {
    // Generated texts of 1 to 20 digits with the point anywhere: the short path for up to 15
    // digits must round exactly as the full conversion does.
    uint32_t seed = 12345;
    // Unsigned arithmetic wraps modulo 2^32, which is well defined, and the fixed seed gives the
    // same texts on each run, so a failure can be repeated.
    auto next = [&seed] { return seed = seed * 1664525u + 1013904223u; };
    for (int n = 0; n < 20000; ++n) {
        const int digits = 1 + int(next() % 20);
        std::string t = next() % 4 == 0 ? "-" : "";
        // Ranges from 0 to digits. Both ends give a number without a point: the loop skips k == 0
        // and stops before k == digits, so no text begins or ends with one.
        const int point = int(next() % unsigned(digits + 1));
        for (int k = 0; k < digits; ++k) {
            if (k == point && k > 0) t += '.';
            t += char('0' + next() % 10);
        }
        double got = 0, want = 0;
        ASSERT_TRUE(fieldscan::StrToFloatView(std::string_view(t), got)) << t;
        std::from_chars(t.data(), t.data() + t.size(), want);
        // Compared exactly, not within a tolerance, because a difference in the last bit is what
        // this test looks for.
        ASSERT_EQ(got, want) << t;
        // -0.0 == 0.0 holds, so a sign lost on a text such as "-0.0" shows only in the sign bit.
        ASSERT_EQ(std::signbit(got), std::signbit(want)) << t;
    }
}
