// Path syntax of both system families as tables of cases: roots, absolute and network paths.
#include "platform/PathStyle.h"

#include <gtest/gtest.h>

namespace {

// Judges paths by their text alone, under Posix and Windows rules side by side, so both sets of
// rules are tested on whichever system runs the tests. The style is an argument of every call, and
// each table row states what the same text means under each. The first table covers root lengths
// and absolute and network paths; later tests cover delimiters, containment, and the root and
// parent as texts.
struct TPathCase {
    const char* Path;
    // Number of leading characters that form the root, 0 for a path without one.
    qsizetype PosixRoot;
    bool PosixAbsolute;
    // The delimiter after the root counts when it is there: "C:\Daten" has 3 and "C:" has 2. A
    // network root takes in server and share: 2 + 6 + 1 + 5 is 14, and 15 with a delimiter behind
    // it.
    qsizetype WindowsRoot;
    // A root alone does not make a path absolute here: "C:" and "\Daten" have one, but still
    // depend on the current folder or drive.
    bool WindowsAbsolute;
    // Needs a server name after the two delimiters, so three backslashes in a row do not count.
    bool WindowsNetwork;
};

// The examples of both systems, and the forms that only look alike.
constexpr TPathCase kCases[] = {
    {"/home/anna/Strovia", 1, true, 1, false, false}, // Windows: the current drive's root
    {"relativ/datei.dat", 0, false, 0, false, false},
    {"", 0, false, 0, false, false},
    {"C:\\Daten\\EM01-202403.dat", 0, false, 3, true, false},
    {"c:/Daten", 0, false, 3, true, false},
    {"C:", 0, false, 2, false, false},                // the drive's current folder
    {"C:EM01-202403.dat", 0, false, 2, false, false}, // relative to it
    {"D:\\", 0, false, 3, true, false},
    {"\\\\server\\share\\Strovia", 0, false, 15, true, true},
    {"\\\\server\\share", 0, false, 14, true, true},
    {"//server/share/x", 1, true, 15, true, true},
    {"\\Daten", 0, false, 1, false, false},
    {"1:\\x", 0, false, 0, false, false}, // no drive letter
    {"\\\\\\x", 0, false, 1, false, false},
};

} // namespace

TEST(PathStyle, RootsAndAbsolutePathsOfBothSystems) {
    for (const TPathCase& c : kCases) {
        const QString p = QString::fromUtf8(c.Path);
        SCOPED_TRACE(c.Path);
        EXPECT_EQ(PathRootLength(p, TPathStyle::Posix), c.PosixRoot);
        EXPECT_EQ(IsAbsolutePathIn(p, TPathStyle::Posix), c.PosixAbsolute);
        EXPECT_EQ(PathRootLength(p, TPathStyle::Windows), c.WindowsRoot);
        EXPECT_EQ(IsAbsolutePathIn(p, TPathStyle::Windows), c.WindowsAbsolute);
        EXPECT_EQ(IsNetworkPathIn(p, TPathStyle::Windows), c.WindowsNetwork);
    }
}

TEST(PathStyle, DelimitersOfBothSystems) {
    EXPECT_TRUE(IsPathDelimiter(QLatin1Char('/'), TPathStyle::Posix));
    EXPECT_FALSE(IsPathDelimiter(QLatin1Char('\\'), TPathStyle::Posix)); // a name character
    EXPECT_TRUE(IsPathDelimiter(QLatin1Char('/'), TPathStyle::Windows));
    EXPECT_TRUE(IsPathDelimiter(QLatin1Char('\\'), TPathStyle::Windows));
    // The colon ends a drive letter but does not separate names.
    EXPECT_FALSE(IsPathDelimiter(QLatin1Char(':'), TPathStyle::Windows));
}

TEST(PathStyle, ContainmentOfBothSystems) {
    const struct {
        const char *Folder, *Path;
        // A folder contains itself, with or without a trailing delimiter, and a match must end at
        // a whole name: "/home/anna" does not contain "/home/annabel". Windows ignores case and
        // treats both slashes alike. An empty text on either side contains nothing and is
        // contained in nothing.
        bool Posix, Windows;
    } cases[] = {
        {"/home/anna", "/home/anna", true, true},
        {"/home/anna", "/home/anna/", true, true},
        {"/home/anna/", "/home/anna/Strovia", true, true},
        {"/home/anna", "/home/annabel", false, false},
        {"/home/anna", "/home", false, false},
        {"/", "/home", true, true},
        {"/home/anna", "/HOME/Anna/x", false, true},
        {"C:\\", "c:/Daten", false, true},
        {"C:/", "C:\\", false, true},
        {"C:\\Users\\anna", "C:\\Users\\Anna\\Documents\\Strovia", false, true},
        {"C:\\Users\\anna", "C:\\Users\\annabel", false, false},
        {"C:\\Windows", "D:\\Windows\\x", false, false},
        {"\\\\server\\share", "//SERVER/Share/Strovia", false, true},
        {"\\\\server\\share", "\\\\server\\shares", false, false},
        {"", "/home", false, false},
        {"/home", "", false, false},
    };
    for (const auto& c : cases) {
        // The std::string is needed because two plain character pointers cannot be joined with
        // "+".
        SCOPED_TRACE(std::string(c.Folder) + " | " + c.Path);
        const QString f = QString::fromUtf8(c.Folder), p = QString::fromUtf8(c.Path);
        EXPECT_EQ(PathContainsIn(f, p, TPathStyle::Posix), c.Posix);
        EXPECT_EQ(PathContainsIn(f, p, TPathStyle::Windows), c.Windows);
    }
}

TEST(PathStyle, RootsAndParentsOfBothSystems) {
    const struct {
        // Results use "/" whatever the input used, and a root always ends in one, so
        // "\\server\share" gains a slash. Under Windows rules "/home" and "C:" have a root length
        // but an empty root text, as neither names a drive or share together with its top folder.
        const char *Path, *PosixRoot, *PosixParent, *WindowsRoot, *WindowsParent;
    } cases[] = {
        {"/", "/", "", "", ""},
        {"/home/anna/", "/", "/home", "", "/home"},
        {"/home", "/", "/", "", "/"},
        {"C:\\", "", "", "C:/", ""},
        {"C:/", "", "", "C:/", ""},
        {"c:\\Daten", "", "", "c:/", "c:/"},
        {"C:\\Daten\\Strovia\\", "", "", "C:/", "C:/Daten"},
        {"C:", "", "", "", ""},
        {"\\\\server\\share", "", "", "//server/share/", ""},
        {"//server/share/", "/", "//server", "//server/share/", ""},
        {"//server/share/Strovia", "/", "//server/share", "//server/share/", "//server/share/"},
        {"relativ/datei.dat", "", "relativ", "", "relativ"},
        {"datei.dat", "", "", "", ""},
        {"", "", "", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Path);
        const QString p = QString::fromUtf8(c.Path);
        EXPECT_EQ(PathRootIn(p, TPathStyle::Posix), QString::fromUtf8(c.PosixRoot));
        // A trailing delimiter does not count as a level: "/home/anna/" has the parent "/home".
        // The parent of a root is empty, so climbing from parent to parent comes to an end.
        EXPECT_EQ(PathParentIn(p, TPathStyle::Posix), QString::fromUtf8(c.PosixParent));
        EXPECT_EQ(PathRootIn(p, TPathStyle::Windows), QString::fromUtf8(c.WindowsRoot));
        EXPECT_EQ(PathParentIn(p, TPathStyle::Windows), QString::fromUtf8(c.WindowsParent));
    }
}
