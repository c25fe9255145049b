// The check over month files: their names, damaged files, files that cannot be read, the
// JSON form and the settings section of the limits.
#include "check/core/FolderCheck.h"
#include "check/core/CheckJson.h"
#include "check/core/CheckRun.h"
#include "check/core/CheckTable.h"
#include "check/core/CheckText.h"
#include "tests/support/MonthData.h"
#include "tests/support/SystemSupport.h"
#include "tests/support/TestUtil.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using testdata::MonthFile;
using testdata::Reading;

// Refused names each break one rule: a sensor of fewer than two digits, a month outside 01 to 12,
// small letters, sensor 00, or extra characters before or after the ending. Sensors above 99 take
// three digits.
TEST(MonthFileNames, AreReadAsTheProgramWritesThem) {
    struct {
        const char* Name;
        int Sensor, Year, Month; // 0: not a month file
    } const cases[] = {
        {"EM01-202403.dat", 1, 2024, 3},    {"EM23-199912.dat", 23, 1999, 12},
        {"EM123-202401.dat", 123, 2024, 1}, {"EM1-202403.dat", 0, 0, 0},
        {"EM01-202413.dat", 0, 0, 0},       {"EM01-202400.dat", 0, 0, 0},
        {"em01-202403.dat", 0, 0, 0},       {"EM01-202403.dat.bak", 0, 0, 0},
        {"EM00-202403.dat", 0, 0, 0},       {"EM01-2024031.dat", 0, 0, 0},
    };
    for (const auto& c : cases) {
        TMonthFileName f;
        EXPECT_EQ(ParseMonthFileName(QLatin1String(c.Name), f), c.Sensor != 0) << c.Name;
        if (c.Sensor == 0) continue;
        EXPECT_EQ(f.Sensor, c.Sensor) << c.Name;
        EXPECT_EQ(f.Year, c.Year) << c.Name;
        EXPECT_EQ(f.Month, c.Month) << c.Name;
        // The name is built again from the parsed numbers and must give the same text, so reading
        // and writing of names agree.
        EXPECT_EQ(f.Name(), QLatin1String(c.Name));
    }
}

// Fixture with a temporary folder of its own for each test. Put writes a file there under a given
// name, and Check runs one file through CheckMonthFile with the default limits.
class FolderCheckTest : public ::testing::Test {
protected:
    QString Put(const QString& name, const QByteArray& bytes) {
        const QString path = dir.filePath(name);
        testutil::WriteFile(path, bytes);
        return path;
    }
    TFileCheck Check(const QString& name) {
        TMonthFileName f;
        EXPECT_TRUE(ParseMonthFileName(name, f));
        // Parsing sees the bare name and cannot know the folder, so the full path is set before
        // the file is opened.
        f.Path = dir.filePath(name);
        return CheckMonthFile(f, TCheckLimits(), scratch);
    }
    QTemporaryDir dir;
    // Shared by the Check calls of one test, so a later file is checked with the buffer an earlier
    // one has used.
    TCheckScratch scratch;
};

TEST_F(FolderCheckTest, ListsMonthFilesBySensorThenMonth) {
    for (const char* name : {"EM10-202401.dat", "EM02-202412.dat", "EM02-202301.dat",
                             "EM02-202402.dat", "notes.txt", "EM02-202402.csv"})
        Put(QLatin1String(name), MonthFile({}));
    // A valid month file name on a folder: the listing must go by the kind of entry as well as by
    // the name.
    QDir().mkpath(dir.filePath(QStringLiteral("EM03-202401.dat"))); // a folder
    const auto files = ListMonthFiles(dir.path());
    ASSERT_TRUE(files.ok());
    QStringList names;
    for (const TMonthFileName& f : files.value()) names << f.Name();
    // The names were put in another order. Sensor comes first, then year and month, so December
    // 2024 of sensor 2 stands before January 2024 of sensor 10.
    EXPECT_EQ(names, (testutil::TTextList{"EM02-202301.dat", "EM02-202402.dat", "EM02-202412.dat",
                                          "EM10-202401.dat"}));
    // A missing folder is an error with a text, unlike a folder without month files, which gives
    // an empty list.
    const auto missing = ListMonthFiles(dir.filePath(QStringLiteral("nichts")));
    ASSERT_FALSE(missing.ok());
    EXPECT_TRUE(missing.error().contains(QStringLiteral("existiert nicht")));
}

