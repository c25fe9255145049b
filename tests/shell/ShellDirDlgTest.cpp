// The folder chooser: start folder, OK, navigation, history and new folders.
#include "controls/ShellDirDlg.h"
#include "controls/ShellList.h"
#include "controls/ShellTree.h"
#include "platform/SpecialFolders.h"
#include "tests/shell/ShellFixture.h"
#include "tests/support/KeyTest.h"
#include "tests/support/SeamTest.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QToolButton>

using namespace shelltest;

namespace {

// Runs the real folder chooser and checks what it shows, returns and does on disk. Execute blocks
// until the dialog closes, so a test first queues an answer, and the answer's code works on the
// open dialog and ends it. Boxes that the chooser opens in turn take their answers from the same
// queue, which is why these must be pushed before the click that opens them. ModalSeam's log keeps
// the texts of the dialogs in the order they opened, starting with the chooser. The dialog lives
// as long as one test, so its history and check boxes carry over between openings within that
// test.
class DirDialog : public Fixture {
protected:
    // The documents folder has to exist, because the chooser is expected to start there when it
    // gets no usable folder.
    void SetUp() override {
        Fixture::SetUp();
        docs = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        QDir().mkpath(docs);
    }
    // Controls are looked up by object name, so renaming one in the dialog breaks the tests here.
    QComboBox* PathBox() { return dlg.findChild<QComboBox*>(QStringLiteral("cbxSelectedDir")); }
    QString Shown() { return PathBox()->currentText(); }
    // A missing button is reported and the helper returns before using the null pointer.
    // ASSERT_TRUE leaves just this helper, so the calling test goes on. A disabled button ignores
    // click().
    void Click(const char* name) {
        auto* b = dlg.findChild<QAbstractButton*>(QString::fromLatin1(name));
        ASSERT_TRUE(b) << name;
        b->click();
    }
    // Runs a menu command directly, without opening the menu it belongs to.
    void Trigger(const char* name) {
        auto* a = dlg.findChild<QAction*>(QString::fromLatin1(name));
        ASSERT_TRUE(a) << name;
        a->trigger();
    }
    // Opens the dialog at dir; inside runs while it is shown; it ends with cancel.
    void While(const QString& dir, const std::function<void()>& inside, const QString& home = {}) {
        // The references captured here stay valid because the answer runs inside Execute, before
        // this function returns.
        Answer([&](QDialog*) {
            inside();
            return int(QDialog::Rejected);
        });
        // Execute takes the folder as its start and writes the result into the same variable. The
        // copy lets the untouched dir show that cancel left the value alone.
        QString d = dir;
        EXPECT_FALSE(dlg.Execute(QStringLiteral("Test"), false, true, home, d));
        EXPECT_EQ(d, dir) << "cancel changes nothing";
    }
    // Answers the choice box of the delete command with its button number (-1: cancel).
    static void AnswerDelete(int button) {
        // In the delete box, btnSelect0 deletes for good and btnSelect1 moves the folder to the
        // trash.
        const QString name =
            button < 0 ? QStringLiteral("btnCancel") : QStringLiteral("btnSelect%1").arg(button);
        // The name is captured by value, since the box opens after this function has returned.
        Answer([name](QDialog* d) {
            // The question stands in bold, and the safe answer has the focus.
            EXPECT_TRUE(d->findChild<QLabel*>(QStringLiteral("lbCaption"))->font().bold());
            EXPECT_TRUE(d->findChild<QWidget*>(QStringLiteral("btnCancel"))->hasFocus());
            return ModalSeam::Click(d, name);
        });
    }

