// Importing every sensor and month of a file at once, into month files of a temporary folder.
#include "ImportFixture.h"

#include "import/core/BulkImport.h"
#include "import/core/BulkRead.h"
#include "import/core/BulkSummary.h"
#include "store/MonthStore.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cstring>
#include <map>

namespace {

// Checks the bulk import from the text file to the month files and the summary. BulkRun supplies a
// temporary data folder, the source path and the options; a test writes its lines, calls Run and
// looks at the files and the outcome. For plain cases the single import is the yardstick: the same
// lines go through ImportRun, one sensor and month at a time, and must give the same bytes. Month
// files already in the folder are merged with the new lines, so a test writes them before Run. The
// stretch and summary tests call the reading and formatting functions directly.
const QByteArray Header = "EM1000 DATA FILE";

using testdata::MonthFile;

// Skips the 16-byte header and copies the rest as raw records, so 76 bytes give three records of
// 20. The caller must pass a file with at least the header, as the subtraction is unsigned.
// Without records nothing is copied, since the data pointer of an empty vector may be null.
TZArray RecordsOf(const QByteArray& file) {
    TZArray z((size_t(file.size()) - 16) / sizeof(TZData));
    if (!z.empty()) std::memcpy(z.data(), file.constData() + 16, z.size() * sizeof(TZData));
    return z;
}

// The order of the members matters: data and path are built from dir, which therefore has to come
// first. The source file lies beside the data folder, not in it, so Files() doesn't count it.
struct BulkRun {
    QTemporaryDir dir;
    QString data = dir.filePath(QStringLiteral("daten"));
    QString path = dir.filePath(QStringLiteral("export.csv"));
    // Columns count from 1, and 0 means the file has none: here time, address and value, without a
    // fourth column.
    TImportOptions options = Options(';', 0, '.', 1, {1, 2, 3, 0});

    BulkRun() { QDir().mkpath(data); }
    // Takes the name from the program's own function: sensor 3 in March 2024 gives
    // EM03-202403.dat.
    QString File(int sensor, int year, int month) const {
        return data + QLatin1Char('/') + GetDataFileName(sensor, EncodeDate(year, month, 1));
    }
    TResult<TBulkOutcome> Run(const TBulkProgress& progress = {}) {
        return BulkImport(path, options, data, progress);
    }
    // Every file of the data folder with its bytes (but the writers' lock file, which stays
    // empty).
    std::map<QString, QByteArray> Files() const {
        std::map<QString, QByteArray> m;
        for (const QString& n : QDir(data).entryList(QDir::Files | QDir::Hidden)) {
            if (n == QLatin1String(WritersLockName)) {
                EXPECT_EQ(QFileInfo(data + QLatin1Char('/') + n).size(), 0);
                continue;
            }
            m[n] = testutil::ReadFile(data + QLatin1Char('/') + n);
        }
        return m;
    }
};

// Three sensors (electricity, gas, water) over February and March, lines interleaved.
QByteArray ThreeSensorsTwoMonths() {
    QByteArray b = "Zeit;Adr;Wert\n";
    const char* times[] = {"28.02.2024 23:45", "28.02.2024 23:50", "29.02.2024 23:55",
                           "01.03.2024 00:00", "01.03.2024 00:05", "31.03.2024 23:55"};
    int v = 1;
    for (const char* t : times)
        for (const char* adr : {"3", "10", "20"})
            b += QByteArray(t) + ';' + adr + ';' + QByteArray::number(v++) + ".5\n";
    return b;
}

} // namespace

