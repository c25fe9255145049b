// The Access reader on generated files: typed values in stored order, German errors that name
// the file, and damaged files that end within the time limit without harming the program.
#include "MdbTestSupport.h"
#include "tests/support/TestUtil.h"

#include "import/core/MdbImport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTimer>
#include <random>

using namespace jetdb;

namespace {

class MdbReader : public ::testing::Test {
protected:
    // Runs before each test. The program path it sets lives outside the fixture, so this also puts
    // it right again after MissingHelperProgramIsAnError has pointed it at a program that does not
    // exist.
    void SetUp() override { UseBuiltReader(); }
    // GoogleTest makes a new fixture object for each test, so each has its own folder and names
    // such as a.mdb or loop.mdb can be used again. The folder goes with the object.
    QTemporaryDir Dir;
};

// The row of 2024 stands before the row of 1850, so a reader that sorted by time would fail the
// checks for stored order.
std::vector<TTable> SampleTables() {
    return {SensorNamesTable({{5, QStringLiteral("Küche")}, {12, QStringLiteral("Gas")}}),
            SensorTable(5, {{EncodeDateTime(2024, 3, 1, 0, 5), 125, 0.5},
                            {EncodeDateTime(1850, 6, 1, 12, 0), -1.25, 3}})};
}

// Resident memory of this process in kB.
int64_t ResidentKb() {
    // Where this file cannot be opened the result is 0 both before and after, and the growth
    // computed from the two is 0 as well.
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return 0;
    // From "VmRSS:   12345 kB" mid(6) drops the label, trimmed() the blanks after it, and the
    // first word left is 12345.
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').first().toLongLong();
    return 0;
}

// Whether a message names the file, as given or in the system's own form (C:\...).
bool NamesFile(const QString& message, const QString& file) {
    return message.contains(file) || message.contains(QDir::toNativeSeparators(file));
}

} // namespace

TEST_F(MdbReader, ReadsTypedValuesInStoredOrder) {
    const QString file = WriteDb(Dir, QStringLiteral("a.mdb"), SampleTables());
    const TResult<TMdbTable> read = MdbReadTable(file, QStringLiteral("Sensor5"));
    ASSERT_TRUE(read) << read.error().toStdString();
    const TMdbTable& all = read.value();
    ASSERT_EQ(all.Columns.size(), 4u);
    EXPECT_EQ(all.Columns[1].Name, QStringLiteral("Time_rounded"));
    EXPECT_EQ(all.Columns[1].Kind, mkDateTime);
    EXPECT_EQ(all.Columns[0].Kind, mkInteger);
    EXPECT_EQ(all.Columns[2].Kind, mkFloat);
    ASSERT_EQ(all.RowCount(), 2);
    // Date-times come as the stored OLE value, also before 1900.
    EXPECT_EQ(all.At(0, 1).Float, EncodeDateTime(2024, 3, 1, 0, 5));
    // Compared for exact equality: the stored double has to pass through the child and its
    // protocol without rounding or conversion.
    EXPECT_EQ(all.At(1, 1).Float, EncodeDateTime(1850, 6, 1, 12, 0));
    EXPECT_EQ(all.At(0, 2).Float, 125.0);
    EXPECT_EQ(all.At(1, 2).Float, -1.25);
    // SampleTables gives a row only its time and two values; the integer column is numbered by the
    // table itself, so the second row holds 2.
    EXPECT_EQ(all.At(1, 0).Int, 2);

    // Named columns in the asked order; names compared without case.
    const TResult<TMdbTable> named =
        MdbReadTable(file, QStringLiteral("sensornames"),
                     {QStringLiteral("Sensor_Name"), QStringLiteral("SENSOR_NO")});
    ASSERT_TRUE(named) << named.error().toStdString();
    const TMdbTable& names = named.value();
    ASSERT_EQ(names.RowCount(), 2);
    EXPECT_EQ(names.At(0, 0).Text, QStringLiteral("Küche"));
    EXPECT_EQ(names.At(1, 1).Int, 12);
    // The index is the place in the asked list, where SENSOR_NO came second, and not the place in
    // the stored table.
    EXPECT_EQ(names.ColumnIndex(QStringLiteral("sensor_no")), 1);
}

