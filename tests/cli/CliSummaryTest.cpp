// summary as a process: the JSON form held against sums worked out from the readings, every
// sensor with --all, and a damaged month file named with exit code 1 while the rest is shown.
#include "CliFixture.h"

#include "platform/FloatFormat.h"
#include "tests/output/OutputTestUtil.h"
#include "tests/support/YearData.h"
#include "util/MonthNames.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

namespace {

// Runs the tool's summary and report commands on generated month files and holds the output
// against sums taken from the same generated data. Most JSON checks share one helper, which adds
// the command and --json, checks the exit code and hands back the parsed object; the table, PDF
// and wrong-call checks run the tool directly. The data folder is made in set-up because month
// files are put into it before the tool starts. Exit code 0 goes with a full result, 1 with a
// result despite a damaged file, and 2 with a refused call.
class CliSummaryTest : public CliTest {
protected:
    void SetUp() override {
        CliTest::SetUp();
        QDir().mkpath(DataFolder());
    }
    // The exit code and the parse are checked with EXPECT, so a failure is recorded and the test
    // runs on. Output that does not parse gives an empty object, and the caller's lookups then
    // fail as well. A run expected to end with code 1 must still print valid JSON.
    QJsonObject Json(const QStringList& args, int wantCode = 0, QByteArray* err = nullptr) {
        const TCliRun run = Cli(QStringList{QStringLiteral("summary")} + args +
                                QStringList{QStringLiteral("--json")});
        EXPECT_EQ(run.Code, wantCode) << run.Err.toStdString();
        if (err) *err = run.Err;
        QJsonParseError error;
        const QJsonDocument doc = QJsonDocument::fromJson(run.Out, &error);
        EXPECT_EQ(error.error, QJsonParseError::NoError) << run.Out.toStdString();
        return doc.object();
    }
};

TEST_F(CliSummaryTest, MonthsWeeksAndDaysOfOneSensor) {
    const testdata::TYearData data(3);
    data.Write(DataFolder());
    QJsonObject o = Json({QStringLiteral("-s"), QStringLiteral("3"), QStringLiteral("--year"),
                          QStringLiteral("2024"), QStringLiteral("--compare")});
    EXPECT_EQ(o.value(QStringLiteral("year")).toInt(), 2024);
    EXPECT_EQ(o.value(QStringLiteral("by")).toString(), QStringLiteral("month"));
    QJsonArray sensors = o.value(QStringLiteral("sensors")).toArray();
    ASSERT_EQ(sensors.size(), 1);
    QJsonObject s = sensors.at(0).toObject();
    EXPECT_EQ(s.value(QStringLiteral("sensor")).toInt(), 3);
    EXPECT_EQ(s.value(QStringLiteral("kind")).toString(), QStringLiteral("Strom"));
    EXPECT_EQ(s.value(QStringLiteral("unit")).toString(), QStringLiteral("kWh"));
    // The expected year is built from the month sums and compared below without a tolerance, so
    // the JSON numbers must read back as exactly these doubles.
    double year = 0, before = 0;
    int64_t records = 0;
    for (int m = 1; m <= 12; ++m) {
        year += data.MonthSum(2024, m);
        before += data.MonthSum(2023, m);
        records += int64_t(data.Month(2024, m).size());
    }
    EXPECT_EQ(s.value(QStringLiteral("total")).toDouble(), year);
    EXPECT_EQ(s.value(QStringLiteral("previous_total")).toDouble(), before);
    EXPECT_EQ(s.value(QStringLiteral("records")).toInteger(), records);
    QJsonArray periods = s.value(QStringLiteral("periods")).toArray();
    ASSERT_EQ(periods.size(), 12);
    for (int m = 1; m <= 12; ++m) {
        const QJsonObject p = periods.at(m - 1).toObject();
        EXPECT_EQ(p.value(QStringLiteral("period")).toString(),
                  QStringLiteral("2024-%1").arg(m, 2, 10, QLatin1Char('0')));
        // August 2024 has no readings, so its total must be null and not 0. isNull() is false for
        // a missing key, so this also proves that the key is there. The month keeps its place in
        // the list, with its 2023 value beside it.
        if (m == 8) {
            EXPECT_TRUE(p.value(QStringLiteral("total")).isNull());
        } else {
            EXPECT_EQ(p.value(QStringLiteral("total")).toDouble(), data.MonthSum(2024, m)) << m;
        }
        EXPECT_EQ(p.value(QStringLiteral("previous")).toDouble(), data.MonthSum(2023, m)) << m;
        EXPECT_EQ(p.value(QStringLiteral("records")).toInteger(),
                  int64_t(data.Month(2024, m).size()));
    }
    // Index 4 is May, which is only partly covered. The exact comparison with 67.7 holds because
    // coverage is a percentage given to one decimal; a full month such as January gives 100.
    EXPECT_EQ(periods.at(4).toObject().value(QStringLiteral("coverage")).toDouble(), 67.7);
    EXPECT_EQ(periods.at(0).toObject().value(QStringLiteral("coverage")).toDouble(), 100.0);

    // Weeks of 2025: week 1 from 30 December 2024; the year before has no readings at all.
    o = Json({QStringLiteral("-s"), QStringLiteral("3"), QStringLiteral("--year=2025"),
              QStringLiteral("--by=week")});
    s = o.value(QStringLiteral("sensors")).toArray().at(0).toObject();
    // This run has no --compare, so the keys for the year before are left out altogether. A
    // compared run keeps them and sets them to null where there is nothing to compare with.
    EXPECT_FALSE(s.contains(QStringLiteral("previous_total")));
    periods = s.value(QStringLiteral("periods")).toArray();
    ASSERT_EQ(periods.size(), 52);
    const QJsonObject w1 = periods.at(0).toObject();
    EXPECT_EQ(w1.value(QStringLiteral("period")).toString(), QStringLiteral("2025-W01"));
    // Week 1 runs from Monday to Sunday, 5 January; the second date is the Monday after it. Its
    // total must therefore take in 30 and 31 December, which lie in a month file of the year
    // before.
    EXPECT_EQ(w1.value(QStringLiteral("total")).toDouble(),
              data.DatedSum(EncodeDate(2024, 12, 30), EncodeDate(2025, 1, 6)));
    EXPECT_FALSE(w1.contains(QStringLiteral("previous")));

    // Days, compared: 29 February and the year before 2023 have nothing to compare with.
    o = Json({QStringLiteral("-s"), QStringLiteral("3"), QStringLiteral("--year=2024"),
              QStringLiteral("--by=day"), QStringLiteral("--compare")});
    periods = o.value(QStringLiteral("sensors"))
                  .toArray()
                  .at(0)
                  .toObject()
                  .value(QStringLiteral("periods"))
                  .toArray();
    ASSERT_EQ(periods.size(), 366);
    // The list starts at 0 and has an entry for each day of the leap year: 31 days of January and
    // 28 of February come before the 29th, so it stands at index 59 and 1 March at 60.
    const QJsonObject leap = periods.at(59).toObject();
    EXPECT_EQ(leap.value(QStringLiteral("period")).toString(), QStringLiteral("2024-02-29"));
    EXPECT_TRUE(leap.value(QStringLiteral("previous")).isNull());
    double day = 0;
    // DaySum reports whether the day has a sum. Without this check the comparison below could run
    // against the initial 0.
    ASSERT_TRUE(data.DaySum(EncodeDate(2024, 3, 1), day));
    EXPECT_EQ(periods.at(60).toObject().value(QStringLiteral("total")).toDouble(), day);
    o = Json({QStringLiteral("-s"), QStringLiteral("3"), QStringLiteral("--year=2023"),
              QStringLiteral("--compare")});
    s = o.value(QStringLiteral("sensors")).toArray().at(0).toObject();
    EXPECT_TRUE(s.value(QStringLiteral("previous_total")).isNull());
}

TEST_F(CliSummaryTest, AllSensorsAndADamagedMonthFile) {
    testdata::TYearData(1).Write(DataFolder());
    const testdata::TYearData gas(9);
    gas.Write(DataFolder());
    // Sensor 20 has a file of 2023 only, sensor 5 a damaged one in 2024.
    testdata::WriteMonthFile(DataFolder(), 20, 2023, 6,
                             testdata::Rows({Reading(EncodeDate(2023, 6, 1), 20, 1.5f)}));
    testutil::WriteFile(MonthPath(QStringLiteral("EM05-202403.dat")), "EM1000 DATA FIL");
    QByteArray err;
    QJsonObject o = Json({QStringLiteral("--all"), QStringLiteral("--year=2024")}, 1, &err);
    EXPECT_TRUE(err.contains("EM05-202403.dat")) << err.toStdString();
    QJsonArray sensors = o.value(QStringLiteral("sensors")).toArray();
    // Sensors come in ascending order: 1, 5 and 9. Sensor 5 is listed although its one file of
    // 2024 cannot be read, while sensor 20, with no file in that year, is left out.
    ASSERT_EQ(sensors.size(), 3);
    EXPECT_EQ(sensors.at(0).toObject().value(QStringLiteral("sensor")).toInt(), 1);
    EXPECT_EQ(sensors.at(1).toObject().value(QStringLiteral("sensor")).toInt(), 5);
    const QJsonObject g = sensors.at(2).toObject();
    EXPECT_EQ(g.value(QStringLiteral("sensor")).toInt(), 9);
    EXPECT_EQ(g.value(QStringLiteral("kind")).toString(), QStringLiteral("Gas"));
    EXPECT_EQ(g.value(QStringLiteral("unit")).toString(), QStringLiteral("m³"));
    // Index 2 is March, the very month in which sensor 5's file is damaged; the gas sensor's sum
    // must not suffer from it.
    EXPECT_EQ(g.value(QStringLiteral("periods"))
                  .toArray()
                  .at(2)
                  .toObject()
                  .value(QStringLiteral("total"))
                  .toDouble(),
              gas.MonthSum(2024, 3));

    // With the year before, sensor 20 is among them; its 2024 has no readings.
    o = Json({QStringLiteral("--all"), QStringLiteral("--year=2024"), QStringLiteral("--compare")},
             1);
    sensors = o.value(QStringLiteral("sensors")).toArray();
    ASSERT_EQ(sensors.size(), 4);
    const QJsonObject w = sensors.at(3).toObject();
    EXPECT_EQ(w.value(QStringLiteral("sensor")).toInt(), 20);
    EXPECT_TRUE(w.value(QStringLiteral("total")).isNull());
    // The single reading of 1.5 has an exact binary form, so it passes from float to double
    // unchanged and can be compared exactly.
    EXPECT_EQ(w.value(QStringLiteral("previous_total")).toDouble(), 1.5);

    // The table form: a line per sensor and period, the year's lines, the damaged file named.
    const TCliRun text = Cli({QStringLiteral("summary"), QStringLiteral("--all"),
                              QStringLiteral("--year"), QStringLiteral("2024")});
    EXPECT_EQ(text.Code, 1);
    const QString out = QString::fromUtf8(text.Out);
    EXPECT_TRUE(out.contains(QStringLiteral("     9  2024-03"))) << out.toStdString();
    // The leading line break ties the match to the start of a row, so that the 1 is the whole
    // sensor number and not the end of a longer one.
    EXPECT_TRUE(out.contains(QRegularExpression(QStringLiteral("\n +1  2024-08 +keine Daten"))));
    EXPECT_TRUE(out.contains(QStringLiteral("Sensor 9 (Gas)\nJahr 2024: ")));
    EXPECT_TRUE(text.Err.contains("EM05-202403.dat"));
}

// The year report through poppler: two pages, the year's figures, the extremes, the table.
TEST_F(CliSummaryTest, YearReport) {
    const testdata::TYearData data(3);
    data.Write(DataFolder());
    const QString pdf = Home() + QStringLiteral("/jahr.pdf");
    const TCliRun run =
        Cli({QStringLiteral("report"), QStringLiteral("-s"), QStringLiteral("3"),
             QStringLiteral("--year"), QStringLiteral("2024"), QStringLiteral("-o"), pdf});
    ASSERT_EQ(run.Code, 0) << run.Err.toStdString();
    EXPECT_EQ(outputtest::PdfInfo(pdf, QStringLiteral("Pages")), QStringLiteral("2"));
    const QString text = outputtest::PdfText(pdf);
    // The extracted text has a form feed after each page, so the split can leave an empty last
    // piece. That is why at least two pieces are asked for here, while the page count itself is
    // checked above.
    const QStringList pages = text.split(QLatin1Char('\f'));
    ASSERT_GE(pages.size(), 2);
    EXPECT_TRUE(pages[0].contains(QStringLiteral("Jahresbericht 2024"))) << text.toStdString();
    // The report was called without --compare and still shows the year before.
    EXPECT_TRUE(pages[0].contains(QStringLiteral("Jahr 2023: ")));
    // Both searches start at January and hold month numbers from 1, hence the -1 when the name is
    // looked up. Months without a file are skipped, as the report must not name August as the
    // lowest. The strict comparisons keep the earlier month when two are equal.
    int high = 1, low = 1;
    for (int m = 1; m <= 12; ++m) {
        if (!data.HasFile(2024, m)) continue;
        if (data.MonthSum(2024, m) > data.MonthSum(2024, high)) high = m;
        if (data.MonthSum(2024, m) < data.MonthSum(2024, low)) low = m;
    }
    const TFormatSettings de = GermanFormatSettings();
    const auto number = [&de](double v) { return FloatToStrF(v, ffFixed, 15, 2, de); };
    EXPECT_TRUE(pages[0].contains(
        QStringLiteral("Höchster Monatsverbrauch: %1 %2 kWh")
            .arg(GermanMonthNames().at(high - 1), number(data.MonthSum(2024, high)))));
    EXPECT_TRUE(pages[0].contains(
        QStringLiteral("Niedrigster Monatsverbrauch: %1 %2 kWh")
            .arg(GermanMonthNames().at(low - 1), number(data.MonthSum(2024, low)))));
    EXPECT_TRUE(pages[0].contains(QStringLiteral("Bericht vom ")));
    // The table: every month with both years, August without readings.
    EXPECT_TRUE(pages[1].contains(QStringLiteral("Monatsverbrauch 2024")));
    // The gaps between the columns vary in width, so the row is matched with a pattern: 2024
    // first, then 2023. The numbers are escaped because a separator such as a point would
    // otherwise match any character.
    EXPECT_TRUE(pages[1].contains(
        QRegularExpression(QStringLiteral("Januar +%1 +%2")
                               .arg(QRegularExpression::escape(number(data.MonthSum(2024, 1))),
                                    QRegularExpression::escape(number(data.MonthSum(2023, 1)))))))
        << pages[1].toStdString();
    EXPECT_TRUE(pages[1].contains(QRegularExpression(QStringLiteral("August +keine Daten"))));
    EXPECT_TRUE(pages[1].contains(QStringLiteral("Sensor 3 (Strom), Jahr 2024")));

    // A year report and a month report exclude each other, so giving both options is refused as a
    // wrong call.
    const TCliRun both = Cli({QStringLiteral("report"), QStringLiteral("-s"), QStringLiteral("3"),
                              QStringLiteral("--year=2024"), QStringLiteral("--month=2024-03"),
                              QStringLiteral("-o"), pdf});
    EXPECT_EQ(both.Code, 2);
}

// Each call breaks one rule: no sensor given, a sensor together with --all, no year, a year of two
// digits, an unknown period. All must end with code 2 and a message, which keeps them apart from
// the 1 of a damaged file.
TEST_F(CliSummaryTest, WrongCalls) {
    const QStringList wrong[] = {
        {QStringLiteral("--year=2024")},
        {QStringLiteral("-s"), QStringLiteral("1"), QStringLiteral("--all"),
         QStringLiteral("--year=2024")},
        {QStringLiteral("-s"), QStringLiteral("1")},
        {QStringLiteral("-s"), QStringLiteral("1"), QStringLiteral("--year=24")},
        {QStringLiteral("-s"), QStringLiteral("1"), QStringLiteral("--year=2024"),
         QStringLiteral("--by=quarter")},
    };
    for (const QStringList& args : wrong) {
        const TCliRun run = Cli(QStringList{QStringLiteral("summary")} + args);
        EXPECT_EQ(run.Code, 2) << args.join(QLatin1Char(' ')).toStdString();
        EXPECT_FALSE(run.Err.isEmpty());
    }
}

} // namespace