TEST_F(FolderCheckTest, ChecksTheFilesTheFilterNamesAndStopsWhenAsked) {
    for (const char* name : {"EM01-202402.dat", "EM01-202403.dat", "EM02-202403.dat"})
        Put(QLatin1String(name), MonthFile({}));
    // A filter holds sensor, year and month, and 0 leaves that part open. The last case matches no
    // file, which is still a successful check with an empty result.
    struct {
        TCheckFilter Filter;
        testutil::TTextList Files;
    } const cases[] = {
        {{}, {"EM01-202402.dat", "EM01-202403.dat", "EM02-202403.dat"}},
        {{1, 0, 0}, {"EM01-202402.dat", "EM01-202403.dat"}},
        {{0, 2024, 3}, {"EM01-202403.dat", "EM02-202403.dat"}},
        {{2, 2024, 2}, {}},
    };
    for (const auto& c : cases) {
        const auto checked = CheckFolder(dir.path(), c.Filter, TCheckLimits());
        ASSERT_TRUE(checked.ok());
        QStringList names;
        for (const TFileCheck& f : checked.value()) names << f.File.Name();
        EXPECT_EQ(names, c.Files);
    }
    QStringList asked;
    // The callback is asked before each file with the number done, the total and the file to come.
    // It agrees at 0 done, so the first file is checked, and refuses at 1, so the second is not
    // and the third is never asked about. The result of the first file is kept.
    const auto stopped = CheckFolder(
        dir.path(), {}, TCheckLimits(), [&](size_t done, size_t total, const TMonthFileName& next) {
            asked << QStringLiteral("%1/%2 %3").arg(done).arg(total).arg(next.Name());
            return done < 1;
        });
    EXPECT_EQ(stopped.value().size(), 1u);
    EXPECT_EQ(asked, (testutil::TTextList{"0/3 EM01-202402.dat", "1/3 EM01-202403.dat"}));
}

TEST_F(FolderCheckTest, RunFromTheTerminalSaysWhetherEveryFileWasRead) {
    const TDateTime t = EncodeDateTime(2024, 3, 5, 10, 0);
    // Two readings 15 minutes apart at a 5 minute interval: 4 are expected at 10:00, 10:05, 10:10
    // and 10:15, 2 exist and 2 are missing, which makes 50.0 % coverage. The record 2 in the JSON
    // is the reading after the gap, counted from 1.
    Put(QStringLiteral("EM01-202403.dat"),
        MonthFile({Reading(t, 1, 0.1f, 0.0f, 5), Reading(t + 15 * OneMinute, 1, 0.1f, 0.0f, 5)}));
    TCheckRequest r;
    r.DataPath = dir.path();
    r.Json = true;
    QByteArray out, err;
    EXPECT_EQ(RunFolderCheck(r, out, err), 0);
    EXPECT_EQ(
        out,
        R"({"files":[{"sensor":1,"month":"2024-03","file":"EM01-202403.dat","records":2,)"
        R"("expected":4,"coverage":50.0,"findings":[{"kind":"gap","from":"2024-03-05T10:00:00",)"
        R"("to":"2024-03-05T10:15:00","missing":2,"interval":5,"record":2}]}]})"
        "\n");
    EXPECT_TRUE(err.isEmpty());

    // The object stays alive to the end of the test, so the file is still unreadable during the
    // next run.
    const testutil::TUnreadableFile unreadable(dir.filePath(QStringLiteral("EM02-202403.dat")));
    ASSERT_TRUE(unreadable.Unavailable().isEmpty()) << unreadable.Unavailable().toStdString();
    out.clear();
    r.Json = false;
    // One unreadable file makes the result 1, but the table is still written and lists it, and the
    // error output names the file.
    EXPECT_EQ(RunFolderCheck(r, out, err), 1);
    EXPECT_TRUE(out.contains("nicht lesbar")) << out.toStdString();
    EXPECT_TRUE(err.contains("EM02-202403.dat")) << err.toStdString();

    // Without the folder there is nothing to list: the output stays empty, so a caller that reads
    // it gets no half table or JSON, and the reason goes to the error output alone.
    r.DataPath = dir.filePath(QStringLiteral("fehlt"));
    out.clear();
    err.clear();
    EXPECT_EQ(RunFolderCheck(r, out, err), 1);
    EXPECT_TRUE(out.isEmpty());
    EXPECT_TRUE(err.contains("existiert nicht"));
}