TEST(BulkImport, EverySensorAndMonthGoesToItsFileAsTheSingleImportPutsIt) {
    BulkRun run;
    run.options.FLine = 2;
    testutil::WriteFile(run.path, ThreeSensorsTwoMonths());
    const TResult<TBulkOutcome> r = run.Run();
    ASSERT_TRUE(r.ok()) << r.error().toStdString();
    ASSERT_EQ(r->Months.size(), 6u);
    EXPECT_EQ(run.Files().size(), 6u);
    for (const TBulkMonth& m : r->Months) {
        SCOPED_TRACE(m.FileName.toStdString());
        EXPECT_TRUE(m.Skipped.isEmpty());
        int y, mo, d;
        DecodeDate(m.Month, y, mo, d);
        // The single import of that sensor with that month on display, into an empty month.
        ImportRun single;
        single.sensor = m.Sensor;
        single.mode = DisplayModeOf(m.Sensor);
        single.adt = m.Month;
        single.path = run.path;
        ASSERT_EQ(single.Run(run.options).Status, isImported);
        const QByteArray file = testutil::ReadFile(run.File(m.Sensor, y, mo));
        EXPECT_EQ(file, MonthFile(single.Month()));
        EXPECT_EQ(m.Taken, 3);
        EXPECT_EQ(m.Records, 3);
        EXPECT_EQ(m.Replaced, 0);
        EXPECT_EQ(m.Unit, m.Sensor < 9 ? QStringLiteral("kWh") : QString::fromUtf8("m³"));
        // The values all end in .5, which floating point holds exactly, so summing the stored
        // singles gives the total without rounding.
        double sum = 0;
        for (const TZData& z : RecordsOf(file)) sum += z.E;
        EXPECT_DOUBLE_EQ(m.Total, sum);
    }
    // The interval runs from a month's first reading to the sensor's next line.
    EXPECT_EQ(RecordsOf(testutil::ReadFile(run.File(3, 2024, 2)))[0].Iv, 5);
    // Both months give 5 minutes: 23:45 to 23:50 on 28 February, and 00:00 to 00:05 on 1 March.
    EXPECT_EQ(RecordsOf(testutil::ReadFile(run.File(3, 2024, 3)))[0].Iv, 5);
    // Gas and water without a meter column: the running meter reading.
    const TZArray gas = RecordsOf(testutil::ReadFile(run.File(10, 2024, 3)));
    // P is the meter before the reading's own consumption E is added. The first March line of
    // sensor 10 has 11.5, so the second P lies 11.5 above the first.
    EXPECT_FLOAT_EQ(gas[1].P, gas[0].P + gas[0].E);

    // The same file again changes no byte.
    const auto before = run.Files();
    const TResult<TBulkOutcome> again = run.Run();
    ASSERT_TRUE(again.ok());
    EXPECT_EQ(run.Files(), before);
    // The second run meets its own readings, so the three lines of each month replace three
    // records.
    for (const TBulkMonth& m : again->Months) EXPECT_EQ(m.Replaced, m.Taken);
}

// A month with one reading so far takes its interval from every later line of the sensor,
// also from other months, until its second reading comes: as the single import of it does.
TEST(BulkImport, LoneReadingTakesItsIntervalAsTheSingleImport) {
    // In the first case sensor 4's line must not serve as sensor 3's next one. In the third,
    // February's reading at 23:00 is followed by a March line and then by February's second
    // reading at 23:10; from there on March lines, such as the one at 00:30, no longer count for
    // February's interval.
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"from the sensor's last line",
         "29.02.2024 23:45;3;1\n01.03.2024 00:00;3;2\n01.03.2024 00:00;4;9\n"
         "01.03.2024 00:15;3;3\n"},
        {"two lone months", "31.01.2024 23:50;3;1\n29.02.2024 23:45;3;2\n01.03.2024 00:00;3;3\n"
                            "01.03.2024 00:20;3;4\n"},
        {"up to the month's second reading",
         "29.02.2024 23:00;3;1\n01.03.2024 00:00;3;2\n29.02.2024 23:10;3;3\n"
         "01.03.2024 00:30;3;4\n"},
    };
    for (const auto& c : cases) {
        BulkRun run;
        testutil::WriteFile(run.path, c.bytes);
        const TResult<TBulkOutcome> r = run.Run();
        ASSERT_TRUE(r.ok()) << c.name;
        for (const TBulkMonth& m : r->Months) {
            ImportRun single;
            single.sensor = m.Sensor;
            single.mode = DisplayModeOf(m.Sensor);
            single.adt = m.Month;
            single.path = run.path;
            ASSERT_EQ(single.Run(run.options).Status, isImported) << c.name;
            int y, mo, d;
            DecodeDate(m.Month, y, mo, d);
            EXPECT_EQ(testutil::ReadFile(run.File(m.Sensor, y, mo)), MonthFile(single.Month()))
                << c.name << " " << m.FileName.toStdString();
        }
    }
}

