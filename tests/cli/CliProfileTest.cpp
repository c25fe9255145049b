// profile as a process: the JSON form held against the fixture's known power per quarter hour,
// the table form, gas, a damaged month file named with exit code 1, and the usage errors.
#include "CliFixture.h"

#include "tests/support/ProfileData.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cmath>

namespace {

// Runs the profile command and checks its JSON and table forms against means computed from the
// generated readings that were written to disk. Profile starts the tool with a fixed time zone,
// Json adds --json and parses the result, and ExpectProfiles compares the three series of 96
// quarter hours. Work days are Monday to Friday, 2 to 6 in a week counted from Sunday as 1; the
// weekend is whatever remains. Each test writes the months it needs before its first call, since
// SetUp only makes the folder.
bool WorkDay(TDateTime d) {
    return DayOfWeek(d) >= 2 && DayOfWeek(d) <= 6;
}

class CliProfileTest : public CliTest {
protected:
    void SetUp() override {
        CliTest::SetUp();
        QDir().mkpath(DataFolder());
    }
    // The fixture is stamped in Berlin's time; the tool reads it in that zone.
    TCliRun Profile(const QStringList& args) const {
        return CliWithEnv(QStringList{QStringLiteral("profile")} + args,
                          {QStringLiteral("TZ=Europe/Berlin")});
    }
    // Returns the parsed object; on unreadable output the failure is recorded and the object is
    // empty. The checks are EXPECT because the ASSERT macros cannot be used in a function that
    // returns a value. Callers that need the text as printed pass raw.
    QJsonObject Json(const QStringList& args, int wantCode = 0, QByteArray* raw = nullptr) {
        const TCliRun run = Profile(args + QStringList{QStringLiteral("--json")});
        EXPECT_EQ(run.Code, wantCode) << run.Err.toStdString();
        if (raw) *raw = run.Out;
        QJsonParseError error;
        const QJsonDocument doc = QJsonDocument::fromJson(run.Out, &error);
        EXPECT_EQ(error.error, QJsonParseError::NoError) << run.Out.toStdString();
        return doc.object();
    }
    // The three profiles of the JSON form against the fixture's means over from..to.
    void ExpectProfiles(const QJsonObject& o, TDateTime from, TDateTime to) {
        const QJsonObject profiles = o.value(QStringLiteral("profiles")).toObject();
        const struct {
            const char* key;
            std::function<bool(TDateTime)> take;
        } kinds[] = {{"all", [](TDateTime) { return true; }},
                     {"work", WorkDay},
                     {"weekend", [](TDateTime d) { return !WorkDay(d); }}};
        for (const auto& k : kinds) {
            const QJsonArray values = profiles.value(QLatin1String(k.key)).toArray();
            // An ASSERT here leaves only this helper, not the calling test; it keeps the loop from
            // indexing a series of the wrong length.
            ASSERT_EQ(values.size(), 96) << k.key;
            for (int q = 0; q < 96; ++q) {
                const double want = data.Mean(from, to, q, k.take);
                const QJsonValue got = values.at(q);
                // A quarter hour without readings has a mean of NaN in the fixture. JSON has no
                // such number, so the tool must write null there and not 0.
                if (std::isnan(want))
                    EXPECT_TRUE(got.isNull()) << k.key << " " << q;
                else
                    EXPECT_EQ(got.toDouble(), want) << k.key << " " << q;
            }
        }
    }

