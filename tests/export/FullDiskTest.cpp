// Every writer of the program on a disk that fills up half way: the month files, the settings
// and the exports say so in the same words and keep what was there.
#include "export/core/CsvExport.h"
#include "platform/IniFile.h"
#include "store/MonthStore.h"
#include "tests/support/SmallDisk.h"
#include "tests/support/TestUtil.h"

#include <QDir>

#include <functional>

namespace {

// Brings three writers to one signature, a file name in and a TStatus out, so that a single loop
// can run them on a nearly full disk. Each run gets its own small disk, places the old file if
// wanted, fills the disk and then writes. The result must be a failure that names the file and the
// reason, with the old content kept.
TStatus SaveMonthFile(const QString& name) {
    TDataArray records(2000);
    // Minute steps from 1 March end after 1999 minutes, about 33 hours, so the records all belong
    // to the month 3 passed to SaveDataFile.
    for (size_t i = 0; i < records.size(); ++i)
        records[i].Data.Zeit = EncodeDate(2024, 3, 1) + double(i) * OneMinute;
    return SaveDataFile(records, int(records.size()), name, 3);
}

TStatus SaveSettings(const QString& name) {
    TIniFile ini(name);
    ini.WriteString(QStringLiteral("Config"), QStringLiteral("Path"),
                    QString(40000, QLatin1Char('p')));
    // (The destructor's second try fails the same way.)
    if (ini.UpdateFile()) return {};
    return TError{ini.ErrorString()};
}

TStatus SaveExport(const QString& name) {
    return WriteExportFile(name, QByteArray(40000, 'e'));
}

TEST(FullDisk, EveryWriterSaysSoAndKeepsTheOldFile) {
    const struct {
        const char* what;
        std::function<TStatus(const QString&)> write;
    } writers[] = {
        {"month file", SaveMonthFile}, {"settings", SaveSettings}, {"export", SaveExport}};
    for (const auto& w : writers) {
        for (const bool old : {true, false}) {
            SCOPED_TRACE(std::string(w.what) + (old ? " over an old file" : " as a new file"));
            TSmallDisk disk(64);
            // GTEST_SKIP leaves the whole test, not just this pass.
            if (!disk.Unavailable().isEmpty()) GTEST_SKIP() << disk.Unavailable().toStdString();
            const QString name = disk.Path(QStringLiteral("target"));
            // The old file has to be there before Fill takes the room it needs.
            if (old) testutil::WriteFile(name, "old\n");
            disk.Fill(8192);
            const TStatus written = w.write(name);
            ASSERT_FALSE(written.ok());
            EXPECT_TRUE(written.error().contains(name)) << written.error().toStdString();
            EXPECT_TRUE(written.error().contains(QStringLiteral("Nicht genügend Speicherplatz")))
                << written.error().toStdString();
            EXPECT_EQ(
                written.error().contains(QStringLiteral("Die bisherige Datei ist unverändert.")),
                old)
                << written.error().toStdString();
            EXPECT_EQ(testutil::ReadFile(name), old ? QByteArray("old\n") : QByteArray());
            // A half-written file left under another plain name would show up in this list.
            EXPECT_EQ(QDir(disk.Path(QString())).entryList(QDir::Files),
                      old ? QStringList{QStringLiteral("target")} : QStringList());
        }
    }
}

} // namespace