TEST(BulkImport, ExistingMonthKeepsWhatLiesOutsideTheGroupsSpan) {
    BulkRun run;
    const TDateTime a = EncodeDateTime(2024, 3, 1, 0, 0), z = EncodeDateTime(2024, 3, 31, 0, 0);
    // The imported lines span 00:00 to 00:10 on 10 March, so the old reading at 00:05 is replaced
    // although no line has its time. The readings of the 1st and the 31st stay: 3 - 1 + 2 = 4
    // records.
    testutil::WriteFile(
        run.File(3, 2024, 3),
        MonthFile({Reading(a, 3, 1), Reading(EncodeDateTime(2024, 3, 10, 0, 5), 3, 9),
                   Reading(z, 3, 2)}));
    testutil::WriteFile(run.path, "10.03.2024 00:00;3;5\n10.03.2024 00:10;3;6\n");
    const TResult<TBulkOutcome> r = run.Run();
    ASSERT_TRUE(r.ok());
    ASSERT_EQ(r->Months.size(), 1u);
    EXPECT_EQ(r->Months[0].Replaced, 1);
    EXPECT_EQ(r->Months[0].Records, 4);
    EXPECT_DOUBLE_EQ(r->Months[0].Total, 1 + 5 + 6 + 2);
    const TZArray got = RecordsOf(testutil::ReadFile(run.File(3, 2024, 3)));
    ASSERT_EQ(got.size(), 4u);
    EXPECT_DOUBLE_EQ(got[0].Zeit, a);
    EXPECT_FLOAT_EQ(got[1].E, 5);
    EXPECT_FLOAT_EQ(got[2].E, 6);
    // The last line has no later one to measure to; it gets the ten minutes between the two lines,
    // not the distance to the 31st.
    EXPECT_EQ(got[2].Iv, 10);
    EXPECT_DOUBLE_EQ(got[3].Zeit, z);
}