    testdata::TProfileData data;
};

TEST_F(CliProfileTest, MonthAndYearAgainstTheFixture) {
    data.Write(DataFolder(), 2024, 1, 12);
    // A reading is stamped with the end of its quarter hour, so the one for 23:45 to 24:00 on 31
    // December carries 1 January and lies in the next year's file. Without January 2025 the year
    // would lack its last value.
    data.Write(DataFolder(), 2025, 1, 1);
    QByteArray raw;
    const QJsonObject march = Json(
        {QStringLiteral("-s"), QStringLiteral("1"), QStringLiteral("--month=2024-03")}, 0, &raw);
    // The keys in their documented order.
    EXPECT_TRUE(raw.startsWith("{\"sensor\":1,\"from\":\"2024-03-01\",\"to\":\"2024-04-01\","
                               "\"unit\":\"kW\",\"days\":30,\"base_load\":0.25,\"profiles\":{"
                               "\"all\":["))
        << raw.toStdString();
    ExpectProfiles(march, EncodeDate(2024, 3, 1), EncodeDate(2024, 4, 1));

    const QJsonObject year = Json({QStringLiteral("--sensor"), QStringLiteral("1"),
                                   QStringLiteral("--year"), QStringLiteral("2024")});
    EXPECT_EQ(year.value(QStringLiteral("from")).toString(), QStringLiteral("2024-01-01"));
    EXPECT_EQ(year.value(QStringLiteral("to")).toString(), QStringLiteral("2025-01-01"));
    // 2024 has 366 days; the day without readings in March leaves 365.
    EXPECT_EQ(year.value(QStringLiteral("days")).toInt(), 365);
    EXPECT_EQ(year.value(QStringLiteral("base_load")).toDouble(), 0.25);
    ExpectProfiles(year, EncodeDate(2024, 1, 1), EncodeDate(2025, 1, 1));

    // The table: a line per quarter hour with the three means, then the base load.
    const TCliRun text = Profile({QStringLiteral("-s"), QStringLiteral("1"), QStringLiteral("-m"),
                                  QStringLiteral("2024-03")});
    ASSERT_EQ(text.Code, 0) << text.Err.toStdString();
    const QStringList lines = QString::fromUtf8(text.Out).split(QLatin1Char('\n'));
    // One title, one heading, 96 quarter hours, the base load, and the empty piece after the final
    // line feed: 100 in all.
    ASSERT_EQ(lines.size(), 1 + 1 + 96 + 1 + 1) << text.Out.toStdString();
    // The span in the locale's short date form, as the tool's other dates.
    EXPECT_EQ(lines[0],
              QStringLiteral("Tagesprofil Sensor 1 (Strom), 01.03.2024 bis 31.03.2024, 30 "
                             "Tage mit Messwerten, mittlere Leistung in kW"));
    EXPECT_EQ(lines[1].simplified(), QStringLiteral("Viertelstunde Alle Tage Werktage Wochenende"));
    // Row q of the table is lines[2 + q] and starts at q times 15 minutes: 12 is 03:00, 28 is
    // 07:00, 95 is 23:45. simplified() folds the column padding, so the widths are not tested
    // here.
    EXPECT_EQ(lines[2 + 12].simplified(), QStringLiteral("03:00–03:15 0,250 0,250 0,250"));
    // Only the work day and weekend columns are compared; the mean over all days depends on how
    // many of each the month has.
    EXPECT_TRUE(lines[2 + 28].simplified().endsWith(QStringLiteral(" 2,500 0,500")))
        << lines[2 + 28].toStdString();
    EXPECT_EQ(lines[2 + 95].simplified(), QStringLiteral("23:45–24:00 0,500 0,500 0,500"));
    // The yearly figure takes 365 days of 24 hours: 0.25 kW times 8760 h is 2190 kWh, written with
    // the German thousands point.
    EXPECT_EQ(lines[98], QStringLiteral("Grundlast: 0,25 kW = 2.190 kWh im Jahr"));
    EXPECT_TRUE(text.Err.isEmpty());
}

TEST_F(CliProfileTest, GasIsInCubicMetresPerHour) {
    testdata::TProfileData gas(9);
    // July is written too, because its file holds the last quarter hour of June.
    gas.Write(DataFolder(), 2024, 6, 7);
    const QJsonObject o =
        Json({QStringLiteral("-s"), QStringLiteral("9"), QStringLiteral("--month=2024-06")});
    // JSON spells the unit in plain ASCII as m3/h, while the table form prints m³/h.
    EXPECT_EQ(o.value(QStringLiteral("unit")).toString(), QStringLiteral("m3/h"));
    EXPECT_EQ(o.value(QStringLiteral("days")).toInt(), 30);
    const TCliRun text =
        Profile({QStringLiteral("-s"), QStringLiteral("9"), QStringLiteral("--month=2024-06")});
    const QString out = QString::fromUtf8(text.Out);
    EXPECT_TRUE(out.contains(QStringLiteral("Sensor 9 (Gas)"))) << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("Durchfluss in m³/h")));
    EXPECT_TRUE(out.endsWith(QStringLiteral("Grundlast: 0,25 m³/h = 2.190 m³ im Jahr\n")));
}

