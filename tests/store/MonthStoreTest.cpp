// The month files: byte-exact reading and writing, bad files, loading months.
#include "store/MonthStore.h"
#include "tests/support/MonthData.h"
#include "tests/support/SystemSupport.h"
#include "tests/support/TestUtil.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <functional>
#include <limits>
#include <memory>

namespace {

using testdata::MonthFile;
using testdata::Reading;

// Whether a load read the month's own file.
bool Read(const TResult<bool>& loaded) {
    // False covers both a failed load and one that succeeded without reading the month's file.
    // Tests that must tell them apart look at ok() or error() instead.
    return loaded.ok() && loaded.value();
}

// Header and two records, bytes worked out by hand:
//   45352.0 = 1.0110001001010000b * 2^15 -> 0x40E6250000000000; 45352.25 -> 0x40E6250800000000
//   1.5f = 0x3FC00000, 100.0f = 0x42C80000, 2.0f = 0x40000000, 7.0f = 0x40E00000
const QByteArray kHeader = QByteArray::fromHex("454D31303030204441544120 46494C45");
// A record is 20 bytes, little-endian: 8 for Zeit, 2 for Nr, 2 for Iv, 4 for E and 4 for P. Here
// 0900 is sensor 9 and 0F00 is 15. fromHex skips the blanks.
const QByteArray kRecord1 = QByteArray::fromHex("0000000000 25E640 0900 0F00 0000C03F 0000C842");
// 6801 read little-endian is 0x0168 = 360, and the quarter day in the time is 06:00.
const QByteArray kRecord2 = QByteArray::fromHex("0000000008 25E640 0900 6801 00000040 0000E040");

// Records what the window would have been asked to show.
struct Recorder : TMonthLoadObserver {
    // One text per call, in order, so that a test can compare the whole sequence at once.
    QStringList calls;
    void MonthChanging(const QString& name) override {
        calls << QStringLiteral("changing ") + name;
    }
    void ProgressShow(const QString& title, const QString& text, int64_t max) override {
        calls << QStringLiteral("show %1|%2|%3").arg(title, text).arg(max);
    }
    // Left out of the list, so the expected sequences do not depend on how often a load reports
    // its position.
    void ProgressPosition(int64_t) override {}
    void ProgressEnd() override { calls << QStringLiteral("end"); }
    void ProgressClose() override { calls << QStringLiteral("close"); }
    void ProcessMessages() override { calls << QStringLiteral("messages"); }
};

// Each test puts month files into its own temporary folder and loads them into one state. MLen
// counts the records of the chosen month, while MData may go on after them with those of the
// following month; loading, the running meter reading and saving all depend on that border. SetUp
// points DataPath at the folder, which LoadMonth needs to find the files.
class MonthStoreTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    TMonthState state;
    void SetUp() override { state.DataPath = dir.path(); }
    QString Path(const QString& name) const { return dir.filePath(name); }
    // Any day of the month gives the same file name, so the first will do: sensor 9 in March 2024
    // becomes EM09-202403.dat.
    void Month(int sensor, int year, int month, const QByteArray& bytes) {
        testutil::WriteFile(Path(GetDataFileName(sensor, EncodeDate(year, month, 1))), bytes);
    }
};