TEST(MonthText, ReadsYearAndMonth) {
    struct {
        const char* Text;
        int Year, Month; // 0: not a month
    } const cases[] = {{"2024-03", 2024, 3}, {"1999-12", 1999, 12}, {"2024-13", 0, 0},
                       {"2024-3", 0, 0},     {"03.2024", 0, 0},     {"2024-03 ", 0, 0}};
    for (const auto& c : cases) {
        // Both start at 0, and a refused text must leave them at 0. The month needs two digits,
        // the year comes first, and a trailing blank is refused.
        int y = 0, m = 0;
        EXPECT_EQ(ParseMonthText(QLatin1String(c.Text), y, m), c.Year != 0) << c.Text;
        EXPECT_EQ(y, c.Year) << c.Text;
        EXPECT_EQ(m, c.Month) << c.Text;
    }
}

TEST_F(FolderCheckTest, DamagedFilesAreFindings) {
    const TDateTime t = EncodeDateTime(2024, 3, 5, 10, 0);
    // MonthFile({}) is a valid file without readings and gives no finding. Bytes after the last
    // whole record are a tail, and its records still count. A tail takes the time of the last
    // reading, or the first of the month when there is none. A file with a wrong or short header
    // is a format finding at the first of the month, with the file's whole size as its bytes and
    // no records. In EM04 a text of 16 characters replaces the first 16 bytes, so the size stays
    // 36.
    struct {
        const char* Name;
        QByteArray Bytes;
        int64_t Records;
        const char* Finding; // kind, time and bytes of the file's own finding
    } const cases[] = {
        {"EM01-202403.dat", MonthFile({}), 0, ""},
        {"EM02-202403.dat",
         MonthFile({Reading(t, 2, 0.1f, 0.0f, 5), Reading(t + 5 * OneMinute, 2, 0.1f, 0.0f, 5)}) +
             "1234567",
         2, "tail 2024-03-05T10:05:00 7"},
        {"EM03-202403.dat", MonthFile({}) + "123", 0, "tail 2024-03-01T00:00:00 3"},
        {"EM04-202403.dat", "EM1000 data file" + MonthFile({Reading(t, 4, 0.1f, 0.0f, 5)}).mid(16),
         0, "format 2024-03-01T00:00:00 36"},
        {"EM05-202403.dat", "EM1000", 0, "format 2024-03-01T00:00:00 6"},
        {"EM06-202403.dat", QByteArray(), 0, "format 2024-03-01T00:00:00 0"},
    };
    for (const auto& c : cases) {
        Put(QLatin1String(c.Name), c.Bytes);
        const TFileCheck r = Check(QLatin1String(c.Name));
        // A damaged file was read, so it has findings but no error; Error is for files that could
        // not be read.
        EXPECT_TRUE(r.Error.isEmpty()) << c.Name;
        EXPECT_EQ(r.Check.Records, c.Records) << c.Name;
        // Collects just the kinds that speak of the file itself, so other findings do not disturb
        // the comparison. It stays empty when there is none, which the first case expects.
        std::string found;
        for (const TFinding& f : r.Check.Findings)
            if (f.Kind == fkTail || f.Kind == fkFormat)
                found = (KindName(f.Kind) + QLatin1Char(' ') + IsoLocalTime(f.From) +
                         QLatin1Char(' ') + QString::number(f.Bytes))
                            .toStdString();
        EXPECT_EQ(found, c.Finding) << c.Name;
    }
}