TEST_F(MdbReader, NullsAndEveryColumnType) {
    // Values chosen to show a wrong type: 200 would turn into -56 in a signed byte, -5 into 65531
    // in an unsigned 16-bit number, and 0.5 is exact in single precision, so it can be compared
    // without a tolerance. The second row is null throughout.
    TTable t{QStringLiteral("T"),
             {{QStringLiteral("B"), TColType::Byte},
              {QStringLiteral("I"), TColType::Integer},
              {QStringLiteral("S"), TColType::Single},
              {QStringLiteral("X"), TColType::Text}},
             {{int64_t(200), int64_t(-5), 0.5, QStringLiteral("€")},
              {std::monostate{}, std::monostate{}, std::monostate{}, std::monostate{}}}};
    const TResult<TMdbTable> read =
        MdbReadTable(WriteDb(Dir, QStringLiteral("t.mdb"), {t}), t.Name);
    ASSERT_TRUE(read) << read.error().toStdString();
    const TMdbTable& r = read.value();
    ASSERT_EQ(r.RowCount(), 2);
    EXPECT_EQ(r.At(0, 0).Int, 200);
    EXPECT_EQ(r.At(0, 1).Int, -5);
    EXPECT_EQ(r.At(0, 2).Float, 0.5);
    EXPECT_EQ(r.At(0, 3).Text, QStringLiteral("€"));
    // Null has to stay apart from 0 and from the empty text in each of the four types.
    for (int c = 0; c < 4; ++c) EXPECT_TRUE(r.At(1, c).IsNull()) << c;
}

// Texts travel from the reader child as UTF-8 in a binary protocol: line feeds (which a text
// mode stream turns into CR LF), Ctrl-Z (its end of file), umlauts and the euro sign (outside
// Latin-1) and CJK (outside every ANSI code page of a German system) come back as written.
TEST_F(MdbReader, TextsComeBackByteForByte) {
    const QString texts[] = {
        QStringLiteral("Zeile 1\nZeile 2\n"),
        QStringLiteral("vor\x1A"
                       "nach"),
        QStringLiteral("\r\n\n\r"),
        QStringLiteral("Zähler Küche ÄÖÜß"),
        QStringLiteral("€ 12,50"),
        QStringLiteral("電力メーター 水道"),
        QStringLiteral("\x1A\n€ä電\x1A"),
    };
    TTable t{QStringLiteral("Texte"),
             {{QStringLiteral("Nr"), TColType::Long}, {QStringLiteral("Text"), TColType::Text}},
             {}};
    // The size is taken before the row is added, so Nr counts from 0 and equals the index in texts
    // that the check below uses.
    for (const QString& text : texts) t.Rows.push_back({int64_t(t.Rows.size()), text});
    const TResult<TMdbTable> read =
        MdbReadTable(WriteDb(Dir, QStringLiteral("texte.mdb"), {t}), t.Name);
    ASSERT_TRUE(read) << read.error().toStdString();
    ASSERT_EQ(read.value().RowCount(), int(std::size(texts)));
    for (int i = 0; i < int(std::size(texts)); ++i) {
        EXPECT_EQ(read.value().At(i, 0).Int, i);
        // Compared as hex bytes so that a failure shows control characters: a line feed turned
        // into CR LF reads "0d 0a" in place of "0a".
        EXPECT_EQ(read.value().At(i, 1).Text.toUtf8().toHex(' '), texts[i].toUtf8().toHex(' '))
            << texts[i].toStdString();
    }
}