TEST_F(MonthStoreTest, ByteExactFileIsReadAndWrittenBackIdentically) {
    // Guards the hand-written hex: the other tests build their files on these 16 bytes.
    ASSERT_EQ(kHeader, QByteArray("EM1000 DATA FILE"));
    const QByteArray file = kHeader + kRecord1 + kRecord2;
    Month(9, 2024, 3, file);
    // This mode keeps the stored P. With dmGas the second record's 7 would become 100 + 1.5 =
    // 101.5, and the copy saved below would differ from the file.
    state.dm = dmStrom;
    ASSERT_TRUE(Read(LoadMonth(state, false, EncodeDate(2024, 3, 15), 9)));
    ASSERT_EQ(state.MLen, 2);
    const TZData& a = state.MData[0].Data;
    const TZData& b = state.MData[1].Data;
    EXPECT_EQ(double(a.Zeit), EncodeDate(2024, 3, 1)); // copies: the fields are packed
    EXPECT_EQ(double(b.Zeit), EncodeDateTime(2024, 3, 1, 6, 0));
    EXPECT_EQ(std::make_tuple(int(a.Nr), int(a.Iv), float(a.E), float(a.P)),
              std::make_tuple(9, 15, 1.5f, 100.0f));
    EXPECT_EQ(std::make_tuple(int(b.Nr), int(b.Iv), float(b.E), float(b.P)),
              std::make_tuple(9, 360, 2.0f, 7.0f));
    EXPECT_FALSE(state.MData[0].IsSelected);
    EXPECT_EQ(state.DataName, Path(QStringLiteral("EM09-202403.dat")));
    // The load was asked for the 15th; the state keeps the first of the month.
    EXPECT_EQ(state.MonStart, EncodeDate(2024, 3, 1));

    const QString copy = Path(QStringLiteral("copy.dat"));
    const TStatus saved = SaveDataFile(state.MData, state.MLen, copy, 3);
    ASSERT_TRUE(saved.ok()) << saved.error().toStdString();
    EXPECT_EQ(testutil::ReadFile(copy), file);
}

TEST_F(MonthStoreTest, BadFilesLeaveTheListUnchanged) {
    // One marked record to start with: a refused file may neither clear the list nor add to it.
    TDataArray data(1);
    data[0].Data.Nr = 42;
    // "short" has 15 bytes, one less than the header. "zero inside" has the right 16, with the
    // length given by hand because a length taken from the text would end at the zero.
    const struct {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        {"empty", QByteArray()},
        {"short", QByteArray("EM1000 DATA FIL")},
        {"lower case", QByteArray("EM1000 DATA FILe") + kRecord1},
        {"other text", QByteArray("EM2000 DATA FILE") + kRecord1},
        {"zero inside", QByteArray("EM1000 DATA\0FILE", 16) + kRecord1},
    };
    for (const auto& c : cases) {
        const QString name = Path(QString::fromUtf8(c.what));
        testutil::WriteFile(name, c.bytes);
        const TResult<TFileRead> read = LoadDataFile(name, data);
        EXPECT_FALSE(read) << c.what;
        EXPECT_EQ(read.error(),
                  QStringLiteral("Die Datei %1 hat kein gültiges Monatsformat.").arg(name));
        ASSERT_EQ(data.size(), 1u) << c.what;
    }
    const TResult<TFileRead> missing = LoadDataFile(Path(QStringLiteral("missing.dat")), data);
    EXPECT_FALSE(missing);
    EXPECT_EQ(missing.error(), QStringLiteral("Die Datei %1 wurde nicht gefunden.")
                                   .arg(Path(QStringLiteral("missing.dat"))));
    // A folder may bear a month file's name; it must be refused like any other unreadable file.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("EM01-202401.dat")));
    EXPECT_FALSE(LoadDataFile(Path(QStringLiteral("EM01-202401.dat")), data));
    // A named pipe nobody writes to (a file held by another on Windows): refused at once
    // instead of waiting.
    const QString pipe = Path(QStringLiteral("EM02-202401.dat"));
    const testutil::TUnreadableFile unreadable(pipe);
    ASSERT_TRUE(unreadable.Unavailable().isEmpty()) << unreadable.Unavailable().toStdString();
    EXPECT_FALSE(LoadDataFile(pipe, data));
    // Where permissions do not stop reading, as for root, this well-formed file would load and its
    // record would break the count below.
    if (testutil::PermissionsApply()) {
        const QString locked = Path(QStringLiteral("locked.dat"));
        testutil::WriteFile(locked, kHeader + kRecord1);
        QFile::setPermissions(locked, QFileDevice::Permissions());
        EXPECT_FALSE(LoadDataFile(locked, data));
    }
    EXPECT_EQ(data.size(), 1u);
    EXPECT_EQ(int(data[0].Data.Nr), 42);

    // Header only: true and no records.
    testutil::WriteFile(Path(QStringLiteral("header.dat")), kHeader);
    // A load adds to the list instead of replacing it, so the marked record stays the only one.
    EXPECT_TRUE(LoadDataFile(Path(QStringLiteral("header.dat")), data));
    EXPECT_EQ(data.size(), 1u);
}

