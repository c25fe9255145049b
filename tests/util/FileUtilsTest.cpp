// Path names, folder counting and deleting, links and the trash, the INI writers.
#include "util/FileUtils.h"
#include "platform/IniFile.h"
#include "platform/SpecialFolders.h"
#include "tests/support/SystemSupport.h"
#include "tests/support/TestUtil.h"
#include "util/IniFileUtils.h"
#include "util/WinShell.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {

using S = testutil::TText;

// Checks the path functions on literal strings and the file functions on real files, links and
// mounts below a temporary folder. The folder tests share a fixture whose two helpers build full
// paths and create files, and each test sets up its own tree before calling the code. Expected
// counts follow from that tree, so adding one file to it changes the numbers asserted later. Tests
// that need an undeletable file or a mount ask the support code first and are skipped when it
// returns a reason.
TEST(PathNames, ExtensionsAndFileNames) {
    const struct {
        S in, ext, noExt;
    } exts[] = {
        {"/a.b/file", "", "/a.b/file"}, {"x.tar.gz", "gz", "x.tar"},
        {".profile", "profile", ""},    {"/home/u/.profile", "profile", "/home/u/"},
        {"file.", "", "file"},          {"", "", ""},
    };
    // Only the last dot of the last path part counts: the dot in /a.b/file belongs to a folder,
    // and x.tar.gz loses just gz. A leading dot counts too, so .profile has the extension profile
    // and nothing is left without it.
    for (const auto& c : exts) {
        EXPECT_EQ(ExtractExt(c.in), c.ext) << c.in.toStdString();
        EXPECT_EQ(DeleteExt(c.in), c.noExt) << c.in.toStdString();
    }
    // An empty path must stay empty, because adding the delimiter would turn it into the root
    // folder.
    EXPECT_EQ(AddPathDelim(S()), S());
    EXPECT_EQ(AddPathDelim(S("/data")), S("/data/"));
    EXPECT_EQ(AddPathDelim(S("/data/")), S("/data/"));
    EXPECT_EQ(ReplaceExt(S("data.dat"), S("csv")), S("data.csv"));
    EXPECT_EQ(ReplaceExt(S("data.dat"), S(".csv")), S("data.csv"));
    EXPECT_EQ(ReplaceExt(S("data.dat"), S()), S("data"));
    // Both leading dots of the new extension are dropped before a single one is put back.
    EXPECT_EQ(ReplaceExt(S("data.dat"), S("..x")), S("data.x"));
    const struct {
        S folder, name, ext, result;
    } names[] = {
        {"/cfg", "prog", "ini", "/cfg/prog.ini"},    {"/cfg", "prog.x", "ini", "/cfg/prog.x"},
        {"/cfg", "/other.ini", "ini", "/other.ini"}, {"", "prog", "ini", "prog.ini"},
        {"/cfg/", "prog", ".ini", "/cfg/prog.ini"},  {"/cfg", "prog", "", "/cfg/prog"},
    };
    // The extension is added only if the name has none, so prog.x keeps its own. An absolute name
    // ignores the folder, and an empty folder adds no slash, which would otherwise make the name
    // absolute.
    for (const auto& c : names)
        EXPECT_EQ(MakeFilename(c.folder, c.name, c.ext), c.result) << c.name.toStdString();
}

TEST(PathNames, AbsoluteExpandedAndShortened) {
    EXPECT_FALSE(IsAbsolutePath(S()));
    EXPECT_TRUE(IsAbsolutePath(S("/share")));
    EXPECT_FALSE(IsAbsolutePath(S("data/x")));
    // A leading double slash marks a server path, which is absolute as well.
    EXPECT_TRUE(IsAbsolutePath(S("//srv/x")));
    const struct {
        S folder, path, result;
    } expand[] = {
        {"/data", "../x.dat", "/x.dat"},      {"/data", "/abs/y", "/abs/y"},
        {"/data/a", "./b/../c", "/data/a/c"}, {"/data", "../../x", "/x"},
        {"//srv/share", "../x", "//srv/x"},   {"/data/", "sub/", "/data/sub/"},
    };
    // Going up stops at the root: /data with ../../x would climb one level too far and gives /x.
    // The double slash of a server path survives the clean-up of dot parts, and so does a slash at
    // the end.
    for (const auto& c : expand)
        EXPECT_EQ(ExpandPath(c.folder, c.path), c.result) << c.path.toStdString();

    // Folders are kept from the left as long as the result fits. This result has 23 characters;
    // keeping Documents as well would make 33, over the limit of 30.
    EXPECT_EQ(ShortenPath(S("/home/name/Documents/data/import/file.csv"), 30),
              S("/home/name/.../file.csv"));
    const S longName = S("/") + S(36, QLatin1Char('n'));
    EXPECT_EQ(ShortenPath(longName, 20), S("...") + S(18, QLatin1Char('n')));
    EXPECT_EQ(ShortenPath(S("/ab/cd/ef"), 10), S("/ab/cd/ef"));
    // The path has 9 characters, so it is kept at limit 10 but already shortened at a limit equal
    // to its length. Keeping /ab would give 10 characters, so that folder goes too.
    EXPECT_EQ(ShortenPath(S("/ab/cd/ef"), 9), S("/.../ef"));
}

