// JSON lines and the InfluxDB line protocol of readings: parsed back, escaped, timed.
#include "export/core/StreamForms.h"
#include "tests/support/MonthData.h"
#include "tests/support/TestUtil.h"
#include "tests/support/TimeZone.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

using testdata::Reading;

namespace {

using BerlinZone = BerlinZoneTest;

} // namespace

// Checks three text forms of readings: JSON lines, the recorder's JSON line and the line protocol.
// JSON is parsed back with Qt and its numbers are narrowed to float, since the stored values are
// singles; the text itself is checked for needless digits. The line protocol is compared as whole
// bytes under a fixture for the Berlin time zone, because its times are counted in UTC. A value
// that is not finite becomes null in JSON but drops the whole reading from the line protocol.
TEST(JsonLines, EveryReadingReadsBackToTheStoredSingle) {
    const float inf = std::numeric_limits<float>::infinity();
    const std::vector<TZData> readings{
        Reading(EncodeDateTime(2024, 3, 1, 0, 5), 1, 0.004f, 0.1f, 5),
        Reading(EncodeDateTime(2024, 3, 1, 0, 10), 9, 22.76f, 1234.567f, 5),
        Reading(EncodeDateTime(2024, 3, 1, 0, 15), 17, 1e-7f, 3.4e38f, 60),
        Reading(EncodeDateTime(2024, 3, 1, 0, 20), 1, std::nanf(""), inf, 5),
        Reading(std::nan(""), 1, 1.0f, 1.0f, 5),
    };
    const TStreamOutcome out = BuildJsonLines(readings);
    EXPECT_EQ(out.Written, 4);
    EXPECT_EQ(out.Skipped, 1); // the reading without a time
    ASSERT_TRUE(out.Bytes.endsWith('\n'));
    // Without chopped(1) the final newline would give split a fifth, empty line.
    const QList<QByteArray> lines = out.Bytes.chopped(1).split('\n');
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines[0], QByteArray(R"({"time":"2024-03-01T00:05:00","sensor":1,"interval":5,)"
                                   R"("consumption":0.004,"second":0.1})"));
    // No value is longer than it needs to be: 22.76, not 22.75999967008829.
    EXPECT_TRUE(lines[1].contains("\"consumption\":22.76,")) << lines[1].constData();
    for (int i = 0; i < 3; ++i) {
        QJsonParseError err;
        const QJsonObject o = QJsonDocument::fromJson(lines[i], &err).object();
        ASSERT_EQ(err.error, QJsonParseError::NoError) << lines[i].constData();
        EXPECT_EQ(o[QStringLiteral("sensor")].toInt(), readings[i].Nr);
        EXPECT_EQ(o[QStringLiteral("interval")].toInt(), readings[i].Iv);
        // 22.76 parsed as a double is not the widened single; narrowing it back to float makes the
        // exact comparison valid.
        EXPECT_EQ(float(o[QStringLiteral("consumption")].toDouble()), readings[i].E);
        EXPECT_EQ(float(o[QStringLiteral("second")].toDouble()), readings[i].P);
    }
    // Non-finite values stay as null: the reading is kept, JSON has no literal for them.
    const QJsonObject last = QJsonDocument::fromJson(lines[3]).object();
    // A missing key would be undefined, which isNull does not accept, so this also proves that the
    // field is written.
    EXPECT_TRUE(last[QStringLiteral("consumption")].isNull());
    EXPECT_TRUE(last[QStringLiteral("second")].isNull());
}

TEST(LineProtocol, TagValuesAreEscapedAsTheProtocolReadsThem) {
    // Space, comma and equals sign each get a backslash; a backslash already there gets none, so
    // C:\x stays as it is. The table shows them in C++ spelling, doubled.
    const struct {
        const char* in;
        const char* out;
    } cases[] = {{"Strom", "Strom"}, {"Haus 2", "Haus\\ 2"}, {"a,b", "a\\,b"},    {"k=v", "k\\=v"},
                 {"C:\\x", "C:\\x"}, {"Wärme", "Wärme"},     {" =,", "\\ \\=\\,"}};
    for (const auto& c : cases)
        EXPECT_EQ(EscapeLineProtocolTag(QString::fromUtf8(c.in)), QByteArray(c.out)) << c.in;
}