TEST_F(MonthStoreTest, TrailingFragmentIsNoRecord) {
    const QString name = Path(QStringLiteral("tail.dat"));
    // 7 of the second record's 20 bytes: the whole record before them is kept, and the rest is
    // counted in IgnoredTailBytes instead of failing the load.
    testutil::WriteFile(name, kHeader + kRecord1 + kRecord2.left(7));
    TDataArray data;
    const TResult<TFileRead> read = LoadDataFile(name, data);
    ASSERT_TRUE(read);
    ASSERT_EQ(data.size(), 1u);
    EXPECT_EQ(read->Records, 1u);
    EXPECT_EQ(float(data[0].Data.P), 100.0f);
    EXPECT_EQ(read->IgnoredTailBytes, 7);
}

TEST_F(MonthStoreTest, LongFilesAndShorterMonthsAfterLongerOnes) {
    // More records than one read takes, and a fragment at the end.
    QByteArray bytes = kHeader;
    // 30000 minutes are just under 21 days, so every reading lies in May, and the index still fits
    // the 16 bits of Iv.
    const int count = 30000;
    for (int i = 0; i < count; ++i) {
        const TZData z = Reading(EncodeDate(2024, 5, 1) + i * OneMinute, 3, 1, 0, uint16_t(i));
        bytes.append(reinterpret_cast<const char*>(&z), sizeof z);
    }
    // Five bytes are less than a record and must not become one.
    Month(3, 2024, 5, bytes + QByteArray(5, 'x'));
    state.dm = dmGas;
    ASSERT_TRUE(Read(LoadMonth(state, false, EncodeDate(2024, 5, 1), 3)));
    ASSERT_EQ(state.MLen, count);
    // Iv carries the index, so a record lost, doubled or shifted between two reads shows up as a
    // wrong number. P starts at 0 and gains 1 with each record, so the last one depends on all
    // before it.
    for (int i : {0, 13106, 13107, 13108, count - 1}) {
        EXPECT_EQ(int(state.MData[i].Data.Iv), i);
        EXPECT_EQ(float(state.MData[i].Data.P), float(i)); // the running sum of E = 1
    }
    // Marks every record, so that a mark surviving the next load would be seen.
    for (TSData& d : state.MData) d.IsSelected = true;

    // A shorter month next: nothing of the longer one is left over, nothing stays marked.
    Month(3, 2024, 6, MonthFile({Reading(EncodeDate(2024, 6, 1), 3, 7, 8)}));
    // No force is needed here: another month is reason enough to load.
    ASSERT_TRUE(Read(LoadMonth(state, false, EncodeDate(2024, 6, 1), 3)));
    ASSERT_EQ(state.MData.size(), 1u);
    EXPECT_EQ(float(state.MData[0].Data.E), 7.0f);
    EXPECT_FALSE(state.MData[0].IsSelected);
}

TEST_F(MonthStoreTest, SecondLoadWithoutForceChangesNothing) {
    Month(9, 2024, 3, kHeader + kRecord1);
    Recorder rec;
    ASSERT_TRUE(Read(LoadMonth(state, false, EncodeDate(2024, 3, 15), 9, &rec)));
    // The 16 bytes of the header and one record of 20: the progress maximum is the file's size,
    // 36.
    const int64_t size = 16 + 20;
    EXPECT_EQ(
        rec.calls,
        (QStringList{QStringLiteral("changing ") + state.DataName,
                     QStringLiteral("show Daten laden|Monat: 03.2024|%1").arg(size),
                     QStringLiteral("messages"), QStringLiteral("end"), QStringLiteral("close")}));
    // Both flags are set to the opposite of what a load leaves behind; otherwise a needless second
    // load would go unnoticed.
    state.New = false;
    state.MData[0].IsSelected = true;
    rec.calls.clear();
    // Another day of the month already loaded, for the same sensor: the call returns before it
    // tells the observer anything.
    EXPECT_FALSE(Read(LoadMonth(state, false, EncodeDate(2024, 3, 31), 9, &rec)));
    EXPECT_TRUE(rec.calls.isEmpty());
    EXPECT_FALSE(state.New);
    EXPECT_TRUE(state.MData[0].IsSelected);
    // With force the same month is read again, which sets New and drops the mark.
    EXPECT_TRUE(Read(LoadMonth(state, true, EncodeDate(2024, 3, 31), 9, &rec)));
    EXPECT_TRUE(state.New);
    EXPECT_FALSE(state.MData[0].IsSelected);

    // Neither file there: no progress window, still one round of messages.
    rec.calls.clear();
    EXPECT_FALSE(Read(LoadMonth(state, false, EncodeDate(2030, 1, 1), 9, &rec)));
    EXPECT_EQ(rec.calls, (QStringList{QStringLiteral("changing ") + state.DataName,
                                      QStringLiteral("messages")}));
}

