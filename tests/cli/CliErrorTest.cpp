// Exit codes and messages: 2 for a wrong call, 1 for an input that cannot be read or a file
// that cannot be written, with nothing changed.
#include "CliFixture.h"

#include "store/MonthStore.h"
#include "tests/support/JetDatabase.h"
#include "tests/support/SystemSupport.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

namespace {

// Two readings of sensor 3 on 1 March 2024, 15 minutes apart. They fall in the month of
// EM03-202403.dat, so importing them has to deal with whatever stands at that path. The values
// carry decimal commas, which is why Import() passes --decimal=, along.
const QByteArray kCsv = "01.03.2024 00:15;3;0,25;1,5\n01.03.2024 00:30;3;0,5;2,5\n";

// One wrong call and a part of the message it has to give. The pointers refer to string literals,
// so they stay valid for the whole run although the parameters are copied.
struct TUsageCase {
    // Becomes the last part of the test's name, so it must be unique in the list and hold letters
    // and digits only.
    const char* name;
    std::vector<const char*> args;
    // A piece of the expected error text in UTF-8, not the whole of it.
    // UsageErrorIsTheReasonAndTheWayToTheHelp compares complete texts.
    const char* message;
};

class CliUsageTest : public CliTest, public ::testing::WithParamInterface<TUsageCase> {};

// The test creates no x.csv, a.mdb or b.mdb for the calls that name them. A missing input ends
// with 1, as MissingInputFilesEndWithOne shows, so a 2 here also proves that the arguments are
// refused before the file is looked for.
TEST_P(CliUsageTest, WrongCallsEndWithTwo) {
    QStringList args;
    for (const char* a : GetParam().args) args << QString::fromUtf8(a);
    const TCliRun run = Cli(args);
    EXPECT_EQ(run.Code, 2);
    EXPECT_TRUE(run.Out.isEmpty());
    EXPECT_TRUE(QString::fromUtf8(run.Err).contains(QString::fromUtf8(GetParam().message)))
        << run.Err.toStdString();
    // The month file that sensor 3 and March 2024 lead to, the pair used by the calls that give
    // both. A refused call must not leave it behind.
    EXPECT_FALSE(QFileInfo::exists(DataFolder() + QStringLiteral("/EM03-202403.dat")));
}

// Each case breaks one rule and keeps the rest of the call plausible, so that the message can be
// tied to that rule. For example, --columns=1,2,3 gives three numbers where four are needed, while
// --columns=1,0,3,4 gives four but has 0 in the place of the sensor address, which --all cannot do
// without.
INSTANTIATE_TEST_SUITE_P(
    Calls, CliUsageTest,
    ::testing::Values(
        TUsageCase{"NoCommand", {}, "Es fehlt der Befehl."},
        TUsageCase{"UnknownCommand", {"drucken"}, "Unbekannter Befehl: drucken"},
        TUsageCase{"UnknownOption",
                   {"totals", "--sensor=3", "--month=2024-03", "--csv"},
                   "Unbekannte Option 'csv'"},
        TUsageCase{"MissingValue", {"export", "--month=2024-03", "--sensor"}, "--sensor"},
        TUsageCase{"MissingSensor", {"totals", "--month=2024-03"}, "Die Option --sensor fehlt."},
        TUsageCase{"SensorOutOfRange",
                   {"totals", "--sensor=24", "--month=2024-03"},
                   "Ungültiger Sensor: 24"},
        TUsageCase{
            "BadMonth", {"export", "--sensor=3", "--month=2024-13"}, "Ungültiger Monat: 2024-13"},
        TUsageCase{"BadSeparator",
                   {"import", "x.csv", "--sensor=3", "--separator=pipe"},
                   "Ungültiger Wert für --separator: pipe"},
        TUsageCase{"ColumnsNotFour",
                   {"import", "x.csv", "--sensor=3", "--columns=1,2,3"},
                   "Ungültiger Wert für --columns"},
        TUsageCase{"TimeShiftTooFar",
                   {"import", "x.csv", "--sensor=3", "--time-shift=13"},
                   "Ungültiger Wert für --time-shift"},
        TUsageCase{"NoFile", {"import", "--sensor=3"}, "Es fehlt eine Angabe"},
        TUsageCase{"AllWithSensor",
                   {"import", "x.csv", "--all", "--sensor=3"},
                   "Die Optionen --all und --sensor schließen einander aus."},
        TUsageCase{"AllWithMonth",
                   {"import", "x.csv", "--all", "--month=2024-03"},
                   "Die Optionen --all und --month schließen einander aus."},
        TUsageCase{"JsonWithoutAll",
                   {"import", "x.csv", "--sensor=3", "--json"},
                   "Die Option --json gilt nur mit --all."},
        TUsageCase{"AllWithoutAddressColumn",
                   {"import", "x.csv", "--all", "--columns=1,0,3,4"},
                   "Spalte der Sensoradresse"},
        TUsageCase{
            "TwoFiles", {"mdb", "a.mdb", "b.mdb", "--sensor=3"}, "Unerwartete Angabe: b.mdb"}),
    [](const auto& info) { return std::string(info.param.name); });

// A usage error is the reason and the way to the help, each a line of its own after the tool's
// name, whichever step of the parsing refused the call.
TEST_F(CliTest, UsageErrorIsTheReasonAndTheWayToTheHelp) {
    // The second line depends on how far the parsing came: without a command it points to the
    // general help, as for --bogus, and after a known command to that command's own help. The
    // cases cover an unknown option, a missing one, a span whose end lies before its start, and a
    // sensor outside the range that the chosen protocol allows.
    const std::pair<QStringList, const char*> calls[] = {
        {{QStringLiteral("--bogus")},
         "strovia-cli: Unbekannte Option 'bogus'.\n"
         "strovia-cli: Mehr dazu: strovia-cli --help\n"},
        {{QStringLiteral("totals"), QStringLiteral("--month=2024-03")},
         "strovia-cli: Die Option --sensor fehlt.\n"
         "strovia-cli: Mehr dazu: strovia-cli totals --help\n"},
        {{QStringLiteral("export"), QStringLiteral("--sensor=3"),
          QStringLiteral("--from=2024-03-01"), QStringLiteral("--to=2024-02-01")},
         "strovia-cli: --to muss nach --from liegen (--to zählt nicht mit).\n"
         "strovia-cli: Mehr dazu: strovia-cli export --help\n"},
        {{QStringLiteral("record"), QStringLiteral("--sensor=12"), QStringLiteral("--device=x"),
          QStringLiteral("--protocol=sml")},
         "strovia-cli: Ungültiger Sensor: 12 (für den Stromzähler 1 bis 8)\n"
         "strovia-cli: Mehr dazu: strovia-cli record --help\n"},
    };
    for (const auto& [args, err] : calls) {
        const TCliRun run = Cli(args);
        EXPECT_EQ(run.Code, 2) << args.join(QLatin1Char(' ')).toStdString();
        EXPECT_TRUE(run.Out.isEmpty());
        // Compares the whole text, so an extra line, a missing line break or a changed order fails
        // as well.
        EXPECT_EQ(QString::fromUtf8(run.Err), QString::fromUtf8(err));
    }
}

class CliFailureTest : public CliTest {
protected:
    // The arguments for importing a file in the format of kCsv: readings for sensor 3 with a
    // decimal comma.
    QStringList Import(const QString& file) const {
        return {QStringLiteral("import"), file, QStringLiteral("--sensor=3"),
                QStringLiteral("--decimal=,")};
    }
};

TEST_F(CliFailureTest, MissingInputFilesEndWithOne) {
    // Both commands get the same .csv name. For mdb too the missing file is what gets reported,
    // not the unsuitable extension.
    for (const char* command : {"import", "mdb"}) {
        const QString missing = Home() + QStringLiteral("/fehlt.csv");
        const TCliRun run = Cli({QLatin1String(command), missing, QStringLiteral("--sensor=3")});
        EXPECT_EQ(run.Code, 1) << command;
        EXPECT_EQ(QString::fromUtf8(run.Err),
                  QStringLiteral("strovia-cli: Datei nicht gefunden: ") + missing +
                      QLatin1Char('\n'));
    }
    // --settings and --data stand before the command because they belong to the tool as a whole. A
    // settings file that is named but not there is a failure; the call does not carry on with
    // default values.
    const TCliRun settings = Cli({QStringLiteral("--settings"), Home() + QStringLiteral("/x.ini"),
                                  QStringLiteral("totals"), QStringLiteral("--sensor=3"),
                                  QStringLiteral("--month=2024-03")});
    EXPECT_EQ(settings.Code, 1);
    EXPECT_TRUE(settings.Err.contains("x.ini"));
    // A data folder that does not exist ends with 1 and is named in the message. It must not pass
    // for a folder without readings, which would give empty totals.
    const TCliRun data = Cli({QStringLiteral("--data=") + Home() + QStringLiteral("/nichts"),
                              QStringLiteral("totals"), QStringLiteral("--sensor=3"),
                              QStringLiteral("--month=2024-03")});
    EXPECT_EQ(data.Code, 1);
    EXPECT_TRUE(data.Err.contains("nichts"));
    // This file exists and can be read, but its single line holds no reading. An import that finds
    // nothing to take counts as a failure.
    const TCliRun nothing = Cli(Import(TextFile(QStringLiteral("leer.csv"), "Kopf;ohne;Werte\n")));
    EXPECT_EQ(nothing.Code, 1);
    EXPECT_TRUE(nothing.Err.contains("Keine passenden Daten gefunden oder falsches Datenformat!"));
}

// A file in a month file's place that is no month file is never written over, and is no
// empty month to the commands that read.
TEST_F(CliFailureTest, DamagedMonthFileIsRefusedByEveryCommand) {
    const QString name = QStringLiteral("EM03-202403.dat");
    // The folder must exist before the damaged file can be put into it.
    QDir().mkpath(DataFolder());
    const QByteArray damaged("EM1000 DATA FILX and something else");
    testutil::WriteFile(MonthPath(name), damaged);
    const QString csv = TextFile(QStringLiteral("w.csv"), kCsv);
    const QStringList month{QStringLiteral("--sensor=3"), QStringLiteral("--month=2024-03")};
    // One command that writes and two that read. The import's readings belong to March 2024, so it
    // cannot avoid the damaged file.
    for (const QStringList& args : {Import(csv), QStringList{QStringLiteral("export")} + month,
                                    QStringList{QStringLiteral("totals")} + month}) {
        const TCliRun run = Cli(args);
        EXPECT_EQ(run.Code, 1) << args.first().toStdString();
        EXPECT_TRUE(run.Out.isEmpty());
        EXPECT_TRUE(QString::fromUtf8(run.Err).contains(MonthPath(name))) << run.Err.toStdString();
    }
    // Checked after all three runs: the bytes must be exactly those written above, neither
    // repaired nor replaced.
    EXPECT_EQ(MonthBytes(name), damaged);
}

TEST_F(CliFailureTest, ReadOnlyDataFolderEndsWithOneAndKeepsTheMonthFile) {
    const QString name = QStringLiteral("EM03-202403.dat");
    // The existing reading is of 5 March and the imported ones are of 1 March, so the import has
    // something new to store in this file and must try to write it.
    WriteMonth(name, {Reading(EncodeDateTime(2024, 3, 5, 0, 0), 3)});
    const QByteArray before = MonthBytes(name);
    const QString csv = TextFile(QStringLiteral("w.csv"), kCsv);
    TCliRun run;
    if (testutil::PermissionsApply()) {
        // Without the write bit on the folder, no file in it can be created, renamed or removed.
        // The execute bit stays so that the files inside can still be reached.
        QFile::setPermissions(DataFolder(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        run = Cli(Import(csv));
        // Given back right after the run and before the first check, so that the folder can be
        // cleaned up whatever the checks say.
        QFile::setPermissions(DataFolder(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                QFileDevice::ExeOwner);
    } else {
        // For a process that file permissions do not stop, the folder is made read-only by other
        // means. A code of -1 says that this was not possible, and the test is skipped, since the
        // import could then not be made to fail.
        run = CliWithReadOnly(DataFolder(), Import(csv));
        if (run.Code == -1)
            GTEST_SKIP() << "file permissions do not stop this process (root, or Windows), "
                            "and no private read-only mount is allowed here";
    }
    EXPECT_EQ(run.Code, 1);
    EXPECT_TRUE(QString::fromUtf8(run.Err).contains(MonthPath(name))) << run.Err.toStdString();
    EXPECT_TRUE(run.Out.isEmpty());
    EXPECT_EQ(MonthBytes(name), before);
}

// A table with rows the reader could not read is refused (the window asks, "Nein" first):
// nothing is taken, not even the readable rows.
TEST_F(CliFailureTest, DamagedDatabaseIsRefused) {
    // 600 rows, 5 minutes apart, run from 1 March 00:00 to 3 March 01:55 (599 * 5 = 2995 minutes).
    // All lie in March 2024, so a single month file would show that rows were taken.
    std::vector<jetdb::TSensorRow> rows;
    for (int i = 0; i < 600; ++i)
        rows.push_back({EncodeDate(2024, 3, 1) + i * 5 * OneMinute, double(i), 2.0});
    // The order matters: the sensor's table has index 1, the number handed to DataPageNumbers()
    // below.
    const std::vector<jetdb::TTable> tables{jetdb::SensorNamesTable({{5, QStringLiteral("Herd")}}),
                                            jetdb::SensorTable(5, rows)};
    const QByteArray good = jetdb::BuildDatabase(tables);
    const int last = jetdb::DataPageNumbers(tables, 1).back();
    // Cuts the file 100 bytes into the last data page of the sensor's table. If last were 20, 20
    // whole pages and 100 bytes would remain. The pages before the cut stay intact, so there are
    // readable rows that the import has to turn down.
    const QString db = TextFile(QStringLiteral("kaputt.mdb"),
                                good.left(qsizetype(last) * jetdb::JetPageSize + 100));
    const TCliRun run = Cli({QStringLiteral("mdb"), db, QStringLiteral("--sensor=5")});
    EXPECT_EQ(run.Code, 1);
    EXPECT_TRUE(QString::fromUtf8(run.Err).contains(db + QStringLiteral(" ist beschädigt")))
        << run.Err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(MonthPath(QStringLiteral("EM05-202403.dat"))));
}

// The export file cannot be written: the message names it.
TEST_F(CliFailureTest, UnwritableExportFile) {
    const QString target = Home() + QStringLiteral("/ordner");
    // A folder cannot be opened as a file for writing, whatever rights the process has, so this
    // test needs no case for root. The month has no readings, but that alone ends an export with
    // 0, so the 1 comes from the target.
    QDir().mkpath(target); // a folder in the file's place
    const TCliRun run =
        Cli({QStringLiteral("export"), QStringLiteral("--sensor=3"),
             QStringLiteral("--month=2024-03"), QStringLiteral("--output"), target});
    EXPECT_EQ(run.Code, 1);
    EXPECT_TRUE(QString::fromUtf8(run.Err).contains(target));
}

} // namespace

namespace {

// --help for the tool and for each command, --version from the program's version record: on
// standard output, code 0.
TEST_F(CliFailureTest, HelpAndVersion) {
    // Each text is a piece of the expected output. The version line is put together from the
    // macros by the preprocessor, so it follows a new version number without a change here.
    const std::pair<QStringList, const char*> calls[] = {
        {{QStringLiteral("--help")}, "Befehle:\n  import"},
        {{QStringLiteral("import"), QStringLiteral("--help")}, "--time-shift=H"},
        {{QStringLiteral("mdb"), QStringLiteral("-h")}, "mdb DATEI --sensor N"},
        {{QStringLiteral("export"), QStringLiteral("--help")}, "--output=DATEI"},
        {{QStringLiteral("totals"), QStringLiteral("--help")}, "--json"},
        {{QStringLiteral("--version")},
         "strovia-cli (Strovia) " QT_STRINGIFY(STROVIA_VERSION_MAJOR) "." QT_STRINGIFY(
             STROVIA_VERSION_MINOR) "." QT_STRINGIFY(STROVIA_VERSION_PATCH) "\n"},
    };
    // Asking for help creates nothing, not even the data folder the settings name.
    QDir(Home() + QStringLiteral("/Documents")).removeRecursively();
    // Lists the paths of all files and folders below the home folder, hidden ones included. The
    // iterator promises no order, so the list is sorted to make two of them comparable.
    const auto everything = [&] {
        QStringList all;
        QDirIterator it(Home(),
                        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) all << it.next();
        all.sort();
        return all;
    };
    // Taken after Documents is removed, so a call that creates the data folder again shows up as a
    // difference.
    const QStringList before = everything();
    for (const auto& [args, text] : calls) {
        const TCliRun run = Cli(args);
        EXPECT_EQ(run.Code, 0) << args.join(QLatin1Char(' ')).toStdString();
        EXPECT_TRUE(run.Err.isEmpty());
        EXPECT_TRUE(run.Out.contains(text)) << run.Out.toStdString();
    }
    for (const char* command : {"import", "mdb", "export", "totals", "check", "chart", "report"}) {
        const TCliRun run = Cli({QString::fromLatin1(command), QStringLiteral("--help")});
        EXPECT_EQ(run.Code, 0) << command;
    }
    // Covers the calls of both loops: none of them may have added or removed a file or folder.
    EXPECT_EQ(everything(), before);
}

} // namespace