TEST(BulkImport, GasContinuesTheMeterReadingFromTheReadingBeforeTheBlock) {
    BulkRun run;
    testutil::WriteFile(run.File(10, 2024, 3),
                        MonthFile({Reading(EncodeDateTime(2024, 3, 1, 0, 0), 10, 1, 100),
                                   Reading(EncodeDateTime(2024, 3, 20, 0, 0), 10, 1, 0)}));
    testutil::WriteFile(run.path, "10.03.2024 00:00;10;2\n10.03.2024 00:05;10;3\n");
    ASSERT_TRUE(run.Run().ok());
    const TZArray got = RecordsOf(testutil::ReadFile(run.File(10, 2024, 3)));
    ASSERT_EQ(got.size(), 4u);
    // Each P is the P before it plus that reading's E: 100 + 1 = 101, 101 + 2 = 103, 103 + 3 =
    // 106. The last is the old reading of 20 March, stored with P 0, so readings after the
    // imported block are recalculated too.
    const float want[] = {100, 101, 103, 106};
    for (size_t i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(got[i].P, want[i]) << i;
}

TEST(BulkImport, DamagedMonthFileIsSkippedAndListedTheOthersGoOn) {
    BulkRun run;
    testutil::WriteFile(run.path, ThreeSensorsTwoMonths());
    run.options.FLine = 2;
    // Only the last header character is wrong. The 40 bytes behind it are as long as two records,
    // so the length alone doesn't give the damage away.
    const QByteArray damaged = "EM1000 DATA FILX" + QByteArray(40, '\x01');
    testutil::WriteFile(run.File(10, 2024, 3), damaged);
    const TResult<TBulkOutcome> r = run.Run();
    ASSERT_TRUE(r.ok());
    int skipped = 0;
    for (const TBulkMonth& m : r->Months) {
        if (m.Skipped.isEmpty()) continue;
        ++skipped;
        EXPECT_EQ(m.Sensor, 10);
        EXPECT_EQ(m.Skipped, NotMonthFileText(run.File(10, 2024, 3)));
    }
    EXPECT_EQ(skipped, 1);
    EXPECT_EQ(testutil::ReadFile(run.File(10, 2024, 3)), damaged);
    EXPECT_EQ(run.Files().size(), 6u); // the five others written
}

TEST(BulkImport, CancelLeavesWholeFilesAndTheRestUntouched) {
    for (int k : {0, 2, 5}) {
        BulkRun run;
        run.options.FLine = 2;
        testutil::WriteFile(run.path, ThreeSensorsTwoMonths());
        int writes = 0;
        // Returning false cancels. Reports below 500 and the final 1000 pass uncounted; the others
        // each come before one file is written. With k = 2 the first two return true and the third
        // false, which leaves two files.
        const TResult<TBulkOutcome> r = run.Run([&](int permille) {
            if (permille < 500 || permille == 1000) return true;
            return writes++ < k;
        });
        // Cancelling is no error: the result is valid and carries the flag.
        ASSERT_TRUE(r.ok());
        EXPECT_TRUE(r->Cancelled);
        const auto files = run.Files();
        EXPECT_EQ(int(files.size()), k) << k;
        for (const auto& [name, bytes] : files) {
            EXPECT_TRUE(bytes.startsWith(Header)) << name.toStdString();
            EXPECT_EQ((bytes.size() - 16) % 20, 0) << name.toStdString();
        }
        ASSERT_EQ(r->Months.size(), 6u);
        // Months are listed in the order they are written, so the first k have no reason for
        // skipping and the rest, still listed, have one.
        for (size_t i = 0; i < 6; ++i)
            EXPECT_EQ(r->Months[i].Skipped.isEmpty(), int(i) < k) << k << " " << i;
    }
}

TEST(BulkImport, RefusesWithoutAddressColumnAndReportsReadErrors) {
    BulkRun run;
    testutil::WriteFile(run.path, "01.03.2024 00:00;3;1\n");
    run.options.Cols = {1, 0, 3, 0};
    TResult<TBulkOutcome> r = run.Run();
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error(), QString::fromUtf8(BulkNeedsAddressText));
    // The address column is back, so the missing source file is the only cause left for the second
    // refusal.
    run.options.Cols = {1, 2, 3, 0};
    run.path = run.dir.filePath(QStringLiteral("fehlt.csv"));
    r = run.Run();
    ASSERT_FALSE(r.ok());
    EXPECT_TRUE(r.error().contains(QStringLiteral("fehlt.csv")));
    EXPECT_TRUE(run.Files().empty());
}