TEST_F(MonthStoreTest, FollowingMonthIsAppended) {
    // December has to roll over into the next year, and from 31 January the next month is
    // February, although it has no 31st.
    const struct {
        TDateTime date;
        int nextYear, nextMonth;
    } cases[] = {
        {EncodeDate(2024, 12, 10), 2025, 1},
        {EncodeDate(2024, 1, 31), 2024, 2},
    };
    for (const auto& c : cases) {
        int y, m, d;
        DecodeDate(c.date, y, m, d);
        Month(5, y, m, MonthFile({Reading(c.date, 5, 1, 1)}));
        Month(5, c.nextYear, c.nextMonth,
              MonthFile({Reading(EncodeDate(c.nextYear, c.nextMonth, 1), 5, 2, 2),
                         Reading(EncodeDate(c.nextYear, c.nextMonth, 2), 5, 3, 3)}));
        ASSERT_TRUE(Read(LoadMonth(state, true, c.date, 5))) << y << "-" << m;
        // MLen stops at the month's own record, while MData holds 1 + 2 = 3.
        EXPECT_EQ(state.MLen, 1);
        ASSERT_EQ(state.MData.size(), 3u);
        EXPECT_EQ(MonthOf(state.MData[2].Data.Zeit), c.nextMonth);
    }
    // A missing month with an existing next month: nothing of its own, the next one's records.
    Month(5, 2023, 7, MonthFile({Reading(EncodeDate(2023, 7, 1), 5, 2, 2)}));
    // The result speaks for the asked month only: July's record is in the list, yet the answer is
    // false and MLen is 0.
    EXPECT_FALSE(Read(LoadMonth(state, false, EncodeDate(2023, 6, 5), 5)));
    EXPECT_EQ(state.MLen, 0);
    EXPECT_EQ(state.MData.size(), 1u);
}

TEST_F(MonthStoreTest, GasAndWaterGetTheRunningMeterReading) {
    Month(12, 2024, 3,
          MonthFile({Reading(EncodeDate(2024, 3, 1), 9, 1.5f, 100),
                     Reading(EncodeDate(2024, 3, 2), 9, 2.0f, 7),
                     Reading(EncodeDate(2024, 3, 3), 9, 0.5f, 9)}));
    Month(12, 2024, 4, MonthFile({Reading(EncodeDate(2024, 4, 1), 9, 1, 55)}));
    // P is the previous record's P plus the previous record's E: 100 stays, 100 + 1.5 = 101.5,
    // 101.5 + 2 = 103.5. The stored 7 and 9 are replaced for gas and water and kept for dmStrom.
    const struct {
        TDisplayMode dm;
        float p1, p2;
    } cases[] = {{dmGas, 101.5f, 103.5f}, {dmWasser, 101.5f, 103.5f}, {dmStrom, 7, 9}};
    for (const auto& c : cases) {
        // Set before the load, because the load itself works out the readings. The month is the
        // same in each round, so only force makes it read the file again.
        state.dm = c.dm;
        ASSERT_TRUE(Read(LoadMonth(state, true, EncodeDate(2024, 3, 1), 12)));
        ASSERT_EQ(state.MData.size(), 4u);
        EXPECT_EQ(float(state.MData[0].Data.P), 100.0f);
        EXPECT_EQ(float(state.MData[1].Data.P), c.p1) << c.dm;
        EXPECT_EQ(float(state.MData[2].Data.P), c.p2) << c.dm;
        EXPECT_EQ(float(state.MData[3].Data.P), 55.0f) << "the next month keeps its stored values";
    }
}

