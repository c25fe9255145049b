// The choosers' state in an INI file: written only when a caller asked for it.
#include "controls/ShellDirDlg.h"
#include "controls/ShellFileDlg.h"
#include "platform/IniFile.h"
#include "tests/shell/ShellFixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>

using namespace shelltest;

namespace {

// Each test seeds prog.ini in the fixture's temporary folder, lets a chooser load a section of it
// inside an inner block, and reads the file again after that block. The block's end matters: the
// dialog is destroyed there, so the checks below it see what the chooser has left in the file for
// good.
class ChooserIni : public Fixture {
protected:
    QString Ini() const { return Path("prog.ini"); }
    // Numbers the history from 0, so a count of 17 gives History0 to History16. The entries carry
    // a comma, a blank and an equals sign, which must come back as part of the value. A failed
    // assertion here only leaves this helper, not the calling test.
    void WriteSection(const QString& section, int history,
                      const QList<QPair<QString, QString>>& keys) {
        TIniFile ini(Ini());
        // A foreign section as witness: a chooser that rewrites its own section must leave this
        // one alone, trailing comma included.
        ini.WriteString(QStringLiteral("Other"), QStringLiteral("Keep"),
                        QStringLiteral("1,2,3,4,"));
        for (int i = 0; i < history; ++i)
            ini.WriteString(section, QStringLiteral("History%1").arg(i),
                            QStringLiteral("/h/%1, x=y").arg(i));
        for (const auto& [k, v] : keys) ini.WriteString(section, k, v);
        ASSERT_TRUE(ini.UpdateFile());
    }
    // Opens the file afresh on each call, so the answer comes from what was written. The default
    // text tells a missing key from an empty one.
    QString Read(const QString& section, const QString& key) const {
        return TIniFile(Ini()).ReadString(section, key, QStringLiteral("(none)"));
    }
};

TEST_F(ChooserIni, FolderChooserStateRoundTripsAndReadsFifteenEntries) {
    WriteSection(QStringLiteral("Dir"), 17,
                 {{QStringLiteral("Top"), QStringLiteral("100")},
                  {QStringLiteral("Left"), QStringLiteral("120")},
                  {QStringLiteral("DirWidth"), QStringLiteral("350")},
                  {QStringLiteral("FileWidth"), QStringLiteral("300")},
                  {QStringLiteral("Fileview"), QStringLiteral("1")}});
    {
        TShellDirDialog dlg;
        dlg.LoadFromIni(Ini(), QStringLiteral("Dir"));
        auto* box = dlg.findChild<QComboBox*>(QStringLiteral("cbxSelectedDir"));
        ASSERT_EQ(box->count(), 15);
        EXPECT_EQ(box->itemText(14), QStringLiteral("/h/14, x=y"));
        EXPECT_TRUE(dlg.findChild<QCheckBox*>(QStringLiteral("cbxFiles"))->isChecked());
        // QPoint takes x first, so Left 120 comes before Top 100.
        EXPECT_EQ(dlg.pos(), QPoint(120, 100));
        // The sixteenth entry after the fifteen loaded ones: it replaces the seeded History15, and
        // the seeded History16 has no entry left to match.
        TShellDialogBase::AddToHistory(box, QStringLiteral("/new"));
    }
    // All sixteen are written, the stale ones of the section are gone, other sections stay.
    EXPECT_EQ(Read(QStringLiteral("Dir"), QStringLiteral("History15")), QStringLiteral("/new"));
    EXPECT_EQ(Read(QStringLiteral("Dir"), QStringLiteral("History16")), QStringLiteral("(none)"));
    EXPECT_EQ(Read(QStringLiteral("Dir"), QStringLiteral("Top")), QStringLiteral("100"));
    EXPECT_EQ(Read(QStringLiteral("Dir"), QStringLiteral("Left")), QStringLiteral("120"));
    EXPECT_EQ(Read(QStringLiteral("Dir"), QStringLiteral("Fileview")), QStringLiteral("1"));
    EXPECT_EQ(Read(QStringLiteral("Other"), QStringLiteral("Keep")), QStringLiteral("1,2,3,4,"));
    // Height was not seeded, so the value is the dialog's own; it is kept to show that the reset
    // below leaves sizes alone.
    const QString height = Read(QStringLiteral("Dir"), QStringLiteral("Height"));
    const QString dirWidth = Read(QStringLiteral("Dir"), QStringLiteral("DirWidth"));
    {
        TShellDirDialog dlg;
        dlg.LoadFromIni(Ini(), QStringLiteral("Dir"));
        // The section now holds sixteen entries, and still only fifteen are read.
        EXPECT_EQ(dlg.findChild<QComboBox*>(QStringLiteral("cbxSelectedDir"))->count(), 15);
        dlg.ResetPosition();
    }
    EXPECT_EQ(Read(QStringLiteral("Dir"), QStringLiteral("Top")), QStringLiteral("50"));
    EXPECT_EQ(Read(QStringLiteral("Dir"), QStringLiteral("Height")), height);
    EXPECT_EQ(Read(QStringLiteral("Dir"), QStringLiteral("DirWidth")), dirWidth);
}

TEST_F(ChooserIni, FileChooserStateRoundTrips) {
    WriteSection(QStringLiteral("File"), 2,
                 {{QStringLiteral("Top"), QStringLiteral("70")},
                  {QStringLiteral("Left"), QStringLiteral("80")},
                  {QStringLiteral("Width"), QStringLiteral("640")},
                  {QStringLiteral("Height"), QStringLiteral("420")}});
    {
        TShellFileDialog dlg;
        dlg.LoadFromIni(Ini(), QStringLiteral("File"));
        EXPECT_EQ(dlg.findChild<QComboBox*>(QStringLiteral("cbSelectedFile"))->count(), 2);
        EXPECT_EQ(dlg.size(), QSize(640, 420));
        EXPECT_EQ(dlg.pos(), QPoint(80, 70));
        // Only the size changes, so Width and Height must be written anew while Top keeps the
        // loaded 70.
        dlg.resize(600, 400);
    }
    EXPECT_EQ(Read(QStringLiteral("File"), QStringLiteral("History1")),
              QStringLiteral("/h/1, x=y"));
    EXPECT_EQ(Read(QStringLiteral("File"), QStringLiteral("Width")), QStringLiteral("600"));
    EXPECT_EQ(Read(QStringLiteral("File"), QStringLiteral("Height")), QStringLiteral("400"));
    EXPECT_EQ(Read(QStringLiteral("File"), QStringLiteral("Top")), QStringLiteral("70"));
}

TEST_F(ChooserIni, NothingIsWrittenUnlessACallerAsked) {
    {
        TShellFileDialog file;
        TShellDirDialog dir;
        // The folder chooser takes no state from a file that is not there.
        dir.LoadFromIni(Path("missing.ini"), QString());
        file.LoadFromIni(QString(), QStringLiteral("File"));
    }
    // Runs after both dialogs are gone. Hidden files are listed too, so a settings file with a
    // leading dot would also be noticed, as would a newly made missing.ini.
    EXPECT_TRUE(QDir(root).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

} // namespace