// GoogleTest builds a new fixture object for each test, so every test starts with an empty folder
// of its own. QTemporaryDir deletes it again when the object is destroyed.
class FolderTest : public ::testing::Test {
protected:
    QTemporaryDir tmp;
    S P(const char* rel) const { return tmp.filePath(S::fromUtf8(rel)); }
    // The default content is a single byte, which the size check in FindDataAndCounting relies on.
    void File(const char* rel, const QByteArray& bytes = "x") {
        // The parent folders must exist before the file can be opened for writing.
        QDir().mkpath(QFileInfo(P(rel)).path());
        testutil::WriteFile(P(rel), bytes);
    }
};

TEST_F(FolderTest, FindDataAndCounting) {
    File("root/a.txt", "12345");
    File("root/sub/b");
    File("root/.hidden.txt");
    File("outside/x.txt");
    File("outside/y.txt");
    ASSERT_TRUE(QFile::link(P("outside"), P("root/link")));

    TFindData fd;
    EXPECT_TRUE(GetFindData(P("root/a.txt"), fd));
    EXPECT_EQ(FindDataSize(fd), 5);
    // A folder is refused just like a missing name: GetFindData succeeds for files only here.
    EXPECT_FALSE(GetFindData(P("root/sub"), fd));
    EXPECT_FALSE(GetFindData(P("root/none"), fd));
    EXPECT_FALSE(IsNormalName(S("..")));
    // Three dots are an ordinary file name; only the entries for the folder itself and its parent
    // are special.
    EXPECT_TRUE(IsNormalName(S("...")));

    // The link counts as one entry; the folder it points to is not entered.
    EXPECT_EQ(CountFiles(P("root"), true, S()), 4);
    // Without subfolders, sub/b drops out of the four entries, leaving a.txt, .hidden.txt and the
    // link.
    EXPECT_EQ(CountFiles(P("root"), false, S()), 3);
    // Entering the link would add x.txt and y.txt and give 4 instead of 2.
    EXPECT_EQ(CountFiles(P("root"), true, S(".txt")), 2);
    int count = 0;
    int64_t size = 0;
    // The extension works without its dot as well. The size is 5 bytes for a.txt plus 1 for
    // .hidden.txt.
    ScanDirectory(P("root"), S(), S("txt"), false, count, size);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(size, 6);
}