TEST_F(MonthStoreTest, DamagedReadingsDoNotCarryIntoTheRunningMeterReading) {
    // Once added, either value would stay in every later sum, since infinity or NaN plus a number
    // does not become finite again.
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    Month(12, 2024, 3,
          MonthFile({Reading(EncodeDate(2024, 3, 1), 9, 1, 100),
                     Reading(EncodeDate(2024, 3, 2), 9, inf, 0),
                     Reading(EncodeDate(2024, 3, 3), 9, nan, 0),
                     Reading(EncodeDate(2024, 3, 4), 9, 2, 0),
                     Reading(EncodeDate(2024, 3, 5), 9, 0, 0)}));
    state.dm = dmGas;
    ASSERT_TRUE(Read(LoadMonth(state, true, EncodeDate(2024, 3, 1), 12)));
    // A damaged E adds nothing: 100, then 100 + 1 = 101, unchanged after the infinity and after
    // the NaN, then 101 + 2 = 103.
    const float expected[] = {100, 101, 101, 101, 103};
    for (size_t i = 0; i < std::size(expected); ++i)
        EXPECT_EQ(float(state.MData[i].Data.P), expected[i]) << i;
}

TEST_F(MonthStoreTest, SaveKeepsTheSelectedMonthOfAnyYear) {
    const TZData march = Reading(EncodeDate(2024, 3, 1), 9, 1, 1);
    const TZData april = Reading(EncodeDate(2024, 4, 1), 9, 2, 2);
    const TZData marchBefore = Reading(EncodeDate(2023, 3, 9), 9, 3, 3);
    // Also dated March, so the month filter would let it through; only MLen keeps it out of the
    // file.
    const TZData next = Reading(EncodeDate(2024, 3, 20), 9, 4, 4);
    for (const TZData& z : {march, april, marchBefore, next})
        state.MData.push_back(TSData{z, true});
    state.MLen = 3; // the last record stands for the following month's part
    const QString name = Path(QStringLiteral("save.dat"));
    ASSERT_TRUE(SaveDataFile(state.MData, state.MLen, name, 3).ok());
    // Only the month number is compared: March 2023 is saved beside March 2024, and April is
    // dropped. The order of the list is kept.
    EXPECT_EQ(testutil::ReadFile(name), MonthFile({march, marchBefore}));
}

TEST_F(MonthStoreTest, FailedSaveKeepsTheOldFile) {
    const QString name = Path(QStringLiteral("EM09-202403.dat"));
    const QByteArray old = kHeader + kRecord1;
    testutil::WriteFile(name, old);
    // 1000 records and the header make 20016 bytes, well above the limit of 4096 set below, so the
    // write must fail before its end.
    for (int i = 0; i < 1000; ++i)
        state.MData.push_back(
            TSData{Reading(EncodeDate(2024, 3, 1) + i * OneMinute, 9, 1, 1), false});
    state.MLen = 1000;

    // The disk fills up half way through the write.
    TStatus written;
    {
        // Lives only in this block, so that the files written further down are not limited too.
        const testutil::TFileSizeLimit limit(4096);
        if (!limit.Unavailable().isEmpty()) GTEST_SKIP() << limit.Unavailable().toStdString();
        written = SaveDataFile(state.MData, state.MLen, name, 3);
    }

    EXPECT_FALSE(written.ok());
    EXPECT_TRUE(written.error().contains(name)) << written.error().toStdString();
    EXPECT_EQ(testutil::ReadFile(name), old);
    // The folder holds nothing but the old file: a failed save must clear away whatever it wrote
    // elsewhere in there.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files),
              QStringList{QStringLiteral("EM09-202403.dat")});

    // No folder to write into: a missing one, or a file standing where the folder should be.
    testutil::WriteFile(Path(QStringLiteral("plain")), "x");
    for (const char* rel : {"no/such/EM09-202403.dat", "plain/EM09-202403.dat"}) {
        const QString target = Path(QString::fromUtf8(rel));
        written = SaveDataFile(state.MData, state.MLen, target, 3);
        EXPECT_FALSE(written.ok()) << rel;
        EXPECT_TRUE(written.error().contains(target)) << written.error().toStdString();
    }
    // Still the result of the last round, so the path below the plain file has to stay last in the
    // list.
    EXPECT_TRUE(written.error().contains(QStringLiteral("kein Ordner")))
        << written.error().toStdString();
    EXPECT_EQ(testutil::ReadFile(Path(QStringLiteral("plain"))), QByteArray("x"));
}