TEST_F(CliProfileTest, ADamagedMonthFileIsNamedAndTheRestShown) {
    data.Write(DataFolder(), 2024, 3, 4);
    // The good March file is replaced after the fixture has written it, so only April's is left to
    // read.
    testutil::WriteFile(MonthPath(QStringLiteral("EM01-202403.dat")), "EM1000 DATA FIL");
    // Called through Profile and not Json, since the messages on standard error and the figures
    // are both needed from the same run.
    const TCliRun run = Profile({QStringLiteral("-s"), QStringLiteral("1"),
                                 QStringLiteral("--month=2024-03"), QStringLiteral("--json")});
    EXPECT_EQ(run.Code, 1);
    EXPECT_TRUE(run.Err.contains("EM01-202403.dat")) << run.Err.toStdString();
    const QJsonObject o = QJsonDocument::fromJson(run.Out).object();
    // What April's file holds of March: its last quarter hour.
    EXPECT_EQ(o.value(QStringLiteral("days")).toInt(), 1);
    const QJsonArray all =
        o.value(QStringLiteral("profiles")).toObject().value(QStringLiteral("all")).toArray();
    EXPECT_TRUE(all.at(0).isNull());
    EXPECT_EQ(all.at(95).toDouble(), 0.5);

    // A month without any file: no readings, said so; not an error.
    const TCliRun empty =
        Profile({QStringLiteral("-s"), QStringLiteral("2"), QStringLiteral("--year=2023")});
    EXPECT_EQ(empty.Code, 0);
    EXPECT_TRUE(empty.Out.endsWith("Keine Messwerte in dieser Zeitspanne.\n"))
        << empty.Out.toStdString();
    const QJsonObject none =
        Json({QStringLiteral("-s"), QStringLiteral("2"), QStringLiteral("--year=2023")});
    EXPECT_EQ(none.value(QStringLiteral("days")).toInt(), 0);
    // Without readings the base load is null, so that it cannot be mistaken for a measured 0.
    EXPECT_TRUE(none.value(QStringLiteral("base_load")).isNull());
    const QJsonArray work =
        none.value(QStringLiteral("profiles")).toObject().value(QStringLiteral("work")).toArray();
    // The length is checked first; the loop below would pass on an empty array without testing
    // anything.
    ASSERT_EQ(work.size(), 96);
    for (const QJsonValue& v : work) EXPECT_TRUE(v.isNull());
}

TEST_F(CliProfileTest, UsageErrors) {
    const struct {
        QStringList args;
        const char* message;
    } cases[] = {
        {{QStringLiteral("-s"), QStringLiteral("1")}, "Entweder --month oder --year angeben."},
        {{QStringLiteral("-s"), QStringLiteral("1"), QStringLiteral("-m"),
          QStringLiteral("2024-03"), QStringLiteral("--year=2024")},
         "Entweder --month oder --year angeben."},
        {{QStringLiteral("-s"), QStringLiteral("1"), QStringLiteral("--year=24")},
         "Ungültiges Jahr: 24 (erlaubt sind 1901 bis 2100)"},
        {{QStringLiteral("-s"), QStringLiteral("1"), QStringLiteral("--month=2024-13")},
         "Ungültiger Monat: 2024-13 (erwartet JJJJ-MM)"},
        {{QStringLiteral("--year=2024")}, "--sensor"},
        {{QStringLiteral("-s"), QStringLiteral("24"), QStringLiteral("--year=2024")}, "24"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.join(QLatin1Char(' ')).toStdString());
        const TCliRun run = Profile(c.args);
        EXPECT_EQ(run.Code, 2);
        EXPECT_TRUE(run.Err.contains(c.message)) << run.Err.toStdString();
        // Messages go to standard error alone, so a program reading the output gets nothing from a
        // refused call.
        EXPECT_TRUE(run.Out.isEmpty());
    }
}

} // namespace
