// Several writers of one month file: the lock between them, the merge of the one that waited,
// the clean-up of leftovers that spares everything but a dead write's, links never written.
#include "platform/FileLock.h"
#include "platform/FileWrite.h"
#include "store/MonthStore.h"
#include "tests/support/MonthData.h"
#include "tests/support/SystemSupport.h"
#include "tests/support/TestUtil.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <atomic>
#include <thread>

namespace {

using testdata::MonthFile;
using testdata::Reading;

const TDateTime kMarch = EncodeDate(2024, 3, 1);

void SetAge(const QString& path, int seconds) {
    const QString why = testutil::SetAge(path, seconds);
    ASSERT_TRUE(why.isEmpty()) << why.toStdString();
}

class WritersTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString Path(const QString& name) const { return dir.filePath(name); }
    QString Name() const { return Path(QStringLiteral("EM09-202403.dat")); }
    TMonthState Loaded() const {
        TMonthState s;
        s.DataPath = dir.path();
        SetDisplayMode(s, 9);
        EXPECT_TRUE(LoadMonth(s, true, kMarch, 9).ok());
        return s;
    }
    static void Add(TMonthState& s, const TZData& r) {
        s.MData.resize(size_t(s.MLen));
        s.MData.push_back(TSData{r, false});
        ++s.MLen;
    }
};

TEST(FileLock, OneHolderPerRegionAndADeadHoldersLockIsGone) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("lock"));
    TFileLock a = LockRegion(file, 7, 0);
    ASSERT_TRUE(a.Held());
    EXPECT_EQ(QFileInfo(file).size(), 0);
    // Another open of the file, as another thread or process has it.
    EXPECT_EQ(LockRegion(file, 7, 0).State(), lsBusy);
    EXPECT_TRUE(RegionHeldElsewhere(file, 7));
    EXPECT_TRUE(LockRegion(file, 8, 0).Held());
    bool told = false;
    const int64_t start = QDateTime::currentMSecsSinceEpoch();
    EXPECT_EQ(LockRegion(file, 7, 150, [&] { told = true; }).State(), lsBusy);
    EXPECT_GE(QDateTime::currentMSecsSinceEpoch() - start, 150);
    EXPECT_TRUE(told);
    a.Release();
    EXPECT_FALSE(RegionHeldElsewhere(file, 7));

    // A holder that is killed: the system drops its lock.
    testutil::TLockHolder holder(file, 7);
    EXPECT_TRUE(holder.Held());
    EXPECT_TRUE(RegionHeldElsewhere(file, 7));
    holder.Kill();
    EXPECT_TRUE(LockRegion(file, 7, 0).Held());
    // Never through a link: the lock file is made beside, not where a link points.
    const QString link = dir.filePath(QStringLiteral("link"));
    ASSERT_TRUE(QFile::link(dir.filePath(QStringLiteral("elsewhere")), link));
    EXPECT_EQ(LockRegion(link, 1, 0).State(), lsUnavailable);
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("elsewhere"))));
}

