// The tool's text and database imports: the month file as the window writes it after "Ja",
// options from the command line and from the settings, and a repeated import changing nothing.
#include "CliFixture.h"

#include "import/core/ImportOptions.h"
#include "store/MonthStore.h"
#include "tests/support/JetDatabase.h"

#include <QDir>
#include <QFileInfo>

namespace {

// A month file of sensor 3 (electricity) or 9 (gas) for March 2024 before the import: one
// reading inside the file's span (replaced) and one before and after it (kept).
std::vector<TZData> Before(int sensor) {
    return {Reading(EncodeDateTime(2024, 3, 1, 0, 0), sensor, 1.0f, 100.0f),
            Reading(EncodeDateTime(2024, 3, 1, 0, 30), sensor, 9.0f, 9.0f),
            Reading(EncodeDateTime(2024, 3, 2, 0, 0), sensor, 2.0f, 7.0f)};
}

// Readings of sensors 3 and 9 from 00:15 to 00:45; a line of another sensor between them.
const QByteArray kCsv = "Zeit;Adresse;Wert;Spitze\n"
                        "\"01.03.2024 00:15\";\"3\";\"0,25\";\"1,5\"\n"
                        "\"01.03.2024 00:15\";\"9\";\"0,5\";\"120,5\"\n"
                        "\"01.03.2024 00:30\";\"4\";\"7\";\"7\"\n"
                        "\"01.03.2024 00:30\";\"3\";\"0,5\";\"2,5\"\n"
                        "\"01.03.2024 00:30\";\"9\";\"1,25\";\"121\"\n"
                        "\"01.03.2024 00:45\";\"3\";\"0,75\";\"3\"\n"
                        "\"01.03.2024 00:45\";\"9\";\"2\";\"122,25\"\n";

struct TImportCase {
    const char* name;
    int sensor;
    TDatColOrder cols;
    const char* columnsOption;
};

class CliImportTest : public CliTest, public ::testing::WithParamInterface<TImportCase> {};

TEST_P(CliImportTest, WritesTheMonthFileAsTheWindowAfterYes) {
    const TImportCase& c = GetParam();
    const QString name = GetDataFileName(c.sensor, EncodeDate(2024, 3, 1));
    const QString csv = TextFile(QStringLiteral("werte.csv"), kCsv);
    WriteMonth(name, Before(c.sensor));

    // The window, showing January: the question is answered with yes.
    TfrmMain& w = StartIn("15.01.2024 00:00:00", c.sensor);
    ModalSeam::PushClick(QStringLiteral("btnYes"));
    ASSERT_TRUE(w.ImportFile(csv, MakeImportOptions(QLatin1Char(';'), QLatin1Char('"'),
                                                    QLatin1Char(','), 2, 0, c.cols)));
    const QByteArray window = MonthBytes(name);
    Stop();

    WriteMonth(name, Before(c.sensor));
    const TCliRun run =
        Cli({QStringLiteral("import"), csv, QStringLiteral("--sensor"), QString::number(c.sensor),
             QStringLiteral("--separator=semicolon"), QStringLiteral("--quote=double"),
             QStringLiteral("--decimal=,"), QStringLiteral("--first-line=2"),
             QStringLiteral("--columns=") + QLatin1String(c.columnsOption)});
    ASSERT_EQ(run.Code, 0) << run.Err.toStdString();
    EXPECT_EQ(run.Out, QStringLiteral("Sensor %1, 2024-03: 3 Messwerte übernommen, 5 in der "
                                      "Monatsdatei\n")
                           .arg(c.sensor)
                           .toUtf8());
    EXPECT_TRUE(run.Err.isEmpty()) << run.Err.toStdString();
    EXPECT_EQ(MonthBytes(name), window);
    EXPECT_EQ(MonthBytes(name).size(), 16 + 5 * 20);

    // Again: the readings are there; the file keeps every byte.
    const TCliRun again =
        Cli({QStringLiteral("import"), csv, QStringLiteral("-s"), QString::number(c.sensor),
             QStringLiteral("--separator"), QStringLiteral(";"), QStringLiteral("--decimal"),
             QStringLiteral(","), QStringLiteral("--first-line"), QStringLiteral("2"),
             QStringLiteral("--columns"), QLatin1String(c.columnsOption)});
    EXPECT_EQ(again.Code, 0) << again.Err.toStdString();
    EXPECT_TRUE(again.Err.contains("Diese Daten wurden bereits importiert!"));
    EXPECT_EQ(MonthBytes(name), window);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, CliImportTest,
    ::testing::Values(TImportCase{"Electricity", 3, {1, 2, 3, 4}, "1,2,3,4"},
                      // No meter column: the running meter reading from the reading before on.
                      TImportCase{"GasWithoutMeterColumn", 9, {1, 2, 3, 0}, "1,2,3,0"},
                      // The file's meter readings are taken; a load derives them again.
                      TImportCase{"GasWithMeterColumn", 9, {1, 2, 3, 4}, "1,2,3,4"}),
    [](const auto& info) { return std::string(info.param.name); });

class CliImportOptionsTest : public CliTest {};

// Without options: the settings' [Import] section, or the device export's presets for .slk;
// the month files go to the settings' data folder.
TEST_F(CliImportOptionsTest, SettingsAndSlkPresetsAreTheDefaults) {
    const QString folder = Home() + QStringLiteral("/Zaehler/Monate");
    WriteIni(QStringLiteral("[Config]\nPath=%1\n[Import]\nColSeparator=124\nQuoteCharacter=0\n"
                            "DecSeparator=46\nFirstLine=1\nColumns=2,1,3,4,\n")
                 .arg(folder));
    const QByteArray iniBefore = testutil::ReadFile(IniPath());
    const QString csv = TextFile(QStringLiteral("pipe.txt"), "5|2024-04-02 10:00|1.5|2\n"
                                                             "5|2024-04-02 10:05|2.5|3\n");
    // Tabs, the data from line 4, "." as decimal point, whatever the settings say.
    const QString slk = TextFile(QStringLiteral("geraet.SLK"), "ID;P\nC;Y1\nC;Y2\n"
                                                               "2024-04-03 08:00\t5\t0.125\t1\n"
                                                               "2024-04-03 08:15\t5\t0.25\t2\n");
    const TCliRun a = Cli({QStringLiteral("import"), csv, QStringLiteral("--sensor=5")});
    ASSERT_EQ(a.Code, 0) << a.Err.toStdString();
    const TCliRun b = Cli({QStringLiteral("import"), slk, QStringLiteral("--sensor=5")});
    ASSERT_EQ(b.Code, 0) << b.Err.toStdString();
    EXPECT_EQ(b.Out, "Sensor 5, 2024-04: 2 Messwerte übernommen, 4 in der Monatsdatei\n");
    EXPECT_EQ(testutil::ReadFile(folder + QStringLiteral("/EM05-202404.dat")),
              MonthFile({Reading(EncodeDateTime(2024, 4, 2, 10, 0), 5, 1.5f, 2.0f, 5),
                         Reading(EncodeDateTime(2024, 4, 2, 10, 5), 5, 2.5f, 3.0f, 5),
                         Reading(EncodeDateTime(2024, 4, 3, 8, 0), 5, 0.125f, 1.0f, 15),
                         Reading(EncodeDateTime(2024, 4, 3, 8, 15), 5, 0.25f, 2.0f, 15)}));
    EXPECT_EQ(testutil::ReadFile(IniPath()), iniBefore); // read, never written
    EXPECT_FALSE(QFileInfo::exists(DataFolder()));
}

// --month picks the month; the time shift moves readings across its border. A line of
// another month before the month's first one gives no interval: it stays 5.
TEST_F(CliImportOptionsTest, MonthAndTimeShift) {
    const QString csv = TextFile(QStringLiteral("w.csv"), "01.03.2024 00:30;17;0,5;;\n"
                                                          "01.03.2024 01:30;17;0,25;;\n");
    const QStringList base{QStringLiteral("import"),          csv,
                           QStringLiteral("--sensor=17"),     QStringLiteral("--decimal=,"),
                           QStringLiteral("--time-shift=-1"), QStringLiteral("--columns=1,2,3,0")};
    const TCliRun feb = Cli(base);
    ASSERT_EQ(feb.Code, 0) << feb.Err.toStdString();
    EXPECT_EQ(feb.Out, "Sensor 17, 2024-02: 1 Messwerte übernommen, 1 in der Monatsdatei\n");
    const TCliRun mar = Cli(base + QStringList{QStringLiteral("--month=2024-03")});
    ASSERT_EQ(mar.Code, 0) << mar.Err.toStdString();
    EXPECT_EQ(MonthBytes(QStringLiteral("EM17-202402.dat")),
              MonthFile({Reading(EncodeDateTime(2024, 3, 1, 0, 30) - 1.0 / 24, 17, 0.5f, 0, 60)}));
    EXPECT_EQ(MonthBytes(QStringLiteral("EM17-202403.dat")),
              MonthFile({Reading(EncodeDateTime(2024, 3, 1, 0, 30), 17, 0.25f, 0, 5)}));
}

// The database import: the table "Sensor"+N, merged without overwrite; the second run is a note.
TEST_F(CliImportOptionsTest, DatabaseImportAndItsRepeat) {
    const QString db = Home() + QStringLiteral("/ep.mdb");
    ASSERT_TRUE(jetdb::WriteDatabase(
        db, {jetdb::SensorNamesTable({{5, QStringLiteral("Herd")}}),
             jetdb::SensorTable(5, {{EncodeDateTime(2024, 2, 29, 23, 55), 8, 8},
                                    {EncodeDateTime(2024, 3, 1, 0, 0), 125, 1.5},
                                    {EncodeDateTime(2024, 3, 1, 0, 15), 0.25, 2}})}));
    WriteMonth(QStringLiteral("EM05-202403.dat"),
               {Reading(EncodeDateTime(2024, 3, 2, 0, 0), 5, 1.0f, 1.0f)});
    const QStringList args{QStringLiteral("mdb"), db, QStringLiteral("--sensor=5"),
                           QStringLiteral("--month=2024-03")};
    const TCliRun run = Cli(args);
    ASSERT_EQ(run.Code, 0) << run.Err.toStdString();
    EXPECT_EQ(run.Out, "Sensor 5, 2024-03: 2 Messwerte übernommen, 3 in der Monatsdatei\n");
    const QByteArray want =
        MonthFile({Reading(EncodeDateTime(2024, 3, 1, 0, 0), 5, 125.0f, 1.5f, 15),
                   Reading(EncodeDateTime(2024, 3, 1, 0, 15), 5, 0.25f, 2.0f, 15),
                   Reading(EncodeDateTime(2024, 3, 2, 0, 0), 5, 1.0f, 1.0f)});
    EXPECT_EQ(MonthBytes(QStringLiteral("EM05-202403.dat")), want);

    const TCliRun again = Cli(args);
    EXPECT_EQ(again.Code, 0);
    EXPECT_EQ(again.Err, "strovia-cli: Diese Daten wurden bereits importiert!\n");
    EXPECT_EQ(MonthBytes(QStringLiteral("EM05-202403.dat")), want);

    // Without --month: the month of the table's earliest row. Its one reading takes the
    // interval from every later row while it is alone, so from the last one: 20 minutes.
    const TCliRun feb = Cli({QStringLiteral("mdb"), db, QStringLiteral("--sensor=5")});
    ASSERT_EQ(feb.Code, 0) << feb.Err.toStdString();
    EXPECT_EQ(MonthBytes(QStringLiteral("EM05-202402.dat")),
              MonthFile({Reading(EncodeDateTime(2024, 2, 29, 23, 55), 5, 8.0f, 8.0f, 20)}));
}

// "-" reads the export from standard input: the same month file, and messages that say
// "Standardeingabe", never the name of a temporary file; nothing of it is left behind.
TEST_F(CliImportOptionsTest, StandardInputIsAFileLikeAnyOther) {
    const QString name = GetDataFileName(3, EncodeDate(2024, 3, 1));
    const QStringList options{QStringLiteral("--sensor=3"), QStringLiteral("--separator=semicolon"),
                              QStringLiteral("--decimal=,"), QStringLiteral("--first-line=2")};
    WriteMonth(name, Before(3));
    const QString csv = TextFile(QStringLiteral("werte.csv"), kCsv);
    ASSERT_EQ(Cli(QStringList{QStringLiteral("import"), csv} + options).Code, 0);
    const QByteArray fromFile = MonthBytes(name);

    WriteMonth(name, Before(3));
    const TCliRun run =
        CliWithInput(QStringList{QStringLiteral("import"), QStringLiteral("-")} + options, kCsv);
    ASSERT_EQ(run.Code, 0) << run.Err.toStdString();
    EXPECT_EQ(MonthBytes(name), fromFile);

    const TCliRun bad =
        CliWithInput({QStringLiteral("import"), QStringLiteral("-"), QStringLiteral("--sensor=3")},
                     "nichts davon\n");
    EXPECT_EQ(bad.Code, 1);
    EXPECT_TRUE(bad.Err.contains("Standardeingabe: ")) << bad.Err.toStdString();
    EXPECT_FALSE(bad.Err.contains("strovia-eingabe")) << bad.Err.toStdString();
    EXPECT_TRUE(QDir(QFileInfo(Home()).absolutePath() + QStringLiteral("/cli-tmp"))
                    .entryList({QStringLiteral("strovia-eingabe*")}, QDir::Files)
                    .isEmpty());
}

} // namespace