TEST(BulkImport, ReadingInStretchesGivesWhatOneStretchGives) {
    // Stretches of a few bytes cut the file everywhere: inside lines, between CR and LF, in
    // the lines before the first line read and in a byte order mark.
    struct Case {
        const char* name;
        QByteArray bytes;
        // Number of the first line read, counted from 1. LF, CR and CR LF each end one line:
        // "a\nb\r\nc\r" is three lines, so that case starts at 4.
        int fline;
        // A UTF-16 unit, because § takes two bytes in UTF-8 and a stretch can end between them.
        char16_t delim;
    } cases[] = {
        {"line ends",
         "Kopf\r\n01.03.2024 00:00;3;1;2\r01.03.2024 00:05;4;2;3\n\r\n"
         "01.03.2024 00:10;3;;4\r\n;3;5;6\n02.04.2024 00:00;3;7;8",
         2, u';'},
        {"first lines skipped", "a\nb\r\nc\r01.03.2024 00:00;3;1;2\n01.03.2024 00:05;3;2;3\n", 4,
         u';'},
        {"UTF-8 with BOM, non-ASCII separator",
         "\xEF\xBB\xBF"
         "01.03.2024 00:00\xC2\xA7"
         "3\xC2\xA7"
         "1\xC2\xA7"
         "2\r\n01.03.2024 00:05\xC2\xA7"
         "3\xC2\xA7"
         "2\xC2\xA7"
         "3\r\n",
         1, u'\u00A7'},
        {"sensors interleaved, values from lines before, months of one reading",
         "01.03.2024 00:00;3;1;2\n01.03.2024 00:00;5;1;2\n31.03.2024 23:55;5;;3\n"
         "01.04.2024 00:00;3;2;\n;5;4;5\n01.05.2024 00:00;3;1;1\n01.03.2024 00:05;5;1;1\n",
         1, u';'},
        {"long line",
         "01.03.2024 00:00;3;1;2;" + QByteArray(100000, 'x') + "\n01.03.2024 00:05;3;2;3\n", 1,
         u';'},
    };
    for (const Case& c : cases) {
        BulkRun run;
        testutil::WriteFile(run.path, c.bytes);
        TImportOptions o = Options(';', 0, '.', c.fline);
        o.Delim = QChar(c.delim);
        std::vector<TBulkGroup> whole;
        // A stretch of 1 << 30 bytes is longer than any of the cases, so this reads the file in
        // one go and gives the reference.
        ASSERT_TRUE(ReadBulkGroups(run.path, o, {}, whole, nullptr, 1 << 30).ok()) << c.name;
        ASSERT_FALSE(whole.empty()) << c.name;
        // A stretch of 1 cuts between any two bytes; 3 ends right behind the byte order mark.
        for (const qint64 stretch : {1, 3, 7, 16}) {
            std::vector<TBulkGroup> cut;
            ASSERT_TRUE(ReadBulkGroups(run.path, o, {}, cut, nullptr, stretch).ok()) << c.name;
            // Has to stop the test on a difference, as the loop below indexes both lists with the
            // same number.
            ASSERT_EQ(cut.size(), whole.size()) << c.name << " " << stretch;
            for (size_t g = 0; g < cut.size(); ++g) {
                EXPECT_EQ(MonthFile(cut[g].Readings()), MonthFile(whole[g].Readings()))
                    << c.name << " " << stretch;
            }
        }
    }
}

TEST(BulkImport, SummaryAsTableAndJson) {
    TBulkOutcome out;
    TBulkMonth a;
    a.Sensor = 3;
    a.Month = EncodeDate(2024, 3, 1);
    a.Taken = 2;
    a.Replaced = 1;
    a.Records = 12;
    a.Total = 1.5;
    a.Unit = QStringLiteral("kWh");
    TBulkMonth b = a;
    b.Sensor = 12;
    b.Unit = QString::fromUtf8("m³");
    b.Skipped = QStringLiteral("Die Datei x hat kein gültiges Monatsformat");
    b.Records = b.Replaced = 0;
    b.Total = 0;
    out.Months = {a, b};

    const QJsonArray json = QJsonDocument::fromJson(BulkSummaryJson(out)).array();
    ASSERT_EQ(json.size(), 2);
    const QJsonObject j = json[0].toObject();
    // QJsonObject returns its keys sorted, so the expected list is alphabetical and not in the
    // order of writing.
    EXPECT_EQ(j.keys(), (testutil::TTextList{"month", "records", "replaced", "sensor", "skipped",
                                             "taken", "total", "unit"}));
    EXPECT_EQ(j[QLatin1String("sensor")].toInt(), 3);
    EXPECT_EQ(j[QLatin1String("month")].toString(), QStringLiteral("2024-03"));
    EXPECT_EQ(j[QLatin1String("taken")].toInt(), 2);
    EXPECT_EQ(j[QLatin1String("replaced")].toInt(), 1);
    EXPECT_EQ(j[QLatin1String("records")].toInt(), 12);
    EXPECT_DOUBLE_EQ(j[QLatin1String("total")].toDouble(), 1.5);
    EXPECT_EQ(j[QLatin1String("unit")].toString(), QStringLiteral("kWh"));
    // A written month has the key with a null value; a missing key would be undefined and fail
    // here.
    EXPECT_TRUE(j[QLatin1String("skipped")].isNull());
    EXPECT_EQ(json[1].toObject()[QLatin1String("skipped")].toString(), b.Skipped);

    // The decimal separator applies to the table only: 1.5 appears as 1,500 there and stays a
    // number in the JSON.
    const QStringList lines = BulkSummaryTable(out, QLatin1Char(',')).split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 4); // header, two rows, the empty rest after the last line end
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("Sensor  Monat")));
    EXPECT_EQ(lines[1],
              QStringLiteral("     3  03.2024             2        1        12  1,500 kWh"));
    EXPECT_TRUE(lines[2].endsWith(b.Skipped));
}

