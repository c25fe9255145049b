// JSON lines and the InfluxDB line protocol of readings: parsed back, escaped, timed.
#include "export/core/StreamForms.h"
#include "tests/support/MonthData.h"
#include "tests/support/TestUtil.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <cmath>
#include <ctime>
#include <limits>

using testdata::Reading;

namespace {

// The system zone is Europe/Berlin while a test runs; afterwards it is what it was.
class BerlinZone : public ::testing::Test {
protected:
    void SetUp() override {
        FHad = qEnvironmentVariableIsSet("TZ");
        FOld = qgetenv("TZ");
        qputenv("TZ", "Europe/Berlin");
        tzset();
    }
    void TearDown() override {
        if (FHad)
            qputenv("TZ", FOld);
        else
            qunsetenv("TZ");
        tzset();
    }

private:
    QByteArray FOld;
    bool FHad = false;
};

} // namespace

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
        EXPECT_EQ(float(o[QStringLiteral("consumption")].toDouble()), readings[i].E);
        EXPECT_EQ(float(o[QStringLiteral("second")].toDouble()), readings[i].P);
    }
    // Non-finite values stay as null: the reading is kept, JSON has no literal for them.
    const QJsonObject last = QJsonDocument::fromJson(lines[3]).object();
    EXPECT_TRUE(last[QStringLiteral("consumption")].isNull());
    EXPECT_TRUE(last[QStringLiteral("second")].isNull());
}

TEST(LineProtocol, TagValuesAreEscapedAsTheProtocolReadsThem) {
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
