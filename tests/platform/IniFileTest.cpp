// INI files: reading without case, writing only the lines changed, two writers, failures.
#include "platform/IniFile.h"
#include "platform/SpecialFolders.h"
#include "tests/support/TestUtil.h"

#include <QDir>
#include <QTemporaryDir>

namespace {

// Runs TIniFile against real files in a temporary folder and compares both the values read and the
// exact bytes written. Each test gets a fixture of its own, and with it an empty folder that
// QTemporaryDir removes afterwards. Tests put bytes at Path(), open a TIniFile on them, and after
// changes call UpdateFile before they look at the file or open it again.
class IniFileTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString Path() const { return dir.filePath(QStringLiteral("strovia.ini")); }
};

// One text holds the awkward forms together: spaces around "=", a key repeated in another case, a
// value that is no number, a section without keys, and all three line endings. The lone "\r" after
// [Import] must end its line, or "Sep" would not be found in that section.
const QByteArray kHandWritten = "; comment\n"
                                "[Config]\n"
                                "Sensor = 9\n"
                                "Hex=$1F\n"
                                "Flag=1\n"
                                "Name=first\n"
                                "name=second\n"
                                "Float=1,5\n"
                                "Bad=abc\n"
                                "\n"
                                "[Empty]\r\n"
                                "[Import]\r"
                                "Sep=;\n";

TEST_F(IniFileTest, ReadsWithoutCaseAndTakesTheFirstKey) {
    testutil::WriteFile(Path(), kHandWritten);
    TIniFile ini(Path());
    // The spaces in "Sensor = 9" belong neither to the key nor to the value.
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("config"), QStringLiteral("SENSOR"), 0), 9);
    // A leading "$" marks a hexadecimal number: $1F is 31.
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("Config"), QStringLiteral("Hex"), 0), 31);
    EXPECT_TRUE(ini.ReadBool(QStringLiteral("Config"), QStringLiteral("Flag"), false));
    EXPECT_EQ(ini.ReadString(QStringLiteral("Config"), QStringLiteral("NAME"), QString()),
              QStringLiteral("first"));
    // Text that is no number gives the caller's default, just as a missing key does.
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("Config"), QStringLiteral("Bad"), -3), -3);
    EXPECT_EQ(
        ini.ReadString(QStringLiteral("Config"), QStringLiteral("Missing"), QStringLiteral("def")),
        QStringLiteral("def"));
    EXPECT_EQ(ini.ReadString(QStringLiteral("Import"), QStringLiteral("Sep"), QString()),
              QStringLiteral(";"));
    EXPECT_TRUE(ini.SectionExists(QStringLiteral("EMPTY")));
    EXPECT_FALSE(ini.SectionExists(QStringLiteral("Export")));
    // Sections come in file order with the spelling of the file, and one without keys counts too.
    EXPECT_EQ(ini.ReadSections(), (QStringList{QStringLiteral("Config"), QStringLiteral("Empty"),
                                               QStringLiteral("Import")}));
    // [Config] has seven key lines, but "Name" and "name" are the same key, so six are listed.
    EXPECT_EQ(ini.ReadSection(QStringLiteral("Config")).size(), 6);
}

TEST_F(IniFileTest, WritesChangeOnlyTheirLines) {
    testutil::WriteFile(Path(), kHandWritten);
    {
        TIniFile ini(Path());
        // The existing line is found without regard to case and keeps the file's spelling of the
        // key. It is rewritten as "Sensor=12", without the spaces around "=".
        ini.WriteInteger(QStringLiteral("CONFIG"), QStringLiteral("sensor"), 12);
        // The value holds ";" and "=" itself. Only the first "=" of a line may split it, and the
        // ";" must not start a comment, or the text read back would be cut short.
        ini.WriteString(QStringLiteral("Config"), QStringLiteral("Path"),
                        QStringLiteral("/home/a b/Daten;x=1"));
        ini.WriteString(QStringLiteral("Export"), QStringLiteral("Cols"),
                        QStringLiteral("1,2,3,4,"));
        ini.EraseSection(QStringLiteral("empty"));
        ini.DeleteKey(QStringLiteral("Config"), QStringLiteral("Bad"));
        ASSERT_TRUE(ini.UpdateFile()) << ini.ErrorString().toStdString();
    }
    // A new key goes below the last key of its section, above the blank line, and a new section
    // goes to the end. Lines that were not changed keep their text, even the second "name", but
    // every line now ends in "\n", also [Import], which ended in "\r".
    EXPECT_EQ(testutil::ReadFile(Path()), QByteArray("; comment\n"
                                                     "[Config]\n"
                                                     "Sensor=12\n"
                                                     "Hex=$1F\n"
                                                     "Flag=1\n"
                                                     "Name=first\n"
                                                     "name=second\n"
                                                     "Float=1,5\n"
                                                     "Path=/home/a b/Daten;x=1\n"
                                                     "\n"
                                                     "[Import]\n"
                                                     "Sep=;\n"
                                                     "[Export]\n"
                                                     "Cols=1,2,3,4,\n"));
    TIniFile again(Path());
    EXPECT_EQ(again.ReadString(QStringLiteral("export"), QStringLiteral("COLS"), QString()),
              QStringLiteral("1,2,3,4,"));
    EXPECT_EQ(again.ReadString(QStringLiteral("Config"), QStringLiteral("Path"), QString()),
              QStringLiteral("/home/a b/Daten;x=1"));
}