TEST_F(FolderTest, DeleteTreeRemovesLinksNotTheirTargets) {
    File("root/a.txt");
    File("root/ro.txt");
    // On Linux, removing a file depends on the rights of its folder, so a read-only file must not
    // count as an error.
    QFile::setPermissions(P("root/ro.txt"), QFileDevice::ReadOwner);
    File("root/sub/b");
    File("root/sub/deeper/c");
    File("outside/keep.txt");
    ASSERT_TRUE(QFile::link(P("outside"), P("root/sub/dirlink")));
    ASSERT_TRUE(QFile::link(P("outside/keep.txt"), P("root/filelink")));
    // A link to nothing looks missing to any check that follows links, so it is easily left behind
    // and then blocks the removal of its folder.
    ASSERT_TRUE(QFile::link(P("nowhere"), P("root/dangling")));

    int folders = 0, files = 0, errors = 0;
    DeleteTree(P("root"), S(), false, folders, files, errors);
    // The folders are sub and deeper. The files are a.txt, ro.txt, b and c plus the three links,
    // each counted as a file.
    EXPECT_EQ(std::tie(folders, files, errors), std::make_tuple(2, 7, 0));
    EXPECT_TRUE(QDir(P("root")).exists());
    // Hidden and System are needed to see everything left over: Qt lists broken links only with
    // the System filter.
    EXPECT_TRUE(QDir(P("root")).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System |
                                        QDir::NoDotAndDotDot));
    EXPECT_TRUE(QFile::exists(P("outside/keep.txt")));

    // A link given as the tree itself: only the link goes.
    ASSERT_TRUE(QFile::link(P("outside"), P("rootlink")));
    // The slash at the end matters: the system would resolve such a path to the target folder
    // instead of the link.
    EXPECT_TRUE(DeleteDirectory(P("rootlink/"), true));
    // Asks for the link itself, since exists() follows it and would also report false for a link
    // left dangling.
    EXPECT_FALSE(QFileInfo(P("rootlink")).isSymLink());
    EXPECT_TRUE(QFile::exists(P("outside/keep.txt")));

    EXPECT_TRUE(DeleteDirectory(P("root"), true));
    EXPECT_FALSE(QFileInfo::exists(P("root")));
    // A folder that is already gone counts as success.
    EXPECT_TRUE(DeleteDirectory(P("missing"), true));
}

TEST_F(FolderTest, UndeletableFileKeepsItsFolderAndTheOnesAbove) {
    File("root/keep/deep/locked");
    File("root/keep/other.txt");
    File("root/gone/x");
    // The immutable flag stops even root on Linux, the read-only attribute anyone on Windows.
    const QString why = testutil::SetUndeletable(P("root/keep/deep/locked"), true);
    if (!why.isEmpty()) GTEST_SKIP() << why.toStdString();
    int folders = 0, files = 0, errors = 0;
    DeleteTree(P("root"), S(), true, folders, files, errors);
    // The flag must be cleared before the test ends, or the fixture could not remove its temporary
    // folder.
    testutil::SetUndeletable(P("root/keep/deep/locked"), false);
    // locked, then keep and root that are not empty: three failures.
    EXPECT_EQ(std::tie(folders, files, errors), std::make_tuple(1, 2, 3));
    EXPECT_TRUE(QFile::exists(P("root/keep/deep/locked")));
    EXPECT_FALSE(QFileInfo::exists(P("root/gone")));
    // One failure does not end the run: the other entries beside the locked file's folder are
    // still deleted.
    EXPECT_FALSE(QFileInfo::exists(P("root/keep/other.txt")));
}

TEST_F(FolderTest, DeleteTreeStaysOnTheFileSystemItStartedOn) {
    // A bind mount of a folder on the same file system has the same device number as its
    // surroundings, so comparing device numbers finds the tmpfs but not the bind mount.
    for (bool bind : {false, true}) {
        SCOPED_TRACE(bind ? "bind mount" : "tmpfs");
        File("outside/precious");
        File("root/a.txt");
        File("root/sub/b.txt");
        ASSERT_TRUE(QDir().mkpath(P("root/sub/disk")));
        const QString why = testutil::MountAt(P("outside"), P("root/sub/disk"), bind);
        if (!why.isEmpty()) GTEST_SKIP() << why.toStdString();
        // Written after mounting, so that the file lies on the mounted file system and not hidden
        // beneath it.
        if (!bind) File("root/sub/disk/on-disk");
        int folders = 0, files = 0, errors = 0;
        DeleteTree(P("root"), S(), true, folders, files, errors);
        // Looked up before unmounting, because the mounted files vanish from this path afterwards.
        const bool mountedFileKept =
            QFileInfo::exists(bind ? P("root/sub/disk/precious") : P("root/sub/disk/on-disk"));
        testutil::UnmountAt(P("root/sub/disk"));
        EXPECT_TRUE(mountedFileKept);
        EXPECT_TRUE(QFileInfo::exists(P("outside/precious")));
        // The mounted folder, then sub and root that still hold it.
        EXPECT_EQ(std::tie(folders, files, errors), std::make_tuple(0, 2, 3));
        EXPECT_FALSE(QFileInfo::exists(P("root/a.txt")));
        EXPECT_FALSE(QFileInfo::exists(P("root/sub/b.txt")));
        // With the mount gone, disk is a plain empty folder and the whole tree can go, so the next
        // round builds it anew.
        EXPECT_TRUE(DeleteDirectory(P("root"), true));
    }
}