TEST_F(BerlinZone, LineProtocolTimesAreNanosecondsThroughTheSystemZone) {
    const std::vector<TZData> readings{
        Reading(EncodeDateTime(2024, 3, 1, 0, 5), 1, 0.004f, 0.1f, 5),   // CET
        Reading(EncodeDateTime(2024, 3, 31, 1, 55), 1, 0.5f, 2.0f, 5),   // before the change
        Reading(EncodeDateTime(2024, 3, 31, 3, 0), 1, 0.5f, 2.0f, 5),    // CEST, 5 min later
        Reading(EncodeDateTime(2024, 7, 1, 12, 0), 9, 0.25f, 812.5f, 5), // gas: the meter field
        Reading(EncodeDateTime(2024, 7, 1, 12, 5), 1, std::nanf(""), 1.0f, 5),
        Reading(EncodeDateTime(2024, 7, 1, 12, 10), 17, 1.0f,
                -std::numeric_limits<float>::infinity(), 5),
    };
    const TStreamOutcome out = BuildLineProtocol(readings);
    // 00:05 CET is 23:05 UTC the day before. 01:55 CET and 03:00 CEST are 00:55 and 01:00 UTC, so
    // their stamps differ by 300 seconds although the clock moves on by 65 minutes. The last two
    // readings are skipped for one non-finite value each, though the other value is finite.
    EXPECT_EQ(out.Written, 4);
    EXPECT_EQ(out.Skipped, 2);
    EXPECT_EQ(out.Bytes, QByteArray("strovia,sensor=1,kind=Strom consumption=0.004,power=0.1 "
                                    "1709247900000000000\n"
                                    "strovia,sensor=1,kind=Strom consumption=0.5,power=2 "
                                    "1711846500000000000\n"
                                    "strovia,sensor=1,kind=Strom consumption=0.5,power=2 "
                                    "1711846800000000000\n"
                                    "strovia,sensor=9,kind=Gas consumption=0.25,meter=812.5 "
                                    "1719828000000000000\n"));
}

// Whether a shorter decimal would read back to the same single: then the text is too long.
bool ShorterWouldDo(const QByteArray& text, float v) {
    // Counts the significant digits before any exponent, leaving out leading zeros: 0.004 has one,
    // 1234.567 has seven. A plain 0 has none, so the loop below does not run and the text passes.
    int digits = 0;
    for (const char c : text.left(text.indexOf('e') < 0 ? text.size() : text.indexOf('e')))
        if (c >= '0' && c <= '9' && (digits > 0 || c != '0')) ++digits;
    // Tries each smaller number of digits. For 22.76 the three-digit 22.8 is another single, so
    // nothing shorter will do; for 22.76000 four digits already read back equal and the text is
    // too long.
    for (int p = 1; p < digits; ++p) {
        char buf[400];
        std::snprintf(buf, sizeof buf, "%.*g", p, double(v));
        if (float(std::strtod(buf, nullptr)) == v) return true;
    }
    return false;
}

// The recorder's lines: every single reads back equal from text no longer than it needs;
// the time and the counts as they are, non-finite values as null.
TEST(JsonLines, RecordedReadingsAreTheirSinglesShortest) {
    // Awkward singles: 16777217 cannot be held and becomes 16777216, 3.4028235e38 is the largest
    // finite one and 2.5e-45 lies among the denormals. The comparisons use the rounded value, not
    // the decimal typed here.
    const std::pair<float, float> values[] = {
        {22.76f, 1234.567f}, {0.1f, 0.004f},   {1e-7f, 3.4028235e38f}, {16777217.0f, 0.0f},
        {-0.5f, 2.5e-45f},   {1.0f / 3, 7.0f}, {123456.79f, 0.3f},
    };
    for (const auto& [e, p] : values) {
        const TZData r = Reading(EncodeDateTime(2024, 3, 1, 0, 5), 17, e, p, 15);
        const QByteArray line = RecordedReadingJson(r, 3);
        QJsonParseError err;
        const QJsonObject o = QJsonDocument::fromJson(line, &err).object();
        ASSERT_EQ(err.error, QJsonParseError::NoError) << line.constData();
        EXPECT_EQ(o[QStringLiteral("time")].toString(), QStringLiteral("2024-03-01T00:05:00"));
        EXPECT_EQ(o[QStringLiteral("sensor")].toInt(), 17);
        EXPECT_EQ(o[QStringLiteral("interval")].toInt(), 15);
        EXPECT_EQ(o[QStringLiteral("dropped")].toInt(), 3);
        EXPECT_EQ(float(o[QStringLiteral("E")].toDouble()), e) << line.constData();
        EXPECT_EQ(float(o[QStringLiteral("P")].toDouble()), p) << line.constData();
        // Cuts the raw digits out of the line, as parsing loses them. The 3 covers two quotes and
        // the colon, and the value ends at the next comma, so another field has to follow both E
        // and P.
        const auto number = [&](const char* key) {
            const qsizetype at =
                line.indexOf(QByteArray("\"") + key + "\":") + qsizetype(strlen(key)) + 3;
            return line.mid(at, line.indexOf(',', at) - at);
        };
        EXPECT_FALSE(ShorterWouldDo(number("E"), e)) << line.constData();
        EXPECT_FALSE(ShorterWouldDo(number("P"), p)) << line.constData();
    }
    EXPECT_TRUE(RecordedReadingJson(Reading(EncodeDateTime(2024, 3, 1, 0, 5), 1, 22.76f, 1, 5), 0)
                    .contains("\"E\":22.76,"));
    const QJsonObject odd =
        QJsonDocument::fromJson(
            RecordedReadingJson(Reading(EncodeDateTime(2024, 3, 1, 0, 5), 1, std::nanf(""),
                                        std::numeric_limits<float>::infinity(), 5),
                                0))
            .object();
    EXPECT_TRUE(odd[QStringLiteral("E")].isNull());
    EXPECT_TRUE(odd[QStringLiteral("P")].isNull());
}