TEST_F(IniFileTest, TwoObjectsKeepEachOthersChangesAndLineBreaksStayInTheirValue) {
    // Both objects exist before either one saves, and b saves last. Its save must therefore keep
    // the line that a has just written instead of replacing the file with b's own view of it.
    TIniFile a(Path());
    TIniFile b(Path());
    a.WriteBool(QStringLiteral("Config"), QStringLiteral("A"), true);
    // Written as it stands, this value would start a new section and a new key. Each line break
    // becomes one space, with "\r\n" counted as a single break.
    b.WriteString(QStringLiteral("Config"), QStringLiteral("B"),
                  QStringLiteral("x\n[Evil]\r\ny=1"));
    ASSERT_TRUE(a.UpdateFile());
    ASSERT_TRUE(b.UpdateFile());
    TIniFile c(Path());
    EXPECT_TRUE(c.ReadBool(QStringLiteral("Config"), QStringLiteral("A"), false));
    EXPECT_EQ(c.ReadString(QStringLiteral("Config"), QStringLiteral("B"), QString()),
              QStringLiteral("x [Evil] y=1"));
    EXPECT_FALSE(c.SectionExists(QStringLiteral("Evil")));
}

TEST_F(IniFileTest, FailedWriteIsReportedAndKeepsTheOldFile) {
    // The folder "missing" does not exist, and saving does not create it.
    const QString blocked = dir.filePath(QStringLiteral("missing/strovia.ini"));
    TIniFile ini(blocked);
    ini.WriteString(QStringLiteral("Config"), QStringLiteral("K"), QStringLiteral("v"));
    EXPECT_FALSE(ini.UpdateFile());
    EXPECT_FALSE(ini.ErrorString().isEmpty());
    // The change stays pending after the failure, so it is not mistaken for saved.
    EXPECT_TRUE(ini.Modified());

    // A folder in the file's place cannot be replaced; nothing of it is lost.
    const QString folder = dir.filePath(QStringLiteral("folder.ini"));
    // The inner folder gives the test something that would be lost if the save cleared the way for
    // its file.
    ASSERT_TRUE(QDir().mkpath(folder + QStringLiteral("/inner")));
    TIniFile onFolder(folder);
    onFolder.WriteString(QStringLiteral("Config"), QStringLiteral("K"), QStringLiteral("v"));
    EXPECT_FALSE(onFolder.UpdateFile());
    EXPECT_TRUE(QDir(folder + QStringLiteral("/inner")).exists());
}

// Settings written on another system keep their umlauts: valid UTF-8 is read as UTF-8, any
// other byte sequence as Windows-1252.
TEST_F(IniFileTest, ReadsWindows1252WhenTheBytesAreNotUtf8) {
    // In Windows-1252 "ä" is the single byte E4 and "€" is 80. E4 followed by a plain letter is
    // not valid UTF-8, which is how the first case is recognised.
    const QString umlauts = QStringLiteral("C:\\Daten\\Z\u00e4hlerst\u00e4nde \u20ac");
    const QByteArray utf8 = "[Config]\r\nPath=" + umlauts.toUtf8() + "\r\n";
    struct {
        const char* what;
        QByteArray file;
    } const cases[] = {
        {"Windows-1252", "[Config]\r\nPath=C:\\Daten\\Z\xe4hlerst\xe4nde \x80\r\n"},
        {"UTF-8", utf8},
        {"UTF-8 with a byte order mark", "\xef\xbb\xbf" + utf8},
    };
    // All three files must give the same text. The byte order mark may not become part of the
    // first line, or [Config] would not be recognised as a section.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        testutil::WriteFile(Path(), c.file);
        const TIniFile ini(Path());
        EXPECT_EQ(ini.ReadString(QStringLiteral("Config"), QStringLiteral("Path"), QString()),
                  umlauts);
    }
    // A lone byte of 0xC3 makes the whole file Windows-1252, also where a pair looks like UTF-8.
    testutil::WriteFile(Path(), "[Config]\nA=\xc3\xa4\nB=\xc3\n");
    const TIniFile mixed(Path());
    EXPECT_EQ(mixed.ReadString(QStringLiteral("Config"), QStringLiteral("A"), QString()),
              QStringLiteral("\u00c3\u00a4"));
}

TEST_F(IniFileTest, AWindows1252FileIsWrittenBackAsUtf8WithItsUmlauts) {
    testutil::WriteFile(Path(), "[Config]\nPath=C:\\Daten\\Z\xe4hlerst\xe4nde\nSensor=3\n");
    {
        TIniFile ini(Path());
        ini.WriteInteger(QStringLiteral("Config"), QStringLiteral("Sensor"), 4);
        ASSERT_TRUE(ini.UpdateFile()) << ini.ErrorString().toStdString();
    }
    // Only Sensor was changed, yet the Path line has new bytes too: E4 became C3 A4. A single old
    // byte left behind would make the next read take the whole file as Windows-1252.
    EXPECT_EQ(
        testutil::ReadFile(Path()),
        QStringLiteral("[Config]\nPath=C:\\Daten\\Z\u00e4hlerst\u00e4nde\nSensor=4\n").toUtf8());
}

TEST(SpecialFolders, DocumentsAndConfigurationOfTheHome) {
    const QString home = HomeFolder();
    EXPECT_EQ(SpecialFolderPath(CSIDL_PERSONAL), home + QStringLiteral("/Documents"));
    EXPECT_EQ(SpecialFolderPath(CSIDL_APPDATA), home + QStringLiteral("/.config"));
    // An unknown folder number gives an empty path rather than some default folder.
    EXPECT_EQ(SpecialFolderPath(99), QString());
}

} // namespace
