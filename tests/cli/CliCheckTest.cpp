// strovia-cli check as a process on month files in the data folder: the JSON form, the
// filter, the table, and the exit code when a file cannot be read.
#include "tests/cli/CliFixture.h"
#include "tests/support/SystemSupport.h"

#include <QFile>

namespace {

// Runs the check command on a folder with one incomplete and one complete month and compares its
// output with figures that can be counted by hand. Readings() builds an unbroken run of 5-minute
// readings, and SetUp turns two such runs into month files before each test. One test reads the
// JSON form with and without a filter, the other the German table beside a file that cannot be
// opened.
std::vector<TZData> Readings(int sensor, TDateTime t, int count) {
    std::vector<TZData> v;
    for (int i = 0; i < count; ++i) v.push_back(Reading(t + i * 5 * OneMinute, sensor, 0.1f, 0, 5));
    return v;
}

class CliCheckTest : public CliTest {
protected:
    void SetUp() override {
        CliTest::SetUp();
        // Sensor 1 in March: 10:00 and 10:05, then 10:20; sensor 2 in April complete.
        std::vector<TZData> march = Readings(1, EncodeDateTime(2024, 3, 5, 10, 0), 2);
        // From 10:05 to 10:20 are three intervals of 5 minutes, so two readings are missing. 10:00
        // to 10:20 would hold 5 readings, of which 3 exist: 60 % coverage.
        march.push_back(Reading(EncodeDateTime(2024, 3, 5, 10, 20), 1, 0.1f, 0, 5));
        WriteMonth(QStringLiteral("EM01-202403.dat"), march);
        WriteMonth(QStringLiteral("EM02-202404.dat"), Readings(2, EncodeDate(2024, 4, 1), 3));
    }
};

TEST_F(CliCheckTest, JsonOfEveryMonthFileAndOfTheOneAskedFor) {
    const TCliRun all = Cli({QStringLiteral("check"), QStringLiteral("--json")});
    // The exit code stays 0 although a gap is found: findings are a result of the check, not a
    // failure of it.
    EXPECT_EQ(all.Code, 0) << all.Err.toStdString();
    // Compared as one string, so the order of keys, the single decimal of coverage and the final
    // newline are fixed as well. "record":3 is the reading after the gap, counted from 1. A month
    // without findings keeps an empty array.
    EXPECT_EQ(
        all.Out,
        R"({"files":[{"sensor":1,"month":"2024-03","file":"EM01-202403.dat","records":3,)"
        R"("expected":5,"coverage":60.0,"findings":[{"kind":"gap","from":"2024-03-05T10:05:00",)"
        R"("to":"2024-03-05T10:20:00","missing":2,"interval":5,"record":3}]},)"
        R"({"sensor":2,"month":"2024-04","file":"EM02-202404.dat","records":3,"expected":3,)"
        R"("coverage":100.0,"findings":[]}]})"
        "\n");
    EXPECT_TRUE(all.Err.isEmpty());

    const TCliRun one =
        Cli({QStringLiteral("check"), QStringLiteral("--sensor"), QStringLiteral("2"),
             QStringLiteral("--month"), QStringLiteral("2024-04"), QStringLiteral("--json")});
    EXPECT_EQ(one.Code, 0);
    EXPECT_TRUE(one.Out.startsWith(R"({"files":[{"sensor":2,"month":"2024-04")"))
        << one.Out.toStdString();
    EXPECT_FALSE(one.Out.contains("\"sensor\":1"));
}

TEST_F(CliCheckTest, TableAndAFileThatCannotBeRead) {
    const testutil::TUnreadableFile unreadable(MonthPath(QStringLiteral("EM03-202403.dat")));
    ASSERT_TRUE(unreadable.Unavailable().isEmpty()) << unreadable.Unavailable().toStdString();
    const TCliRun run = Cli({QStringLiteral("check")});
    // One unreadable file makes the exit code 1, yet the other months still get their rows. The
    // bad file shows up twice: as "nicht lesbar" in the table and by name on standard error.
    EXPECT_EQ(run.Code, 1);
    const QString out = QString::fromUtf8(run.Out);
    EXPECT_TRUE(out.contains(
        QStringLiteral("     1  03.2024           3         5        60,0 %        1")))
        << out.toStdString();
    EXPECT_TRUE(
        out.contains(QStringLiteral("Lücke         05.03.2024 10:05:00  05.03.2024 10:20:00  "
                                    "2 Messwerte fehlen (Intervall 5 min)")))
        << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("nicht lesbar")));
    EXPECT_TRUE(run.Err.contains("EM03-202403.dat")) << run.Err.toStdString();

    const TCliRun wrong =
        Cli({QStringLiteral("check"), QStringLiteral("--month"), QStringLiteral("03.2024")});
    // The table prints months as 03.2024, but the option takes the form 2024-03 and refuses the
    // other with code 2.
    EXPECT_EQ(wrong.Code, 2);
}

} // namespace