// Only the temporary file of a write that died goes; the user's copies and live writes stay.
TEST_F(WritersTest, OnlyTheLeftoverOfADeadWriteIsRemoved) {
    const struct {
        const char* name;
        int ageSeconds;
        bool heldByWriter, removed;
    } cases[] = {
        {"EM09-202403.dat.backup", 3600, false, false},
        {"EM09-202403.dat.sicher", 3600, false, false},
        {"EM09-202403.dat.bak", 3600, false, false},
        {"EM09-202403.dat.Ab3xY9", 3600, false, false},         // the form of earlier versions
        {".EM09-202403.dat.strovia-4242", 3600, true, false},   // another process writes it
        {".EM09-202403.dat.strovia-4243", 10, false, false},    // a write may just have begun
        {".EM09-202403.dat.strovia-4244x", 3600, false, false}, // not the pattern
        {".EM09-202404.dat.strovia-4245", 3600, false, false},  // another month's
        {".EM09-202403.dat.strovia-4246", 3600, false, true},   // a dead process's
    };
    std::vector<TFileLock> writers;
    for (const auto& c : cases) {
        const QString path = Path(QString::fromLatin1(c.name));
        testutil::WriteFile(path, QByteArray(900, 'x'));
        SetAge(path, c.ageSeconds);
        if (c.heldByWriter) writers.push_back(LockRegion(path, TemporaryInUseRegion, 0));
    }
    // A link of the pattern is no file of ours, nor is what it points to.
    const QString link = Path(QStringLiteral(".EM09-202403.dat.strovia-4247"));
    ASSERT_TRUE(QFile::link(Path(QStringLiteral("EM09-202403.dat.bak")), link));
    SetAge(link, 3600);
    ASSERT_TRUE(SaveDataFile({TSData{Reading(kMarch, 9, 1, 1), false}}, 1, Name(), 3).ok());
    for (const auto& c : cases)
        EXPECT_EQ(QFileInfo::exists(Path(QString::fromLatin1(c.name))), !c.removed) << c.name;
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(testutil::ReadFile(Name()), MonthFile({Reading(kMarch, 9, 1, 1)}));
    EXPECT_TRUE(IsTemporaryNameOf(QFileInfo(TemporaryFileName(Name())).fileName(),
                                  QStringLiteral("EM09-202403.dat")));
}

TEST_F(WritersTest, TheFolderCleanUpOfABulkImportRemovesOnlyTheLeftoversOfItsFiles) {
    const struct {
        const char* name;
        int ageSeconds;
        bool heldByWriter, removed;
    } cases[] = {
        {".EM09-202403.dat.strovia-4246", 3600, false, true},  // a dead process's
        {".EM10-202405.dat.strovia-17", 3600, false, true},    // of another file written
        {".EM09-202404.dat.strovia-4245", 3600, false, false}, // of a file not written
        {".EM09-202403.dat.strovia-4242", 3600, true, false},  // another process writes it
        {".EM09-202403.dat.strovia-4243", 10, false, false},   // a write may just have begun
        {".EM09-202403.dat.strovia-42x", 3600, false, false},  // not the pattern
        {"EM09-202403.dat.bak", 3600, false, false},
    };
    std::vector<TFileLock> writers;
    for (const auto& c : cases) {
        const QString path = Path(QString::fromLatin1(c.name));
        testutil::WriteFile(path, QByteArray(900, 'x'));
        SetAge(path, c.ageSeconds);
        if (c.heldByWriter) writers.push_back(LockRegion(path, TemporaryInUseRegion, 0));
    }
    RemoveLeftoversOf(dir.path(),
                      {QStringLiteral("EM09-202403.dat"), QStringLiteral("EM10-202405.dat")});
    for (const auto& c : cases)
        EXPECT_EQ(QFileInfo::exists(Path(QString::fromLatin1(c.name))), !c.removed) << c.name;
}

TEST_F(WritersTest, AMonthFileThatIsALinkIsReadButNeverWritten) {
    QTemporaryDir outside;
    const QString victim = outside.filePath(QStringLiteral("victim.dat"));
    const QByteArray bytes = MonthFile({Reading(kMarch, 9, 1, 1)});
    testutil::WriteFile(victim, bytes);
    ASSERT_TRUE(QFile::link(victim, Name()));
    TMonthState s = Loaded();
    ASSERT_EQ(s.MLen, 1);
    Add(s, Reading(kMarch + 1, 9, 2, 2));
    const TStatus saved = SaveMonth(s, 3);
    ASSERT_FALSE(saved.ok());
    EXPECT_EQ(saved.error(), QStringLiteral("Die Datei %1 ist eine Verknüpfung und wird nicht "
                                            "überschrieben.")
                                 .arg(Name()));
    EXPECT_FALSE(SaveDataFile(s.MData, s.MLen, Name(), 3).ok());
    EXPECT_EQ(testutil::ReadFile(victim), bytes);
    EXPECT_TRUE(QFileInfo(Name()).isSymLink());
    EXPECT_EQ(QDir(outside.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("victim.dat")});

    // A data folder that is itself a link is written as any other.
    QFile::remove(Name());
    const QString linked = outside.filePath(QStringLiteral("daten"));
    ASSERT_TRUE(QFile::link(dir.path(), linked));
    TMonthState t;
    t.DataPath = linked;
    SetDisplayMode(t, 9);
    EXPECT_TRUE(LoadMonth(t, true, kMarch, 9).ok());
    Add(t, Reading(kMarch, 9, 3, 3));
    ASSERT_TRUE(SaveMonth(t, 3).ok());
    EXPECT_EQ(testutil::ReadFile(Name()), MonthFile({Reading(kMarch, 9, 3, 3)}));
    EXPECT_FALSE(QFileInfo(Name()).isSymLink());
}