TEST_F(MdbReader, GermanErrorsNameTheFile) {
    const QString good = WriteDb(Dir, QStringLiteral("good.mdb"), SampleTables());
    const QByteArray bytes = testutil::ReadFile(good);
    struct TCase {
        const char* Name;
        QByteArray Content; // empty name: the good file
        QString Table;
        QStringList Columns;
        QString Expected;
    };
    // The cases go from the outside in: no file, a file that is no database, a database without
    // the table, a table without the field. Each has to give its own message.
    const std::vector<TCase> cases{
        {"missing.mdb", {}, QStringLiteral("Sensor5"), {}, QStringLiteral("wurde nicht gefunden")},
        {"empty.mdb", "", QStringLiteral("Sensor5"), {}, QStringLiteral("keine lesbare")},
        {"garbage.mdb",
         QByteArray(20000, 'x'),
         QStringLiteral("Sensor5"),
         {},
         QStringLiteral("keine lesbare")},
        {"truncated.mdb",
         bytes.left(5000),
         QStringLiteral("Sensor5"),
         {},
         QStringLiteral("keine lesbare")},
        {"good.mdb",
         {},
         QStringLiteral("Sensor7"),
         {},
         QStringLiteral("enthält keine Tabelle \"Sensor7\"")},
        {"good.mdb",
         {},
         QStringLiteral("Sensor5"),
         {QStringLiteral("Data_min")},
         QStringLiteral("kein Feld \"Data_min\"")},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const QString file = Dir.filePath(QString::fromLatin1(c.Name));
        // These two are left alone: missing.mdb must not exist, and writing the empty Content over
        // good.mdb would turn its cases into that of an unreadable file.
        if (QByteArray(c.Name) != "missing.mdb" && QByteArray(c.Name) != "good.mdb")
            testutil::WriteFile(file, c.Content);
        const TResult<TMdbTable> r = MdbReadTable(file, c.Table, c.Columns);
        EXPECT_FALSE(r);
        EXPECT_TRUE(r.error().contains(c.Expected)) << r.error().toStdString();
        EXPECT_TRUE(NamesFile(r.error(), file)) << r.error().toStdString();
    }
}

TEST_F(MdbReader, MissingHelperProgramIsAnError) {
    const QString file = WriteDb(Dir, QStringLiteral("a.mdb"), SampleTables());
    // The database is sound, so starting the child is the only step that can fail here. This
    // replaces the path set by SetUp.
    SetMdbReaderProgram(Dir.filePath(QStringLiteral("no-such-program")));
    const TResult<TMdbTable> r = MdbReadTable(file, QStringLiteral("Sensor5"));
    EXPECT_FALSE(r);
    EXPECT_TRUE(r.error().contains(QStringLiteral("kann nicht gestartet werden")))
        << r.error().toStdString();
}

TEST_F(MdbReader, OutputBeyondTheLimitIsRefused) {
    std::vector<TSensorRow> rows(1000, TSensorRow{45000, 1, 2});
    const QString file = WriteDb(Dir, QStringLiteral("big.mdb"), {SensorTable(5, rows)});
    TMdbLimits limits;
    // 10000 bytes for 1000 rows leaves ten bytes a row, too few for an integer, a date-time and
    // two numbers.
    limits.MaxOutputBytes = 10000;
    const TResult<TMdbTable> r = MdbReadTable(file, QStringLiteral("Sensor5"), {}, limits);
    EXPECT_FALSE(r);
    EXPECT_TRUE(r.error().contains(QStringLiteral("zu groß"))) << r.error().toStdString();
}

TEST_F(MdbReader, LoopingFileEndsAtTheTimeLimit) {
    const QString file = Dir.filePath(QStringLiteral("loop.mdb"));
    testutil::WriteFile(file, BuildDatabaseWithPropertyLoop(SampleTables()));
    TMdbLimits limits;
    limits.TimeoutMs = 1500;
    QElapsedTimer clock;
    clock.start();
    const TResult<TMdbTable> r = MdbReadTable(file, QStringLiteral("Sensor5"), {}, limits);
    // The bound lies 3.5 s above the limit of 1.5 s, which leaves time to start the child and to
    // end it on a busy machine.
    EXPECT_LT(clock.elapsed(), 5000);
    EXPECT_FALSE(r);
    // Either the clock or the memory limit stops it; both say the file is damaged.
    EXPECT_TRUE(r.error().contains(QStringLiteral("beschädigt"))) << r.error().toStdString();
    EXPECT_TRUE(NamesFile(r.error(), file)) << r.error().toStdString();
    // The program goes on reading good files.
    EXPECT_TRUE(MdbReadTable(WriteDb(Dir, QStringLiteral("b.mdb"), SampleTables()),
                             QStringLiteral("Sensor5"))
                    .ok());
}

