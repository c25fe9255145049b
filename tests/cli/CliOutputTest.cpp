// What the tool prints: the export byte for byte as the window writes it, and the table
// page's figures as JSON and as text.
#include "CliFixture.h"

#include "store/MonthStore.h"

#include <QFileDialog>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>

namespace {

// Runs the command line tool on month files the tests write themselves and holds its output
// against two references: the file the main window exports from the same data, and sums worked out
// from the readings. Settings and readings must be on disk before either side starts, so the tests
// write them first, then drive the window where one is needed, then call the tool. Electricity,
// gas and water cases share the same readings; the sensor number, the export settings and the
// expected words change.
class CliOutputTest : public CliTest {
protected:
    // March 2024 of sensor: two days and the first reading of the third, 12 hours apart; and
    // a reading of March in April's file, which the export takes as the window does.
    void March(int sensor) {
        // Each energy value is double the one before, so a sum shows which readings went into it:
        // 0.6 can only be 0.2 + 0.4. The 3.2 and 6.4 in April's file would stand out the same way
        // if they slipped into a total.
        const TDateTime d = EncodeDate(2024, 3, 1);
        WriteMonth(GetDataFileName(sensor, d),
                   {Reading(d, sensor, 0.1f, 1.5f), Reading(d + 0.5, sensor, 0.2f, 2.25f),
                    Reading(d + 1, sensor, 0.4f, 3.0f), Reading(d + 1.5, sensor, 0.8f, 4.0f),
                    Reading(d + 2, sensor, 1.6f, 5.0f)});
        WriteMonth(
            GetDataFileName(sensor, IncMonth(d, 1)),
            {Reading(d + 3, sensor, 3.2f, 6.0f), Reading(IncMonth(d, 1), sensor, 6.4f, 7.0f)});
    }
    // The window's export of the month on display into file.
    QByteArray WindowExport(const char* from, int sensor, const QString& file) {
        TfrmMain& w = StartIn(from, sensor);
        // The export dialog is modal and would block inside itmExportClick, so its answer is
        // queued before the click. If the name field is not found the dialog is rejected instead
        // of left waiting.
        ModalSeam::Push([file](QDialog* d) {
            auto* name = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            if (!name) return int(QDialog::Rejected);
            name->setText(file);
            return int(QDialog::Accepted);
        });
        w.itmExportClick();
        Stop();
        return testutil::ReadFile(file);
    }
};

// One export comparison. The name becomes part of the test's name, so it must be unique and hold
// only letters, digits or underscores.
struct TExportCase {
    const char* name;
    int sensor;
    const char* exportSection;
};

class CliExportTest : public CliOutputTest, public ::testing::WithParamInterface<TExportCase> {};

TEST_P(CliExportTest, SameBytesAsTheWindowsExport) {
    const TExportCase& c = GetParam();
    WriteIni(QLatin1String(c.exportSection));
    March(c.sensor);
    // The start date lies in March 2024, so the window shows the month that --month=2024-03 names.
    const QByteArray window =
        WindowExport("10.03.2024 12:00:00", c.sensor, Home() + QStringLiteral("/fenster.csv"));
    // A heading and the March readings make more than four lines; without this check two empty
    // exports would pass as equal.
    ASSERT_GT(window.count('\n'), 4);
    const QStringList args{QStringLiteral("export"), QStringLiteral("--sensor"),
                           QString::number(c.sensor), QStringLiteral("--month=2024-03")};
    const TCliRun out = Cli(args);
    ASSERT_EQ(out.Code, 0) << out.Err.toStdString();
    EXPECT_EQ(out.Out, window);
    EXPECT_EQ(Cli(args + QStringList{QStringLiteral("--output=-")}).Out, window);
    const QString file = Home() + QStringLiteral("/werkzeug.csv");
    const TCliRun toFile = Cli(args + QStringList{QStringLiteral("-o"), file});
    EXPECT_EQ(toFile.Code, 0);
    EXPECT_TRUE(toFile.Out.isEmpty());
    EXPECT_EQ(testutil::ReadFile(file), window);
}

INSTANTIATE_TEST_SUITE_P(
    Formats, CliExportTest,
    ::testing::Values(TExportCase{"Defaults", 3, ""},
                      TExportCase{"SemicolonFilledUnquotedGas", 9,
                                  "[Export]\nSeparator=59\nColwidth=12\nFill=1\nEnclose=0\n"},
                      TExportCase{"TabWater", 17, "[Export]\nSeparator=9\n"},
                      // Outside the export window's 1 to 999: the default width.
                      TExportCase{"HugeWidthIsTheDefault", 3,
                                  "[Export]\nColwidth=100000\nFill=1\n"}),
    [](const auto& info) { return std::string(info.param.name); });

struct TTotalsCase {
    int sensor;
    const char* kind;
    const char* unit;
};

class CliTotalsTest : public CliOutputTest, public ::testing::WithParamInterface<TTotalsCase> {};

// The day rule of the table page: from the day's first record to the next day's first one;
// record 0 is never counted. Numbers at full precision, the float readings summed in double.
TEST_P(CliTotalsTest, JsonAndTextForm) {
    const TTotalsCase& c = GetParam();
    March(c.sensor);
    // The readings are stored as float, so the expected values start from float literals: 0.1f
    // widened to double is about 0.1000000015, and an exact comparison with the double 0.1 would
    // fail.
    const double e[] = {0.1f, 0.2f, 0.4f, 0.8f, 1.6f};
    const TCliRun run =
        Cli({QStringLiteral("totals"), QStringLiteral("--sensor"), QString::number(c.sensor),
             QStringLiteral("--month"), QStringLiteral("2024-03"), QStringLiteral("--json")});
    ASSERT_EQ(run.Code, 0) << run.Err.toStdString();
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(run.Out, &error);
    ASSERT_EQ(error.error, QJsonParseError::NoError) << run.Out.toStdString();
    const QJsonObject o = doc.object();
    EXPECT_EQ(o.value(QStringLiteral("sensor")).toInt(), c.sensor);
    EXPECT_EQ(o.value(QStringLiteral("month")).toString(), QStringLiteral("2024-03"));
    EXPECT_EQ(o.value(QStringLiteral("kind")).toString(), QString::fromUtf8(c.kind));
    EXPECT_EQ(o.value(QStringLiteral("unit")).toString(), QString::fromUtf8(c.unit));
    // The March reading kept in April's file is exported but not counted here.
    EXPECT_EQ(o.value(QStringLiteral("records")).toInt(), 5);
    EXPECT_EQ(o.value(QStringLiteral("total")).toDouble(), e[0] + e[1] + e[2] + e[3] + e[4]);
    const QJsonArray days = o.value(QStringLiteral("days")).toArray();
    ASSERT_EQ(days.size(), 3);
    // A reading at midnight counts both for the day it closes and the day it opens: 0.2 + 0.4 =
    // 0.6, then 0.4 + 0.8 + 1.6 = 2.8, then 1.6. The days therefore add up to 5.0 against a month
    // total of 3.1.
    const std::pair<const char*, double> want[] = {
        {"2024-03-01", e[1] + e[2]}, {"2024-03-02", e[2] + e[3] + e[4]}, {"2024-03-03", e[4]}};
    for (int i = 0; i < 3; ++i) {
        const QJsonObject d = days.at(i).toObject();
        EXPECT_EQ(d.value(QStringLiteral("day")).toString(), QLatin1String(want[i].first));
        EXPECT_EQ(d.value(QStringLiteral("total")).toDouble(), want[i].second) << i;
    }

    const TCliRun text = Cli({QStringLiteral("totals"), QStringLiteral("--sensor"),
                              QString::number(c.sensor), QStringLiteral("--month=2024-03")});
    ASSERT_EQ(text.Code, 0);
    const QString unit = QString::fromUtf8(c.unit);
    // The arg call with two strings fills %2 and %3 in one pass once %1 is gone, and puts the unit
    // in at every %3.
    EXPECT_EQ(QString::fromUtf8(text.Out),
              QStringLiteral("Sensor %1 (%2), März 2024\nDatensätze: 5\nGesamtverbrauch: 3,10 %3\n"
                             "Tagesverbrauch:\n  01.03.2024  0,60 %3\n  02.03.2024  2,80 %3\n"
                             "  03.03.2024  1,60 %3\n")
                  .arg(c.sensor)
                  .arg(QString::fromUtf8(c.kind), unit));
}

INSTANTIATE_TEST_SUITE_P(Kinds, CliTotalsTest,
                         ::testing::Values(TTotalsCase{3, "Strom", "kWh"},
                                           TTotalsCase{9, "Gas", "m³"},
                                           TTotalsCase{17, "Wasser", "m³"}));

// A width outside the range of the export window is read as the default 20: the export is
// as small as ever (it once grew by 100000 characters a field).
TEST_F(CliOutputTest, AWidthOutsideItsRangeExportsWithTheDefault) {
    WriteIni(QStringLiteral("[Export]\nColwidth=100000\nFill=1\nEnclose=0\n"));
    March(3);
    const TCliRun run = Cli({QStringLiteral("export"), QStringLiteral("--sensor=3"),
                             QStringLiteral("--month=2024-03")});
    ASSERT_EQ(run.Code, 0) << run.Err.toStdString();
    const QList<QByteArray> lines = run.Out.split('\n');
    ASSERT_GT(lines.size(), 2);
    EXPECT_EQ(lines.at(1), QByteArray("    2024-03-01 00:00,                   3,"
                                      "               0,100,                1,50,\r"));
}

TEST_F(CliOutputTest, MissingMonthIsEmpty) {
    const TCliRun run = Cli({QStringLiteral("totals"), QStringLiteral("--sensor=4"),
                             QStringLiteral("--month=2023-12"), QStringLiteral("--json")});
    ASSERT_EQ(run.Code, 0);
    const QJsonObject o = QJsonDocument::fromJson(run.Out).object();
    // The default of -1 tells a missing or non-numeric value from a real 0.
    EXPECT_EQ(o.value(QStringLiteral("records")).toInt(-1), 0);
    EXPECT_EQ(o.value(QStringLiteral("total")).toDouble(-1), 0.0);
    EXPECT_TRUE(o.value(QStringLiteral("days")).toArray().isEmpty());
}

} // namespace