TEST_F(FolderCheckTest, AFileThatCannotBeReadIsListedWithItsReason) {
    // MakeFifo returns the reason when it cannot make one, and the test is then skipped. Opening a
    // FIFO for reading waits for a writer, so the check must turn it away by its kind and not try
    // to read it.
    const QString why = testutil::MakeFifo(dir.filePath(QStringLiteral("EM01-202403.dat")));
    if (!why.isEmpty()) GTEST_SKIP() << why.toStdString();
    Put(QStringLiteral("EM02-202403.dat"),
        MonthFile({Reading(EncodeDate(2024, 3, 1), 2, 0.1f, 0.0f, 5)}));
    std::vector<TFileCheck> results;
    const auto files = ListMonthFiles(dir.path());
    for (const TMonthFileName& f : files.value())
        results.push_back(CheckMonthFile(f, TCheckLimits(), scratch));
    // The FIFO is listed, not passed over, and its failure does not keep the next file from being
    // checked.
    ASSERT_EQ(results.size(), 2u);
    EXPECT_TRUE(results[0].Error.contains(QStringLiteral("EM01-202403.dat")));
    EXPECT_TRUE(results[0].Error.contains(QStringLiteral("keine gewöhnliche Datei")));
    EXPECT_TRUE(results[1].Error.isEmpty());
    EXPECT_EQ(results[1].Check.Records, 1);
    // A single file with an error is enough to make AllRead false.
    EXPECT_FALSE(AllRead(results));
}

// The buffer is kept between files: a shorter file after a longer one is checked alone.
TEST_F(FolderCheckTest, ABufferKeptBetweenFilesHoldsOnlyTheFilesRecords) {
    const TDateTime t = EncodeDate(2024, 3, 1);
    std::vector<TZData> many;
    for (int i = 0; i < 10; ++i) many.push_back(Reading(t + i * 5 * OneMinute, 1, 0.1f, 0.0f, 5));
    Put(QStringLiteral("EM01-202403.dat"), MonthFile(many));
    Put(QStringLiteral("EM01-202404.dat"),
        MonthFile({Reading(EncodeDate(2024, 4, 1), 1, 0.1f, 0.0f, 5)}));
    // The longer file must go first to fill the buffer with ten readings. Were any of them left
    // for April, its record count would not be 1, or March times would show up as findings.
    EXPECT_EQ(Check(QStringLiteral("EM01-202403.dat")).Check.Expected, 10);
    const TFileCheck april = Check(QStringLiteral("EM01-202404.dat"));
    EXPECT_EQ(april.Check.Records, 1);
    EXPECT_TRUE(april.Check.Findings.empty());
}

// A month with findings of several kinds and a file that could not be read.
std::vector<TFileCheck> SampleChecks() {
    // The values are set by hand and not checked from readings, so that the JSON and the table are
    // tested on their own. They still fit together: 31 days of 288 readings are 8928, less the 23
    // missing are 8905, or 99.7 %.
    TFileCheck ok;
    ParseMonthFileName(QStringLiteral("EM01-202403.dat"), ok.File);
    ok.Check.Sensor = 1;
    ok.Check.Year = 2024;
    ok.Check.Month = 3;
    ok.Check.Records = 8905;
    ok.Check.Expected = 8928;
    ok.Check.Coverage = 99.7;
    TFinding gap;
    gap.Kind = fkGap;
    gap.From = EncodeDateTime(2024, 3, 5, 10, 0);
    gap.To = EncodeDateTime(2024, 3, 5, 12, 0);
    // Two hours are 24 intervals of 5 minutes, with 23 readings between the two ends.
    gap.Missing = 23;
    gap.Interval = 5;
    // Counted from 0 here; the JSON counts from 1 and writes 1161.
    gap.Record = 1160;
    TFinding nan;
    nan.Kind = fkNonfinite;
    nan.From = nan.To = EncodeDateTime(2024, 3, 6, 0, 0, 30);
    // The JSON names the field for this kind. The negative finding below leaves it at its default,
    // which the table shows as Verbrauch and the JSON leaves out.
    nan.Field = vfConsumption;
    nan.Value = std::numeric_limits<double>::quiet_NaN();
    nan.Record = 1400;
    TFinding neg;
    neg.Kind = fkNegative;
    neg.From = neg.To = EncodeDateTime(2024, 3, 7, 8, 15);
    // 0.1f is not exactly a tenth, yet both outputs are expected to show the short form, -0.1 and
    // -0,1.
    neg.Value = -0.1f;
    neg.Record = 1600;
    TFinding outside;
    outside.Kind = fkOutside;
    // A time that is no date at all: the JSON writes null for it and the table "ungültig".
    outside.From = outside.To = std::numeric_limits<double>::infinity();
    outside.Record = 1700;
    TFinding tail;
    tail.Kind = fkTail;
    tail.From = tail.To = EncodeDateTime(2024, 3, 31, 23, 55);
    // A tail belongs to no record, so none is set, and the JSON has a byte count in its place.
    tail.Bytes = 7;
    ok.Check.Findings = {gap, nan, neg, outside, tail};
    TFileCheck bad;
    ParseMonthFileName(QStringLiteral("EM09-202402.dat"), bad.File);
    bad.Check.Sensor = 9;
    bad.Check.Year = 2024;
    bad.Check.Month = 2;
    // The quotes in the text test the escaping in the JSON; the table shows them as they are.
    bad.Error = QStringLiteral("Die Datei \"/d/EM09-202402.dat\" konnte nicht gelesen werden.");
    return {ok, bad};
}