TEST_F(MonthStoreTest, AMonthFileThatCouldNotBeReadIsNeverWrittenOver) {
    const QString name = Path(QStringLiteral("EM09-202403.dat"));
    // Declared outside the loop because the file must stay unreadable after make has returned,
    // through the load and the save.
    std::unique_ptr<testutil::TUnreadableFile> held;
    const struct {
        const char* what;
        std::function<void()> make;
    } cases[] = {
        {"wrong header", [&] { testutil::WriteFile(name, "EM2000 DATA FILE" + kRecord1); }},
        {"lower case", [&] { testutil::WriteFile(name, "em1000 data file" + kRecord1); }},
        {"shorter than the header", [&] { testutil::WriteFile(name, "EM1000"); }},
        {"empty", [&] { testutil::WriteFile(name, QByteArray()); }},
        {"folder", [&] { ASSERT_TRUE(QDir().mkpath(name + QStringLiteral("/inner"))); }},
        {"fifo",
         [&] {
             held = std::make_unique<testutil::TUnreadableFile>(name);
             ASSERT_TRUE(held->Unavailable().isEmpty()) << held->Unavailable().toStdString();
         }},
        {"unreadable",
         [&] {
             testutil::WriteFile(name, kHeader + kRecord1);
             QFile::setPermissions(name, QFileDevice::Permissions());
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Root reads it, and Windows permissions do not stop reading.
        if (QByteArray(c.what) == "unreadable" && !testutil::PermissionsApply()) continue;
        // Lets go of the file held by an earlier round before its path is cleared. Then a folder
        // and a file are removed in turn, as the round before may have left either.
        held.reset();
        QDir(name).removeRecursively();
        QFile::remove(name);
        c.make();
        // A FIFO is not read here either: that would wait for a writer.
        const auto bytes = [&] {
            return QFileInfo(name).isFile() ? testutil::ReadFile(name) : QByteArray();
        };
        const QByteArray before = bytes();
        // The state remembers from this load that the file was no month file; the check and the
        // save below rest on it.
        const TResult<bool> load = LoadMonth(state, true, EncodeDate(2024, 3, 1), 9);
        // Asks ok() and not Read, because Read would also be false for a file that is merely
        // missing.
        EXPECT_FALSE(load.ok());
        EXPECT_EQ(load.error(), NotMonthFileText(name));
        // What an import would have merged in.
        state.MData = {TSData{Reading(EncodeDate(2024, 3, 2), 9, 1, 1), false}};
        state.MLen = 1;
        EXPECT_EQ(CheckMonthFile(state), scNotMonthFile);
        const TStatus saved = SaveMonth(state, 3);
        EXPECT_FALSE(saved.ok());
        EXPECT_EQ(saved.error(),
                  QStringLiteral("Die Datei %1 hat kein gültiges Monatsformat und wird nicht "
                                 "überschrieben.")
                      .arg(name));
        EXPECT_EQ(bytes(), before);
        // For a folder the byte comparison is empty on both sides, so this shows that the save did
        // not replace it with a file.
        EXPECT_EQ(QFileInfo(name).isDir(), QByteArray(c.what) == "folder");
    }
    // A missing file is made.
    QDir(name).removeRecursively();
    QFile::remove(name);
    // A missing file is no error, only nothing read, so the save that follows may create it.
    EXPECT_FALSE(Read(LoadMonth(state, true, EncodeDate(2024, 3, 1), 9)));
    state.MData = {TSData{Reading(EncodeDate(2024, 3, 2), 9, 1, 1), false}};
    state.MLen = 1;
    // Absent at the load and absent now counts as unchanged.
    EXPECT_EQ(CheckMonthFile(state), scUnchanged);
    EXPECT_TRUE(SaveMonth(state, 3).ok());
    EXPECT_EQ(testutil::ReadFile(name), MonthFile({Reading(EncodeDate(2024, 3, 2), 9, 1, 1)}));
}

// Two holders of one month, as two copies of the program or the program and the command-line
// tool: the one that saves second loaded before the other's change.
TEST_F(MonthStoreTest, ASaveNeverUndoesAnotherWritersChange) {
    const QString name = Path(QStringLiteral("EM09-202403.dat"));
    const QByteArray loaded = MonthFile({Reading(EncodeDate(2024, 3, 1), 9, 1, 1)});
    // The same length as `loaded`, written into the same file: only the bytes differ.
    const QByteArray sameSize = MonthFile({Reading(EncodeDate(2024, 3, 1), 9, 5, 1)});
    const struct {
        const char* what;
        bool existsAtLoad;
        std::function<void()> change;
    } cases[] = {
        {"rewritten in place with as many bytes", true,
         [&] { testutil::WriteFile(name, sameSize); }},
        {"saved by another holder", true,
         [&] {
             // A second state on the same folder with its own load and save, so nothing passes
             // between the two holders except through the file.
             TMonthState other;
             other.DataPath = dir.path();
             ASSERT_TRUE(Read(LoadMonth(other, true, EncodeDate(2024, 3, 1), 9)));
             other.MData.push_back(TSData{Reading(EncodeDate(2024, 3, 3), 9, 3, 3), false});
             // Must follow the added record: a save takes only the first MLen records.
             other.MLen = 2;
             ASSERT_TRUE(SaveMonth(other, 3).ok());
         }},
        {"grown", true, [&] { testutil::WriteFile(name, loaded + kRecord2); }},
        {"removed", true, [&] { ASSERT_TRUE(QFile::remove(name)); }},
        {"made after a load that found none", false, [&] { testutil::WriteFile(name, sameSize); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears what the round before left, so that a load meant to find no file finds none.
        QFile::remove(name);
        if (c.existsAtLoad) testutil::WriteFile(name, loaded);
        EXPECT_EQ(Read(LoadMonth(state, true, EncodeDate(2024, 3, 1), 9)), c.existsAtLoad);
        c.change();
        // Whatever the other writer left is what must still be there after the refused save.
        const QByteArray theirs = testutil::ReadFile(name);
        // Put in at the front, it belongs to the month's own part whatever the list holds; MLen
        // then grows by one to cover it.
        state.MData.insert(state.MData.begin(),
                           TSData{Reading(EncodeDate(2024, 3, 2), 9, 2, 2), false});
        state.MLen += 1;
        EXPECT_EQ(CheckMonthFile(state), scChanged);
        const TStatus saved = SaveMonth(state, 3);
        EXPECT_FALSE(saved.ok());
        EXPECT_TRUE(saved.error().contains(name)) << saved.error().toStdString();
        EXPECT_EQ(testutil::ReadFile(name), theirs);
        // Looks at the file's existence as well: a save must not bring back a file that someone
        // else removed.
        EXPECT_EQ(QFileInfo::exists(name), QByteArray(c.what) != "removed");
        // Loaded again, the change can be made.
        EXPECT_EQ(Read(LoadMonth(state, true, EncodeDate(2024, 3, 1), 9)),
                  QByteArray(c.what) != "removed");
        // The new load takes the present state of the file as its starting point, even when that
        // is no file at all.
        EXPECT_EQ(CheckMonthFile(state), scUnchanged);
    }
    // A holder's own saves follow each other without a word, also within one clock tick.
    testutil::WriteFile(name, loaded);
    ASSERT_TRUE(Read(LoadMonth(state, true, EncodeDate(2024, 3, 1), 9)));
    // Each save has to renew what the state remembers of the file. Otherwise the second round
    // would take the first one's bytes for a stranger's change and refuse.
    for (float e : {2.0f, 3.0f, 4.0f}) {
        state.MData[0].Data.E = e;
        ASSERT_TRUE(SaveMonth(state, 3).ok()) << e;
    }
    EXPECT_EQ(testutil::ReadFile(name), MonthFile({Reading(EncodeDate(2024, 3, 1), 9, 4, 1)}));
    // ... and a change right after one of them is still seen.
    testutil::WriteFile(name, sameSize);
    // The same length as the file just saved, and written right after it, so a stamp that relied
    // on the size alone would miss it.
    EXPECT_EQ(CheckMonthFile(state), scChanged);
}

// File systems with coarse times (FAT: 2 s; older kernels: one clock tick) give a change made
// soon after the load the same times: then the bytes must tell.
TEST(FileStamp, TheBytesTellAChangeTheTimesMissed) {
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("f.dat"));
    testutil::WriteFile(name, "first");
    const TFileStamp loaded = TakeFileStamp(name);
    // A file just written counts as recent, and its stamp then carries a checksum. The steps below
    // need that checksum, so the test stops without it.
    ASSERT_TRUE(loaded.Recent);
    EXPECT_TRUE(IsUnchanged(name, loaded));
    // Five letters again, so the size stays the same.
    testutil::WriteFile(name, "other");
    TFileStamp sameTimes = StatFileStamp(name); // what a coarse clock would have left
    // Present times joined with the checksum of the old bytes: the times agree with the file, and
    // only the content can speak against it.
    sameTimes.Checksum = loaded.Checksum;
    EXPECT_FALSE(IsUnchanged(name, sameTimes));
    // The counter-check: with the checksum of the present bytes the same times pass.
    sameTimes.Checksum = FileChecksum(name);
    EXPECT_TRUE(IsUnchanged(name, sameTimes));

    // A file last written long ago: the times alone tell, also when a writer sets them back.
    const QDateTime dayAgo = QDateTime::currentDateTime().addDays(-1);
    // The file has to be open for its time to be set. ReadWrite leaves the content as it is, where
    // WriteOnly alone would empty it.
    const auto setModified = [&](const QDateTime& t) {
        QFile f(name);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite) &&
                    f.setFileTime(t, QFileDevice::FileModificationTime));
    };
    setModified(dayAgo);
    const TFileStamp old = TakeFileStamp(name);
    EXPECT_FALSE(old.Recent);
    // The bytes of an old file are not summed up, so the comparisons below must do without them.
    EXPECT_TRUE(old.Checksum.isEmpty());
    EXPECT_TRUE(IsUnchanged(name, old));
    testutil::WriteFile(name, "third");
    EXPECT_FALSE(IsUnchanged(name, old));
    // Size and modification time now both match the old stamp, so another of the file's times has
    // to reveal the change.
    setModified(dayAgo);
    EXPECT_FALSE(IsUnchanged(name, old));
}

TEST(MonthNames, FileNamesMonthsAndKinds) {
    EXPECT_EQ(GetDataFileName(9, EncodeDate(2024, 3, 15)), QStringLiteral("EM09-202403.dat"));
    // The last minute of the year still belongs to December.
    EXPECT_EQ(GetDataFileName(17, EncodeDateTime(2023, 12, 31, 23, 59)),
              QStringLiteral("EM17-202312.dat"));
    EXPECT_EQ(MonthCaption(QStringLiteral("/d/EM01-202401.dat")),
              QStringLiteral("Strovia [/d/EM01-202401.dat]"));
    EXPECT_TRUE(IsSameMonth(EncodeDate(2024, 3, 1), EncodeDateTime(2024, 3, 31, 23, 59)));
    // The same month number in another year is a different month.
    EXPECT_FALSE(IsSameMonth(EncodeDate(2024, 3, 1), EncodeDate(2023, 3, 1)));
    EXPECT_FALSE(IsSameMonth(EncodeDate(2024, 3, 31), EncodeDate(2024, 4, 1)));
    // The first and last sensor of each range: up to 8 dmStrom, 9 to 16 dmGas, from 17 dmWasser.
    const struct {
        int sensor;
        TDisplayMode dm;
    } kinds[] = {{1, dmStrom}, {8, dmStrom},   {9, dmGas},
                 {16, dmGas},  {17, dmWasser}, {23, dmWasser}};
    // One state for all rounds, so each call must replace the mode set before.
    TMonthState s;
    for (const auto& k : kinds) {
        SetDisplayMode(s, k.sensor);
        EXPECT_EQ(s.dm, k.dm) << k.sensor;
    }
    QTemporaryDir dir;
    testutil::WriteFile(dir.filePath(QStringLiteral("f")), QByteArray(36, 'x'));
    EXPECT_EQ(FileSizeOf(dir.filePath(QStringLiteral("f"))), 36);
    // A missing file and a folder both give 0, so a caller cannot tell them from an empty file by
    // the size.
    EXPECT_EQ(FileSizeOf(dir.filePath(QStringLiteral("none"))), 0);
    EXPECT_EQ(FileSizeOf(dir.path()), 0);
}

} // namespace
