// The places the choosers' delete command leaves alone, in the system's own path forms.
#include "controls/ShellRoots.h"
#include "platform/PathStyle.h"
#include "platform/ShellPlaces.h"
#include "platform/SpecialFolders.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TEST(ShellRoots, SystemFoldersHomeAndEverythingAboveThemAreKept) {
    // Checked before the home folders join the list, as those alone would hide an empty answer.
    QStringList places = SystemFolders();
    ASSERT_FALSE(places.isEmpty());
    places << HomeFolder() << SpecialFolderPath(CSIDL_PERSONAL);
    const bool anyCase = PathCaseIn(NativePathStyle()) == Qt::CaseInsensitive;
    for (const QString& p : places) {
        SCOPED_TRACE(p.toStdString());
        EXPECT_TRUE(ShellRoots::HoldsKeptPlace(p, {}));
        EXPECT_TRUE(ShellRoots::HoldsKeptPlace(QDir::toNativeSeparators(p), {}));
        // The top of a path has no parent to ask about.
        const QString up = ShellRoots::ParentOf(p);
        if (!up.isEmpty()) {
            EXPECT_TRUE(ShellRoots::HoldsKeptPlace(up, {}));
        }
        // Windows names one folder in any case.
        if (anyCase) {
            EXPECT_TRUE(ShellRoots::HoldsKeptPlace(p.toUpper(), {}));
        }
    }
}

TEST(ShellRoots, AFolderOfItsOwnMayGoUnlessItHoldsAKeptOne) {
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("Alt/Daten")));
    const QString old = dir.filePath(QStringLiteral("Alt"));
    const QString data = dir.filePath(QStringLiteral("Alt/Daten"));
    EXPECT_FALSE(ShellRoots::HoldsKeptPlace(old, {}));
    // The same folder was free to go a line earlier; only the caller's extra place below it
    // changes the answer.
    EXPECT_TRUE(ShellRoots::HoldsKeptPlace(old, {data}));
    // "Datenx" begins with the text of the kept "Daten" but is its neighbour, so whole path parts
    // must be compared, not mere prefixes.
    EXPECT_FALSE(ShellRoots::HoldsKeptPlace(data + QStringLiteral("x"), {data}));
    const bool anyCase = PathCaseIn(NativePathStyle()) == Qt::CaseInsensitive;
    // Expecting anyCase itself checks both kinds of system: the upper-case path is the same folder
    // on one and a different one on the other.
    EXPECT_EQ(ShellRoots::HoldsKeptPlace(old, {data.toUpper()}), anyCase);
}

} // namespace