    TShellDirDialog dlg;
    QString docs;
};

TEST_F(DirDialog, StartFolderFollowsTheGivenHomeAndDocumentsFolders) {
    MakeTree(root, {"data/", "home/"});
    // A given folder that exists wins, then home, then documents. A given folder that is missing
    // leads straight to documents, even when a home folder exists.
    struct Case {
        QString dir, home, shown, rootName;
    } cases[] = {
        {Path("data"), Path("home"), Path("data"), QStringLiteral("rfMyComputer")},
        {QString(), Path("home"), Path("home"), QStringLiteral("rfMyComputer")},
        {QString(), QString(), docs, QStringLiteral("rfPersonal")},
        {Path("missing"), Path("home"), docs, QStringLiteral("rfPersonal")},
        // Written as a network path, a folder opens below the network root.
        {QLatin1Char('/') + Path("data"), QString(), Path("data"), QStringLiteral("rfNetwork")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dir.toStdString());
        While(
            c.dir,
            [&] {
                EXPECT_EQ(Shown(), c.shown);
                EXPECT_EQ(dlg.Tree()->Root(), c.rootName);
                EXPECT_EQ(dlg.Tree()->Path(), c.shown);
            },
            c.home);
    }
    // Without a documents folder the home folder shows, not an empty list.
    ASSERT_TRUE(QDir(docs).removeRecursively());
    // Both sides are cleaned so that a differing spelling of the same path does not count as a
    // difference.
    const QString home = QDir::cleanPath(QDir::homePath());
    While(QString(), [&] { EXPECT_EQ(QDir::cleanPath(Shown()), home); });
}

TEST_F(DirDialog, OkReturnsTheTypedOrChosenFolderWithOneDelimiter) {
    MakeTree(root, {"a/b/"});
    // The second text already ends in a delimiter and must not get another. The third does not
    // exist and is still returned as typed. The history compares texts and not folders, so a/b and
    // a/b/ make two entries and the three texts give a count of 3.
    const QString cases[] = {Path("a/b"), Path("a/b/"), QStringLiteral("/nowhere/at all")};
    for (const QString& typed : cases) {
        Answer([&](QDialog* d) {
            PathBox()->setEditText(typed);
            return ModalSeam::Click(d, QStringLiteral("btbOK"));
        });
        // The start folder differs from the typed texts, so the result can come from the edit line
        // alone.
        QString dir = Path("a");
        EXPECT_TRUE(dlg.Execute(QStringLiteral("Datenverzeichnis"), false, true, {}, dir));
        EXPECT_EQ(dir, typed.endsWith(QLatin1Char('/')) ? typed : typed + QLatin1Char('/'));
    }
    // OK remembered each text once; a chosen folder is the tree's selection.
    EXPECT_EQ(PathBox()->count(), 3);
    Answer([&](QDialog* d) {
        // Selecting in the tree replaces the text typed before, so OK returns a/b with its
        // delimiter added.
        dlg.Tree()->SetPath(Path("a/b"));
        return ModalSeam::Click(d, QStringLiteral("btbOK"));
    });
    QString dir = Path("a");
    EXPECT_TRUE(dlg.Execute(QStringLiteral("Datenverzeichnis"), false, true, {}, dir));
    EXPECT_EQ(dir, Path("a/b/"));
}

TEST_F(DirDialog, EnterClosesWithOkWithoutTouchingTheHistory) {
    MakeTree(root, {"a/"});
    Answer([&](QDialog*) {
        // The key itself closes the dialog, and the answer merely passes on the result already
        // set. Unlike a click on OK, this way adds no history entry.
        QTest::keyClick(PathBox()->lineEdit(), Qt::Key_Return);
        return dlg.result();
    });
    QString dir = Path("a");
    EXPECT_TRUE(dlg.Execute(QStringLiteral("T"), false, true, {}, dir));
    EXPECT_EQ(dir, Path("a/"));
    EXPECT_EQ(PathBox()->count(), 0);
}

TEST_F(DirDialog, UpHomeAndPlacesMoveTheSelection) {
    MakeTree(root, {"a/b/c/", "home/"});
    While(
        Path("a/b/c"),
        [&] {
            Click("spbUp");
            EXPECT_EQ(Shown(), Path("a/b"));
            Click("spbUp");
            EXPECT_EQ(Shown(), Path("a"));
            // Home is no ancestor of the folder shown, so this is a jump within the same tree. The
            // two place buttons below also exchange the tree's root, and the selection moves to
            // the new root's folder.
            Click("spbHome");
            EXPECT_EQ(Shown(), Path("home"));
            EXPECT_TRUE(dlg.findChild<QToolButton*>(QStringLiteral("spbHome"))->isVisible());
            Click("spbMyFiles");
            EXPECT_EQ(dlg.Tree()->Root(), QStringLiteral("rfPersonal"));
            EXPECT_EQ(Shown(), docs);
            Click("spbComputer");
            EXPECT_EQ(dlg.Tree()->Root(), QStringLiteral("rfMyComputer"));
            EXPECT_EQ(Shown(), QStringLiteral("/"));
        },
        Path("home"));
}

TEST_F(DirDialog, MissingHomeFolderIsReportedAndDroppedFromTheHistory) {
    MakeTree(root, {"a/"});
    const QString home = Path("gone");
    While(
        Path("a"),
        [&] {
            // Put into the history first, so that the check below can see the entry disappear.
            TShellDialogBase::AddToHistory(PathBox(), home);
            // The message box opens inside the click on Home and blocks it, so its answer has to
            // be waiting already.
            ModalSeam::PushClick(QStringLiteral("btnOK"));
            Click("spbHome");
            EXPECT_EQ(Shown(), Path("a"));
            EXPECT_EQ(PathBox()->findText(home), -1);
        },
        home);
    // Two dialogs were opened: the chooser is entry 0, the message entry 1.
    ASSERT_EQ(ModalSeam::Log().size(), 2);
    EXPECT_TRUE(ModalSeam::Log()[1].contains(QStringLiteral("Verzeichnis nicht gefunden:\r\n") +
                                             home + QLatin1Char('!')));
}

TEST_F(DirDialog, NewFolderIsCreatedWithItsParentsAndSelected) {
    MakeTree(root, {"a/", "file"});
    auto answerName = [](const QString& name) {
        Answer([name](QDialog* d) {
            // If some other dialog turns up, it is rejected and not filled in, and the checks
            // after the click then fail.
            auto* ask = DialogAs<QInputDialog>(d);
            if (!ask) return int(QDialog::Rejected);
            EXPECT_EQ(testutil::Shown(ask->labelText()), QStringLiteral("Neues Unterverzeichnis:"));
            ask->setTextValue(name);
            return int(QDialog::Accepted);
        });
    };
    While(Path("a"), [&] {
        // Neither x nor y exists yet, so both levels have to be created and the deepest one
        // selected.
        answerName(QStringLiteral("x/y"));
        Click("spbNew");
        EXPECT_TRUE(QFileInfo(Path("a/x/y")).isDir());
        EXPECT_EQ(Shown(), Path("a/x/y"));
        // A file standing in the way: the folder cannot be made.
        dlg.Tree()->SetPath(root);
        // Two answers are queued in the order their dialogs open: the name for the input box, then
        // OK for the error message. After the failure the selection stays where it was.
        answerName(QStringLiteral("file/sub"));
        ModalSeam::PushClick(QStringLiteral("btnOK"));
        Click("spbNew");
        EXPECT_EQ(Shown(), root);
    });
    EXPECT_TRUE(
        ModalSeam::Log().last().contains(QStringLiteral("Das Verzeichnis:\r\n") + Path("file/sub") +
                                         QStringLiteral("\r\nkonnte nicht erstellt werden!")));
}

TEST_F(DirDialog, EnterAndSpacePressTheFocusedButtonEnterOkElsewhere) {
    MakeTree(root, {"a/b/"});
    const keytest::TKeyCase cases[] = {
        {"", Qt::Key_Return, QDialog::Accepted},
        {"btbCancel", Qt::Key_Return, QDialog::Rejected},
        {"btbCancel", Qt::Key_Enter, QDialog::Rejected},
        {"btbCancel", Qt::Key_Space, QDialog::Rejected},
        {"btbOK", Qt::Key_Return, QDialog::Accepted},
        {"btbOK", Qt::Key_Space, QDialog::Accepted},
        {"cbxSelectedDir", Qt::Key_Return, QDialog::Accepted},
        // A folder button takes Enter as a click; the chooser stays open.
        {"spbUp", Qt::Key_Return, -98},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(keytest::Name(c));
        QString shownAfter;
        Answer([&](QDialog* d) {
            // PressOn gives back the dialog's result, or -98 where the key did not close it.
            // Execute then returns false and the folder stays a/b, just as after cancel.
            const int r = keytest::PressOn(d, QString::fromLatin1(c.button), c.key);
            // Read while the chooser is still open, to see the effect of the folder button: from
            // a/b up to a.
            shownAfter = Shown();
            return r;
        });
        QString dir = Path("a/b");
        EXPECT_EQ(dlg.Execute(QStringLiteral("T"), false, true, {}, dir),
                  c.result == QDialog::Accepted);
        EXPECT_EQ(dir, c.result == QDialog::Accepted ? Path("a/b/") : Path("a/b"));
        if (c.result == -98) {
            EXPECT_EQ(shownAfter, Path("a"));
        }
    }
}

TEST_F(DirDialog, FileListHasItsColumnWidthsAndNeverShowsFolders) {
    MakeTree(root, {"a/b/in-b.txt", "a/in-a.txt"});
    While(Path("a/b"), [&] {
        auto* files = dlg.findChild<QCheckBox*>(QStringLiteral("cbxFiles"));
        // Clicking a box that is already ticked would hide the list, so its state is checked
        // first.
        if (!files->isChecked()) files->click();
        auto* list = dlg.findChild<TShellListView*>(QStringLiteral("ShellListView"));
        auto names = [&] {
            QStringList n;
            for (int r = 0; r < list->Count(); ++r) n << list->NameAt(r);
            return n;
        };
        // The list is filled in the background, so its content has to be awaited and cannot be
        // compared at once.
        EXPECT_TRUE(WaitFor([&] { return names() == QStringList{QStringLiteral("in-b.txt")}; }));
        // Column widths are given in letters X at 96 dpi. With an X of 8 pixels the first column
        // is 20 * 8 = 160 pixels wide, and at 144 dpi the scale of 1.5 makes it 240.
        const int x = list->fontMetrics().horizontalAdvance(QLatin1Char('X'));
        const qreal scale = list->logicalDpiX() / 96.0;
        const int letters[] = {20, 10, 15, 15};
        for (int c = 0; c < 4; ++c)
            EXPECT_EQ(list->columnWidth(c), qRound(letters[c] * x * scale)) << c;
        // Up a level: the folder left behind is no file.
        Click("spbUp");
        EXPECT_EQ(Shown(), Path("a"));
        EXPECT_TRUE(WaitFor([&] { return names() == QStringList{QStringLiteral("in-a.txt")}; }))
            << names().join(QLatin1Char(',')).toStdString();
        QTest::qWait(100); // late arrivals of the background reader
        EXPECT_EQ(names(), QStringList{QStringLiteral("in-a.txt")});
        // Changing the folder must not reset the columns to other widths.
        EXPECT_EQ(list->columnWidth(0), qRound(20 * x * scale));
    });
}

TEST_F(DirDialog, PlacesThatHoldTheUsersLifeAreNeverDeleted) {
    const QString home = HomeFolder();
    MakeTree(home, {"Documents/Strovia/EM01-202401.dat", "Desktop/"});
    MakeTree(root, {"daten/EM01-202401.dat"});
    // The program names further folders to keep through a callback. Here it is the data folder,
    // which no general rule about home or system folders would cover.
    dlg.SetKeptFolders([this] { return QStringList{Path("daten")}; });
    const QString refused[] = {QStringLiteral("/"),
                               home,
                               QFileInfo(home).absolutePath(),
                               home + QStringLiteral("/Documents"),
                               home + QStringLiteral("/Desktop"),
                               Path("daten")};
    While(root, [&] {
        for (const QString& p : refused) {
            SCOPED_TRACE(p.toStdString());
            ASSERT_TRUE(dlg.Tree()->SetPath(p));
            // Refused before any question, so no answer can let it go.
            ModalSeam::Push([](QDialog* d) {
                // btnCancel is tried first, so that if the delete choice opened after all, the
                // test itself would delete nothing. The refusal message is closed with btnOK.
                ModalSeam::Click(d, QStringLiteral("btnCancel"));
                return ModalSeam::Click(d, QStringLiteral("btnOK"));
            });
            Trigger("itmDelete");
            // An answer left over means that no box opened. The test stops here, because that
            // answer would otherwise serve the next folder's box.
            ASSERT_EQ(ModalSeam::Pending(), 0);
            EXPECT_TRUE(ModalSeam::Log().last().endsWith(
                QStringLiteral("Das Verzeichnis:\r\n%1\r\ndarf nicht gelöscht werden!").arg(p)));
            EXPECT_TRUE(QFileInfo(p).isDir());
        }
    });
    EXPECT_TRUE(QFileInfo::exists(home + QStringLiteral("/Documents/Strovia/EM01-202401.dat")));
    EXPECT_TRUE(QFileInfo::exists(Path("daten/EM01-202401.dat")));
}

TEST_F(DirDialog, WithoutADesktopFolderTheDesktopButtonShowsNothing) {
    // The result is not checked, as it makes no difference whether the folder was there before.
    QDir(HomeFolder() + QStringLiteral("/Desktop")).removeRecursively();
    MakeTree(root, {"a/"});
    While(Path("a"), [&] {
        EXPECT_FALSE(dlg.findChild<QToolButton*>(QStringLiteral("spbDesktop"))->isEnabled());
        // The root is set directly because the disabled button takes no click. With no path
        // selected, OK is disabled too, so the chooser cannot return an empty folder.
        dlg.Tree()->SetRoot(QStringLiteral("rfDesktop"));
        EXPECT_TRUE(dlg.Tree()->Path().isEmpty());
        EXPECT_FALSE(dlg.findChild<QPushButton*>(QStringLiteral("btbOK"))->isEnabled());
    });
}

TEST_F(DirDialog, DeleteFinallyRemovesTheTreeAndReportsWhatWentWith) {
    // The report counts the chosen folder itself: t, s1 and s2 are the 3 folders, f1 to f5 the 5
    // files.
    MakeTree(root, {"t/f1", "t/f2", "t/s1/f3", "t/s1/f4", "t/s2/f5", "keep/"});
    While(Path("t/s1"), [&] {
        dlg.Tree()->SetPath(Path("t"));
        // The choice box opens first and the report second, so the answers are queued in that
        // order.
        AnswerDelete(0);
        ModalSeam::PushClick(QStringLiteral("btnOK"));
        Trigger("itmDelete");
        // The deleted folder can no longer be selected, so the selection moves to its parent.
        EXPECT_EQ(Shown(), root);
    });
    EXPECT_FALSE(QFileInfo::exists(Path("t")));
    EXPECT_TRUE(QFileInfo(Path("keep")).isDir());
    // Entry 0 is the chooser, 1 the question and 2 the report.
    ASSERT_EQ(ModalSeam::Log().size(), 3);
    EXPECT_TRUE(ModalSeam::Log()[1].contains(QStringLiteral("Lösche \"%1\"").arg(Path("t"))));
    EXPECT_TRUE(
        ModalSeam::Log()[2].contains(QStringLiteral("3 Verzeichnisse mit 5 Dateien gelöscht")));
}

TEST_F(DirDialog, CancelledDeleteLeavesEverything) {
    MakeTree(root, {"t/f1"});
    While(Path("t"), [&] {
        // One answer is enough, because a cancelled delete shows no report. A further box would
        // find the queue empty.
        AnswerDelete(-1);
        Trigger("itmDelete");
        EXPECT_EQ(Shown(), Path("t"));
    });
    EXPECT_TRUE(QFileInfo::exists(Path("t/f1")));
}

TEST_F(DirDialog, DeleteNeverFollowsALinkOutOfTheTree) {
    // Both ways of deleting are tried, 0 for good and 1 into the trash, each on a newly built
    // tree.
    for (int way : {0, 1}) {
        SCOPED_TRACE(way);
        QDir(Path("t")).removeRecursively();
        MakeTree(root, {"outside/precious", "t/f1", "t/sub/f2"});
        // The link sits one level down, so the delete meets it while working through the
        // subfolders. The link has to go with t, while its target outside keeps its content.
        ASSERT_TRUE(QFile::link(Path("outside"), Path("t/sub/link")));
        While(Path("t"), [&] {
            AnswerDelete(way);
            ModalSeam::PushClick(QStringLiteral("btnOK"));
            Trigger("itmDelete");
        });
        EXPECT_FALSE(QFileInfo::exists(Path("t")));
        EXPECT_TRUE(QFileInfo::exists(Path("outside/precious")));
    }
}

TEST_F(DirDialog, DeleteIntoTheTrashMovesTheFolderThere) {
    // A fresh home has no ~/.local/share: the folder must still land in the trash.
    const QString share = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    QDir(share).removeRecursively();
    MakeTree(root, {"t/f1", "t/s/f2"});
    While(Path("t"), [&] {
        AnswerDelete(1);
        ModalSeam::PushClick(QStringLiteral("btnOK"));
        Trigger("itmDelete");
    });
    EXPECT_FALSE(QFileInfo::exists(Path("t")));
    // The trash keeps the moved folder under files with its inner structure, so f2 is still found
    // below t/s.
    EXPECT_TRUE(QFileInfo::exists(share + QStringLiteral("/Trash/files/t/s/f2")));
    // Nothing of it in the current folder, where the trash goes when it finds no data folder.
    for (const char* stray : {"/t", "/files/t", "/info/t.trashinfo"})
        EXPECT_FALSE(QFileInfo::exists(QDir::currentPath() + QLatin1String(stray))) << stray;
    EXPECT_TRUE(ModalSeam::Log().last().contains(
        QStringLiteral("%1 wurde in den Papierkorb verschoben!").arg(Path("t"))));
}

TEST_F(DirDialog, F5ReadsTheTreeAfreshAndKeepsTheSelection) {
    MakeTree(root, {"a/b/", "c/"});
    While(Path("a/b"), [&] {
        // Pressed twice, so that the second reading starts from a tree that has itself been
        // reread.
        QTest::keyClick(dlg.Tree(), Qt::Key_F5);
        QTest::keyClick(dlg.Tree(), Qt::Key_F5);
        EXPECT_EQ(dlg.Tree()->Path(), Path("a/b"));
        EXPECT_EQ(Shown(), Path("a/b"));
        // Exactly one signal per change is expected. A connection doubled by rereading the tree
        // would show up here as a second one.
        QSignalSpy changes(dlg.Tree(), &TShellTreeView::PathChanged);
        dlg.Tree()->SetPath(Path("c"));
        EXPECT_EQ(changes.size(), 1);
        EXPECT_EQ(Shown(), Path("c"));
    });
}

TEST_F(DirDialog, ALinkedFolderStandsForItsTarget) {
    MakeTree(root, {"target/", "a/"});
    ASSERT_TRUE(QFile::link(Path("target"), Path("a/link")));
    While(Path("a"), [&] {
        // The tree resolves the link, so the path shown is the target's and not the one that was
        // set.
        dlg.Tree()->SetPath(Path("a/link"));
        EXPECT_EQ(Shown(), Path("target"));
    });
}

TEST_F(DirDialog, TheNetworkOverviewIsNoFolderToChoose) {
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    // The variable holds for the whole process, so the old value is put back at the end, or the
    // variable removed if there was none. The chooser looks for mounted network shares in the gvfs
    // folder below it.
    qputenv("XDG_RUNTIME_DIR", root.toUtf8());
    MakeTree(root, {"gvfs/smb-share:server=nas,share=daten/", "a/"});
    auto* ok = dlg.findChild<QPushButton*>(QStringLiteral("btbOK"));
    While(Path("a"), [&] {
        EXPECT_TRUE(ok->isEnabled());
        Click("spbNetwork");
        EXPECT_EQ(dlg.Tree()->Root(), QStringLiteral("rfNetwork"));
        EXPECT_EQ(dlg.Tree()->Path(), Path("gvfs"));
        // The overview lists the shares and is itself no place for data, so OK stays disabled
        // until a share below it is selected.
        EXPECT_FALSE(ok->isEnabled());
        dlg.Tree()->SetPath(Path("gvfs/smb-share:server=nas,share=daten"));
        EXPECT_TRUE(ok->isEnabled());
    });
    if (runtime.isEmpty())
        qunsetenv("XDG_RUNTIME_DIR");
    else
        qputenv("XDG_RUNTIME_DIR", runtime);
}

TEST_F(DirDialog, FileViewShowsTheFilesOfTheSelectedFolder) {
    MakeTree(root, {"a/one.txt", "a/.hidden", "a/sub/"});
    While(Path("a"), [&] {
        auto* files = dlg.findChild<QCheckBox*>(QStringLiteral("cbxFiles"));
        auto* right = dlg.findChild<QWidget*>(QStringLiteral("PanelRight"));
        EXPECT_TRUE(files->isVisible());
        EXPECT_FALSE(right->isVisible());
        files->click();
        EXPECT_TRUE(right->isVisible());
        // Taken as a plain item view, so the rows are read from the model below the root index,
        // just as the view shows them.
        auto* list = dlg.findChild<QAbstractItemView*>(QStringLiteral("ShellListView"));
        QStringList names;
        EXPECT_TRUE(WaitFor([&] {
            // The condition is polled repeatedly, and without clearing, the names of several
            // rounds would add up.
            names.clear();
            for (int r = 0; r < list->model()->rowCount(list->rootIndex()); ++r)
                names << list->model()->index(r, 0, list->rootIndex()).data().toString();
            return !names.isEmpty();
        }));
        // Files only, and no hidden ones unless asked for.
        EXPECT_EQ(names, QStringList{QStringLiteral("one.txt")});
        // The width with the file panel open, for checking that closing the panel makes the dialog
        // narrower again.
        const int wide = dlg.width();
        files->click();
        EXPECT_FALSE(right->isVisible());
        EXPECT_LT(dlg.width(), wide);
    });
}

} // namespace