TEST_F(MdbReader, RandomlyDamagedFilesEndQuickly) {
    std::vector<TSensorRow> rows;
    for (int i = 0; i < 200; ++i) rows.push_back({45000 + i * 5 * OneMinute, 1.0 * i, 2.0});
    const QByteArray good =
        BuildDatabase({SensorNamesTable({{5, QStringLiteral("Strom")}}), SensorTable(5, rows)});
    // The fixed seed gives the same 300 files on each run, so a failing round can be repeated. The
    // standard lays down the numbers of mt19937; the remainders below keep them, where its
    // distributions may differ between libraries.
    std::mt19937 rng(20240301);
    TMdbLimits limits;
    limits.TimeoutMs = 3000;
    limits.MemoryBytes = int64_t(256) << 20;
    const QString file = Dir.filePath(QStringLiteral("damaged.mdb"));
    // Taken before the first read, so the check at the end measures only what the 300 rounds add
    // to this process.
    const int64_t before = ResidentKb();
    int failures = 0;
    for (int round = 0; round < 300; ++round) {
        // Each round starts from the sound file again; otherwise the damage would pile up and
        // later rounds would test little but wrecks.
        QByteArray bytes = good;
        const int changes = 1 + int(rng() % 64);
        // The first 4096 bytes with the file header stay whole, so the damage falls on what the
        // reader meets after opening. A place may be hit twice or get its old value, so `changes`
        // is an upper bound.
        for (int k = 0; k < changes; ++k)
            bytes[4096 + qsizetype(rng() % uint32_t(bytes.size() - 4096))] = char(rng());
        testutil::WriteFile(file, bytes);
        QElapsedTimer clock;
        clock.start();
        const TResult<TMdbTable> r = MdbReadTable(file, QStringLiteral("Sensor5"), {}, limits);
        // Stops the whole test at the first overrun, as hundreds of further rounds might each hang
        // as long.
        ASSERT_LT(clock.elapsed(), limits.TimeoutMs + 3000) << "round " << round;
        if (!r) {
            ++failures;
            ASSERT_TRUE(NamesFile(r.error(), file)) << r.error().toStdString();
            // A child that did not start would also count as a failure and satisfy the check on
            // `failures` without having read any damaged file.
            ASSERT_FALSE(r.error().contains(QStringLiteral("kann nicht gestartet")));
        }
    }
    // Most damage hits data bytes and reads as other values; some must break the structure.
    EXPECT_GT(failures, 0);
    EXPECT_LT(ResidentKb() - before, 50 * 1024); // whatever the child did, not here
}

TEST_F(MdbReader, DamagedPagesAndRowsAreCountedWithWhatLibmdbSaid) {
    std::vector<TSensorRow> rows;
    for (int i = 0; i < 600; ++i) rows.push_back({45000 + i * 5 * OneMinute, double(i), 2.0});
    const std::vector<TTable> tables{SensorNamesTable({{5, QStringLiteral("Strom")}}),
                                     SensorTable(5, rows)};
    const QByteArray good = BuildDatabase(tables);
    // Index 1 is Sensor5 in `tables`. With at least three pages, pages[1] is neither the first nor
    // the last, so the cases below damage different pages.
    const std::vector<int> pages = DataPageNumbers(tables, 1);
    ASSERT_GE(pages.size(), 3u);
    const int mid = pages[1];
    const int last = pages.back();
    // The row count of a data page is a little-endian 16-bit number at bytes 12 and 13: 0x2C, 0x01
    // gives 0x012C = 300. The casts keep bytes from 0x80 up from turning negative where char is
    // signed. It reads `good`, so the counts are those before the damage.
    auto rowsOn = [&](int page) {
        return int(uint8_t(good[page * JetPageSize + 12]) | uint8_t(good[page * JetPageSize + 13])
                                                                << 8);
    };
    struct TCase {
        const char* Name;
        QByteArray Bytes;
        int Lost;
        QString Said; // in libmdb's diagnostics
    };
    QByteArray foreign = good;
    foreign[mid * JetPageSize] = 0x02; // the page now claims to be a table definition
    QByteArray badRow = good;
    // Row 3 of the page points past its end: it and the row whose end it marks are lost.
    const int offsetAt = mid * JetPageSize + 14 + 2 * 3;
    // The table of row offsets starts at byte 14 with two bytes a row, so row 3 has bytes 20 and
    // 21. Low byte first, they now read 0x1FFF = 8191. Rows fill a page from its end downwards, so
    // row 4 ends where row 3 starts and is lost with it.
    badRow[offsetAt] = char(0xFF);
    badRow[offsetAt + 1] = char(0x1F);
    const std::vector<TCase> cases{
        {"sound", good, 0, {}},
        {"cut in the last page", good.left(qsizetype(last) * JetPageSize + 100), rowsOn(last),
         QStringLiteral("error: reading page %1 failed.").arg(last)},
        {"foreign page in the map", foreign, rowsOn(mid), QStringLiteral("page %1").arg(mid)},
        {"row beyond its page", badRow, 2, QStringLiteral("row 3 of page %1").arg(mid)},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const QString file = Dir.filePath(QStringLiteral("damaged.mdb"));
        testutil::WriteFile(file, c.Bytes);
        const TResult<TMdbTable> r =
            MdbReadTable(file, QStringLiteral("Sensor5"), SensorDataFields());
        // Damage inside data pages is no error: the read succeeds and tells its losses in LostRows
        // and Diagnostics.
        ASSERT_TRUE(r) << r.error().toStdString();
        EXPECT_EQ(r->LostRows, c.Lost);
        // Rows read and rows lost must add up to the 600 written, so no row disappears without
        // being counted.
        EXPECT_EQ(r->RowCount(), 600 - c.Lost);
        if (c.Said.isEmpty())
            EXPECT_TRUE(r->Diagnostics.isEmpty()) << r->Diagnostics.toStdString();
        else
            EXPECT_TRUE(r->Diagnostics.contains(c.Said)) << r->Diagnostics.toStdString();
        // What could be read comes in stored order.
        for (int i = 1; i < r->RowCount(); ++i)
            ASSERT_LT(r->At(i - 1, 1).Float, r->At(i, 1).Float) << i;
    }
}