TEST_F(FolderTest, LinksAndTrash) {
    File("target/f");
    ASSERT_TRUE(QFile::link(P("target"), P("lnk")));
    S target, args, dir, descr;
    // Starts as true so that the check below proves ReadShellLink sets it.
    bool admin = true;
    EXPECT_TRUE(ReadShellLink(P("lnk"), target, args, dir, descr, admin));
    EXPECT_EQ(target, P("target"));
    EXPECT_FALSE(admin);
    EXPECT_FALSE(ReadShellLink(P("target/f"), target, args, dir, descr, admin));
    EXPECT_FALSE(ReadShellLink(P("none"), target, args, dir, descr, admin));

    EXPECT_EQ(GetSpecialFolder(5), HomeFolder() + S("/Documents"));
    EXPECT_EQ(GetSpecialFolder(26), HomeFolder() + S("/.config"));

    // The trash: the data folder is created first, so the file does not land in the
    // current folder.
    QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)).removeRecursively();
    File("bin/trash me.txt");
    EXPECT_EQ(ShellDeleteItem(nullptr, P("bin"), true, true), 0);
    EXPECT_FALSE(QFileInfo::exists(P("bin")));
    const S trashed = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                      S("/Trash/files/bin");
    // The folder moves to the trash as a whole, with its content still inside.
    EXPECT_TRUE(QFile::exists(trashed + S("/trash me.txt")));

    // Deleting a link to a folder for good leaves the folder alone.
    EXPECT_EQ(ShellDeleteItem(nullptr, P("lnk"), false, true), 0);
    EXPECT_TRUE(QFile::exists(P("target/f")));
    EXPECT_EQ(ShellDeleteFiles(nullptr, P("target"), S("Löschen"), false, true), 0);
    EXPECT_FALSE(QFileInfo::exists(P("target")));
    // Unlike DeleteDirectory, which accepts a missing folder, this call reports it with a code of
    // its own.
    EXPECT_EQ(ShellDeleteItem(nullptr, P("target"), false, true), SHELL_NOT_FOUND);
}

TEST_F(FolderTest, CopyAndMoveNeverOverwrite) {
    File("src/a/b.txt", "b");
    EXPECT_EQ(ShellFileOperation(nullptr, P("src"), P("copy"), 0, FO_COPY), 0);
    EXPECT_EQ(testutil::ReadFile(P("copy/a/b.txt")), QByteArray("b"));
    // The target exists from the copy above, so the move must fail and leave src in place; the
    // next move needs it.
    EXPECT_EQ(ShellFileOperation(nullptr, P("src"), P("copy"), 0, FO_MOVE), SHELL_FAILED);
    EXPECT_EQ(ShellFileOperation(nullptr, P("src"), P("moved"), 0, FO_MOVE), 0);
    EXPECT_FALSE(QFileInfo::exists(P("src")));
    EXPECT_TRUE(QFile::exists(P("moved/a/b.txt")));
}

TEST_F(FolderTest, IniWriters) {
    const S ini = P("prog.ini");
    EXPECT_TRUE(WriteIniString(ini, S("Shell"), S("Path"), S("/home/a b;c")));
    EXPECT_TRUE(WriteIniInteger(ini, S("Shell"), S("Count"), -3));
    EXPECT_TRUE(WriteIniBool(ini, S("Other"), S("On"), true));
    // Flushed first because the next line reads the file directly, past the INI functions.
    EXPECT_TRUE(FlushIni(ini));
    EXPECT_EQ(testutil::ReadFile(ini), QByteArray("[Shell]\nPath=/home/a b;c\nCount=-3\n"
                                                  "[Other]\nOn=1\n"));
    // Section names match regardless of case: shell removes [Shell] with both its keys and leaves
    // [Other] untouched.
    EXPECT_TRUE(EraseIniSection(ini, S("shell")));
    EXPECT_EQ(testutil::ReadFile(ini), QByteArray("[Other]\nOn=1\n"));
    // Missing folders are not created for an INI file; the write fails instead.
    EXPECT_FALSE(WriteIniString(P("no/such/dir.ini"), S("A"), S("B"), S("C")));
}

} // namespace