// The second writer waits for the first, then merges into what the first wrote; without a
// merge it refuses and says the file changed; one that never gets the lock writes nothing.
TEST_F(WritersTest, TheSecondWriterWaitsAndMergesIntoTheFirstOnesFile) {
    testutil::WriteFile(Name(), MonthFile({Reading(kMarch, 9, 1, 1)}));
    TMonthState second = Loaded(); // loaded before the first writer's change
    Add(second, Reading(kMarch + 20, 9, 4, 4));

    TResult<TFileLock> first = LockMonthFile(Name(), 0);
    ASSERT_TRUE(first && first->Held());
    std::atomic<bool> waited = false;
    TStatus saved;
    int reapplied = 0;
    std::thread t([&] {
        TSaveOptions o;
        o.WaitMs = 5000;
        o.Waiting = [&](const QString& name) { waited = name == Name(); };
        o.Reapply = [&](TMonthState& s) -> TResult<bool> {
            ++reapplied;
            Add(s, Reading(kMarch + 20, 9, 4, 4));
            return true;
        };
        saved = SaveMonth(second, 3, o);
    });
    while (!waited) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    // The first writer's save, under its lock.
    testutil::WriteFile(Name(),
                        MonthFile({Reading(kMarch, 9, 1, 1), Reading(kMarch + 10, 9, 2, 2)}));
    first->Release();
    t.join();
    ASSERT_TRUE(saved.ok()) << saved.error().toStdString();
    EXPECT_EQ(reapplied, 1);
    // Gas: the running meter reading, as the load gives it.
    EXPECT_EQ(testutil::ReadFile(Name()),
              MonthFile({Reading(kMarch, 9, 1, 1), Reading(kMarch + 10, 9, 2, 2),
                         Reading(kMarch + 20, 9, 4, 4)}));

    // Without a merge: refused, the check's finding reported.
    TMonthState stale = Loaded();
    testutil::WriteFile(Name(), MonthFile({Reading(kMarch, 9, 7, 7)}));
    Add(stale, Reading(kMarch + 5, 9, 1, 1));
    TSaveCheck seen = scUnchanged;
    TSaveOptions o;
    o.Seen = &seen;
    EXPECT_FALSE(SaveMonth(stale, 3, o).ok());
    EXPECT_EQ(seen, scChanged);
    EXPECT_EQ(testutil::ReadFile(Name()), MonthFile({Reading(kMarch, 9, 7, 7)}));

    // A writer that keeps the lock past the wait: nothing written, the reason named.
    TMonthState late = Loaded();
    Add(late, Reading(kMarch + 5, 9, 1, 1));
    TResult<TFileLock> holder = LockMonthFile(Name(), 0);
    o.WaitMs = 50;
    const TStatus busy = SaveMonth(late, 3, o);
    EXPECT_EQ(busy.error(), BusyText(Name(), 50));
    EXPECT_EQ(testutil::ReadFile(Name()), MonthFile({Reading(kMarch, 9, 7, 7)}));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
              (QStringList{QLatin1String(WritersLockName), QStringLiteral("EM09-202403.dat")}));
}

} // namespace