// The folder chooser's file list shows the folder as it is when the chooser opens again, and
// follows it while open.
TEST_F(DirDialog, FileListShowsTheFolderAsItIsOnEveryOpening) {
    MakeTree(root, {"a/first.txt"});
    auto* list = dlg.findChild<TShellListView*>(QStringLiteral("ShellListView"));
    auto names = [&] {
        QStringList n;
        for (int r = 0; r < list->Count(); ++r) n << list->NameAt(r);
        // Sorted, so that the order in which the background reader delivers the files does not
        // matter.
        n.sort();
        return n;
    };
    const QStringList first{QStringLiteral("first.txt")};
    const QStringList both{QStringLiteral("first.txt"), QStringLiteral("second.txt")};
    const QStringList last{QStringLiteral("second.txt")};
    auto* files = dlg.findChild<QCheckBox*>(QStringLiteral("cbxFiles"));
    While(Path("a"), [&] {
        if (!files->isChecked()) files->click();
        EXPECT_TRUE(WaitFor([&] { return names() == first; }));
    });
    // Added while the chooser is closed, so a list kept from the first opening would lack this
    // file.
    MakeTree(root, {"a/second.txt"});
    // The file box is still ticked from the first opening, so the list shows without another
    // click.
    While(Path("a"), [&] {
        EXPECT_TRUE(WaitFor([&] { return names() == both; }))
            << names().join(QLatin1Char(',')).toStdString();
        // Removed while the chooser is open: the list has to notice this by itself, since nothing
        // here asks it to read again.
        ASSERT_TRUE(QFile::remove(Path("a/first.txt")));
        EXPECT_TRUE(WaitFor([&] { return names() == last; }))
            << names().join(QLatin1Char(',')).toStdString();
    });
}