// JSON has no NaN, so the value is written as the string "NaN". Findings keep the order they have
// in the list. The unreadable file carries an error key before its counts, which stay 0, and the
// whole ends in a line break.
TEST(CheckJson, WritesFilesFindingsAndErrors) {
    EXPECT_EQ(
        QString::fromUtf8(CheckJson(SampleChecks())),
        QStringLiteral(
            R"({"files":[{"sensor":1,"month":"2024-03","file":"EM01-202403.dat","records":8905,)"
            R"("expected":8928,"coverage":99.7,"findings":[)"
            R"({"kind":"gap","from":"2024-03-05T10:00:00","to":"2024-03-05T12:00:00","missing":23,"interval":5,"record":1161},)"
            R"({"kind":"nonfinite","from":"2024-03-06T00:00:30","to":"2024-03-06T00:00:30","field":"consumption","value":"NaN","record":1401},)"
            R"({"kind":"negative","from":"2024-03-07T08:15:00","to":"2024-03-07T08:15:00","value":-0.1,"record":1601},)"
            R"({"kind":"outside","from":null,"to":null,"record":1701},)"
            R"({"kind":"tail","from":"2024-03-31T23:55:00","to":"2024-03-31T23:55:00","bytes":7}]},)"
            R"({"sensor":9,"month":"2024-02","file":"EM09-202402.dat",)"
            R"("error":"Die Datei \"/d/EM09-202402.dat\" konnte nicht gelesen werden.",)"
            R"("records":0,"expected":0,"coverage":0.0,"findings":[]}]})"
            "\n"));
}

// In the months table the unreadable file has blank counts and 0 findings, but the findings table
// gives it a row of its own, made from its error text, with both times blank. Numbers stand to the
// right and texts to the left of their columns, so a change of a heading or a width shifts the
// expected lines.
TEST(CheckTable, ListsMonthsThenFindingsInColumns) {
    EXPECT_EQ(
        CheckTableText(SampleChecks()),
        QStringLiteral(
            "Sensor  Monat    Datensätze  Erwartet     Abdeckung  Befunde\n"
            "     1  03.2024        8905      8928        99,7 %        5\n"
            "     9  02.2024                        nicht lesbar        0\n"
            "\n"
            "Sensor  Monat    Art           Von                  Bis                  Details\n"
            "     1  03.2024  Lücke         05.03.2024 10:00:00  05.03.2024 12:00:00  "
            "23 Messwerte fehlen (Intervall 5 min)\n"
            "     1  03.2024  Keine Zahl    06.03.2024 00:00:30  06.03.2024 00:00:30  "
            "Verbrauch: keine Zahl\n"
            "     1  03.2024  Negativ       07.03.2024 08:15:00  07.03.2024 08:15:00  "
            "Verbrauch -0,1 kWh\n"
            "     1  03.2024  Außerhalb     ungültig             ungültig             "
            "Zeit ungültig\n"
            "     1  03.2024  Dateirest     31.03.2024 23:55:00  31.03.2024 23:55:00  "
            "7 Bytes nach dem letzten ganzen Datensatz\n"
            "     9  02.2024  Nicht lesbar                                            "
            "Die Datei \"/d/EM09-202402.dat\" konnte nicht gelesen werden.\n"));
    // With no files there are no headings either, just this one line.
    EXPECT_EQ(CheckTableText({}), QStringLiteral("Keine Monatsdateien.\n"));
}

} // namespace