TEST_F(MdbReader, ReadingWithoutBlockingEndsOnCancelOrAtTheTimeLimit) {
    const QString file = Dir.filePath(QStringLiteral("loop.mdb"));
    testutil::WriteFile(file, BuildDatabaseWithPropertyLoop(SampleTables()));
    struct TCase {
        const char* Name;
        int TimeoutMs;
        bool Cancel; // after 300 ms
        QString Said;
    };
    // With 60 s allowed, only the cancel can end the first case within the 10 s checked below. The
    // 800 ms of the second lie after the tick at 300 ms, so the read is still under way then.
    const std::vector<TCase> cases{{"cancelled", 60000, true, QStringLiteral("abgebrochen.")},
                                   {"time limit", 800, false, QStringLiteral("beschädigt")}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TMdbLimits limits;
        limits.TimeoutMs = c.TimeoutMs;
        TMdbReading reading(file, QStringLiteral("Sensor5"), {}, limits);
        QEventLoop loop;
        // Connected before Start(), so that the end of the read cannot be missed; without that
        // signal loop.exec() would not return.
        QObject::connect(&reading, &TMdbReading::Finished, &loop, &QEventLoop::quit);
        bool ticked = false; // the loop keeps running while the child works
        // The lambda holds references to locals of this pass, so it has to run inside loop.exec(),
        // before the read ends and the pass is over.
        QTimer::singleShot(300, [&] {
            ticked = true;
            EXPECT_FALSE(reading.IsDone());
            if (c.Cancel) reading.Cancel();
        });
        QElapsedTimer clock;
        clock.start();
        reading.Start();
        loop.exec();
        EXPECT_TRUE(ticked);
        EXPECT_LT(clock.elapsed(), 10000);
        ASSERT_TRUE(reading.IsDone());
        // Both cases end in an error; this flag tells a cancel by the caller from a stop at the
        // limit.
        EXPECT_EQ(reading.WasCancelled(), c.Cancel);
        const TResult<TMdbTable> r = reading.TakeResult();
        EXPECT_FALSE(r);
        EXPECT_TRUE(r.error().contains(c.Said)) << r.error().toStdString();
    }

    // Without an event loop the same read ends at its time limit.
    TMdbLimits limits;
    limits.TimeoutMs = 800;
    TMdbReading blocking(file, QStringLiteral("Sensor5"), {}, limits);
    blocking.Start();
    // Wait() takes the place of the event loop: no signal is connected, and the time limit has to
    // work all the same.
    blocking.Wait();
    ASSERT_TRUE(blocking.IsDone());
    EXPECT_FALSE(blocking.WasCancelled());
    EXPECT_TRUE(blocking.TakeResult().error().contains(QStringLiteral("beschädigt")));
}