TEST(BulkImport, AMonthThatHadItsReadingsKeepsItsFiguresInTheSummary) {
    BulkRun run;
    // The file's lines come latest first; the month already holds a reading half a second after
    // the file's first one, just past the span the import replaces: the merge finds the
    // readings there and changes nothing.
    const TDateTime at = EncodeDateTime(2024, 3, 5, 10, 5);
    // Stored are 09:45 and half a second after 10:05, while the lines span 10:00 to 10:05:00.
    testutil::WriteFile(run.File(3, 2024, 3),
                        MonthFile({testdata::Reading(at - 20 * OneMinute, 3, 0.5f, 0, 5),
                                   testdata::Reading(at + OneSecond / 2, 3, 1.25f, 0, 5)}));
    const QByteArray before = testutil::ReadFile(run.File(3, 2024, 3));
    testutil::WriteFile(run.path, "05.03.2024 10:05;3;2.0\n05.03.2024 10:00;3;3.0\n");
    const TResult<TBulkOutcome> r = run.Run();
    ASSERT_TRUE(r.ok()) << r.error().toStdString();
    ASSERT_EQ(r->Months.size(), 1u);
    const TBulkMonth& m = r->Months.front();
    EXPECT_EQ(m.Skipped, QString::fromUtf8(DuplicateText));
    EXPECT_EQ(m.Records, 2);
    // 0.5 + 1.25 from the stored readings; the lines' 2.0 and 3.0 are not in it. Unlike a damaged
    // file, a month left as it was still reports its records and total.
    EXPECT_DOUBLE_EQ(m.Total, 1.75);
    EXPECT_EQ(testutil::ReadFile(run.File(3, 2024, 3)), before);
}

// Addresses that name no sensor make no month file: they wrapped to 65535 and 0 in 16 bits.
TEST(BulkImport, LinesWhoseAddressIsNoSensorAreSkippedAndCounted) {
    BulkRun run;
    QByteArray b;
    // The first seven are refused: outside 1 to 23, not whole or not a number. The last three
    // count, with blanks and a leading zero allowed, so " 3 " and "03" are both sensor 3.
    for (const char* adr : {"-1", "0", "24", "99", "65536", "3.7", "x", " 3 ", "23", "03"})
        b += QByteArray("01.03.2024 00:00;") + adr + ";1.5\n";
    b += "01.03.2024 00:05;;2.5\n"; // no address at all: no reading, as before
    testutil::WriteFile(run.path, b);
    const TResult<TBulkOutcome> r = run.Run();
    ASSERT_TRUE(r.ok()) << r.error().toStdString();
    EXPECT_EQ(r->BadAddressLines, 7u);
    QStringList names;
    for (const auto& [name, bytes] : run.Files()) names << name;
    EXPECT_EQ(names,
              (QStringList{QStringLiteral("EM03-202403.dat"), QStringLiteral("EM23-202403.dat")}));
    ASSERT_EQ(r->Months.size(), 2u);
    EXPECT_EQ(r->Months[0].Taken, 2); // " 3 " and "03"

    const QString skipped =
        QString::fromUtf8("Übersprungen: 7 Zeilen (Sensoradresse keine ganze Zahl von 1 bis 23)");
    EXPECT_EQ(SkippedLinesText(r.value()), skipped);
    EXPECT_TRUE(
        BulkSummaryTable(r.value(), QLatin1Char(',')).endsWith(skipped + QLatin1Char('\n')));
    const QJsonArray json = QJsonDocument::fromJson(BulkSummaryJson(r.value())).array();
    // Two months and one more object for the skipped lines, which has a null sensor and a count in
    // "lines".
    ASSERT_EQ(json.size(), 3);
    const QJsonObject last = json[2].toObject();
    EXPECT_TRUE(last[QLatin1String("sensor")].isNull());
    EXPECT_EQ(last[QLatin1String("lines")].toInt(), 7);
    EXPECT_EQ(last[QLatin1String("skipped")].toString(), QString::fromUtf8(BadAddressText));
}
