// The file chooser: type filter, proposed file, folders, back, up and home.
#include "controls/ShellFileDlg.h"
#include "controls/ShellCombo.h"
#include "controls/ShellList.h"
#include "controls/ShellModel.h"
#include "platform/FormatSettings.h"
#include "platform/SpecialFolders.h"
#include "tests/shell/ShellFixture.h"
#include "tests/support/KeyTest.h"

#include <QAction>
#include <QComboBox>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QToolButton>

using namespace shelltest;

namespace {

const QString ImportFilter =
    QStringLiteral("EM1000-Daten|*.slk|CSV-Dateien|*.csv|Text-Dateien|*.txt|alle|*.*");

// Drives a real chooser through its modal Execute. A test first queues a handler with Answer, then
// calls Execute, which blocks; the handler runs while the chooser is open, works on its controls
// and returns the dialog result. Boxes that open on top of the chooser take their answers from
// ModalSeam in the same way. The chooser itself is the first entry in ModalSeam::Log(), so boxes
// raised inside it start at index 1.
class FileDialog : public Fixture {
protected:
    // The controls are found by object name on each call. A child renamed in the chooser makes
    // findChild return null, and the tests use the result without checking it.
    QComboBox* NameBox() { return dlg.findChild<QComboBox*>(QStringLiteral("cbSelectedFile")); }
    QComboBox* TypeBox() { return dlg.findChild<QComboBox*>(QStringLiteral("cbFilter")); }
    QToolButton* Button(const char* name) {
        return dlg.findChild<QToolButton*>(QString::fromLatin1(name));
    }
    // The names listed once the folder has been read.
    QStringList Listed() {
        // Polls until at least one name is there, then sorts, so callers compare without regard to
        // the list's own order. The sort goes by character code: README comes before a.slk. The
        // outcome of the wait is ignored, so a folder that stays empty costs the full timeout and
        // gives an empty list.
        TShellListView* list = dlg.List();
        QStringList names;
        WaitFor([&] {
            if (!list->FileModel()) return false;
            names.clear();
            for (int r = 0; r < list->Count(); ++r) names << list->NameAt(r);
            return !names.isEmpty();
        });
        names.sort();
        return names;
    }
    // Waits until the list shows these names in this order (it is read and sorted late).
    bool WaitShown(const QStringList& names) {
        // The names are read afresh on each poll, because rows may still be arriving or moving.
        // Unlike Listed(), this checks the order on screen as well.
        return WaitFor([&] {
            QStringList shown;
            for (int r = 0; r < dlg.List()->Count(); ++r) shown << dlg.List()->NameAt(r);
            return shown == names;
        });
    }
    // Opens the chooser on dir, runs inside while it is open and then cancels. Because inside
    // returns nothing, it may use ASSERT_*, which needs a void function; a failed ASSERT there
    // leaves inside but not the test, so the chooser is still closed and the lines after While
    // still run.
    void While(const QString& dir, const std::function<void()>& inside, const QString& file = {}) {
        Answer([&](QDialog*) {
            inside();
            return int(QDialog::Rejected);
        });
        // Execute takes the name by reference. The copy keeps the proposed name for comparison, so
        // a cancel that writes to it is noticed.
        QString f = file;
        EXPECT_FALSE(dlg.Execute(QStringLiteral("Test"), ImportFilter, dir, {}, 0, f));
        EXPECT_EQ(f, file) << "cancel changes nothing";
    }

    // GoogleTest builds a new fixture for each test, so folder history and remembered names start
    // fresh there. Within one test the same chooser is opened repeatedly and keeps its state
    // between openings.
    TShellFileDialog dlg;
};

TEST_F(FileDialog, TypeFilterListsMatchingFilesAndEveryFolder) {
    // sub.slk is a folder whose name looks like a file of type 0. It has to stay listed under
    // *.csv too, which shows that patterns apply to files and not to folders. b.CSV checks that
    // the pattern ignores case.
    MakeTree(root, {"a.slk", "b.CSV", "c.csv", "README", "sub.slk/", "d.txt"});
    While(root, [&] {
        struct Case {
            int type;
            QStringList names;
        } cases[] = {
            {0, {QStringLiteral("a.slk"), QStringLiteral("sub.slk")}},
            {1, {QStringLiteral("b.CSV"), QStringLiteral("c.csv"), QStringLiteral("sub.slk")}},
            {3,
             {QStringLiteral("README"), QStringLiteral("a.slk"), QStringLiteral("b.CSV"),
              QStringLiteral("c.csv"), QStringLiteral("d.txt"), QStringLiteral("sub.slk")}},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.type);
            TypeBox()->setCurrentIndex(c.type);
            // The handler is called directly, so the result does not depend on which combo box
            // signal a change made by code sends out.
            dlg.cbFilterChange();
            // Listed() returns as soon as there is any name, which can still be the previous
            // type's listing. The outer wait repeats it until the new filter has taken effect.
            EXPECT_TRUE(WaitFor([&] { return Listed() == c.names; }))
                << Listed().join(QLatin1Char(',')).toStdString();
        }
    });
}

TEST_F(FileDialog, ProposedFileIsSelectedAndOkReturnsTheNameBox) {
    MakeTree(root, {"one.slk", "two.slk"});
    Answer([&](QDialog* d) {
        // The proposal differs in case from two.slk on disk. The name box keeps the proposed
        // spelling, while the list still finds and highlights the file.
        EXPECT_EQ(NameBox()->currentText(), Path("TWO.slk"));
        EXPECT_TRUE(WaitFor([&] { return dlg.List()->ItemIndex() >= 0; }));
        EXPECT_EQ(dlg.List()->NameAt(dlg.List()->ItemIndex()), QStringLiteral("two.slk"));
        // A single click on a file puts its full path into the name box.
        const int row = dlg.List()->NameAt(0) == QStringLiteral("one.slk") ? 0 : 1;
        // The row is looked up rather than assumed, and its index is built under the list's root
        // index, since the model's rows are relative to the folder shown.
        const QModelIndex one = dlg.List()->FileModel()->index(row, 0, dlg.List()->rootIndex());
        dlg.ShellListViewClick(one);
        EXPECT_EQ(NameBox()->currentText(), Path("one.slk"));
        return ModalSeam::Click(d, QStringLiteral("btbOK"));
    });
    QString file = Path("TWO.slk");
    ASSERT_TRUE(dlg.Execute(QStringLiteral("Import"), ImportFilter, root, {}, 0, file));
    EXPECT_EQ(file, Path("one.slk"));
    // The returned name is expected at index 0 of the name box's entries, that is, at the top of
    // its history.
    EXPECT_EQ(NameBox()->findText(Path("one.slk")), 0) << "OK remembers the name";
}

TEST_F(FileDialog, DoubleClickOpensFoldersAndTakesFiles) {
    MakeTree(root, {"sub/x.csv"});
    Answer([&](QDialog* d) {
        TypeBox()->setCurrentIndex(1);
        dlg.cbFilterChange();
        EXPECT_TRUE(WaitFor([&] { return dlg.List()->Count() == 1; }));
        // The index is asked for by path, so the test need not know the row. The CSV type is
        // active here, and the folder is still there to be opened.
        dlg.ShellListViewDblClick(dlg.List()->FileModel()->index(Path("sub")));
        EXPECT_EQ(dlg.Combo()->Path(), Path("sub"));
        EXPECT_EQ(dlg.Combo()->Root(), QStringLiteral("rfMyComputer"));
        EXPECT_TRUE(WaitFor([&] { return dlg.List()->Count() == 1; }));
        dlg.ShellListViewDblClick(dlg.List()->FileModel()->index(Path("sub/x.csv")));
        // Nothing is clicked after the file's double click: the chooser must have accepted by
        // itself, and its own result is passed on.
        return d->result();
    });
    QString file;
    ASSERT_TRUE(dlg.Execute(QStringLiteral("Import"), ImportFilter, root, {}, 0, file));
    EXPECT_EQ(file, Path("sub/x.csv"));
}

// The steps back, traced: opening at A leaves nothing to go back to. Going to B and C stores A,
// then B. The first click takes B and leaves A; the second takes A and leaves nothing, which
// disables the button.
TEST_F(FileDialog, BackStepsThroughTheFoldersShownBefore) {
    MakeTree(root, {"A/", "B/", "C/"});
    While(Path("A"), [&] {
        QToolButton* last = Button("spbLast");
        EXPECT_FALSE(last->isEnabled());
        dlg.Combo()->SetRootPath(QStringLiteral("rfMyComputer"), Path("B"));
        dlg.Combo()->SetRootPath(QStringLiteral("rfMyComputer"), Path("C"));
        EXPECT_TRUE(last->isEnabled());
        last->click();
        EXPECT_EQ(dlg.Combo()->Path(), Path("B"));
        EXPECT_TRUE(last->isEnabled());
        last->click();
        EXPECT_EQ(dlg.Combo()->Path(), Path("A"));
        EXPECT_FALSE(last->isEnabled());
        // A special place is a step of its own, remembered by its root name.
        // the back steps left the last folder at C.
        Button("spbComputer")->click();
        EXPECT_EQ(dlg.LastPath(), QStringLiteral("#rfMyComputer"));
        // The click stores C although A was on screen, because the back steps changed the folder
        // shown but not LastPath. For the same reason the next back step goes to C, and not to A.
        EXPECT_EQ(dlg.LastPaths(), QStringList{Path("C")});
        last->click();
        EXPECT_EQ(dlg.Combo()->Path(), Path("C"));
        // A root name goes back to that root's folder.
        dlg.Combo()->SetRootPath(QStringLiteral("rfMyComputer"), Path("B"));
        last->click();
        EXPECT_EQ(dlg.Combo()->Root(), QStringLiteral("rfMyComputer"));
        EXPECT_EQ(dlg.Combo()->Path(), QStringLiteral("/"));
    });
}

TEST_F(FileDialog, PickingAFolderInTheComboBoxListsIt) {
    MakeTree(root, {"a/in-a.csv", "b/"});
    While(Path("a"), [&] {
        TShellComboBox* combo = dlg.Combo();
        // The way down from "/" to the folder, each entry one level deeper.
        const int current = combo->currentIndex();
        EXPECT_EQ(combo->LevelOfIndex(0), 0);
        EXPECT_EQ(combo->PathOfIndex(0), QStringLiteral("/"));
        // The level equals the number of slashes in the path: a folder /x/y/a has three and sits
        // at level 3. The chain has no gaps, so the entry just before the current one is the
        // parent folder.
        EXPECT_EQ(combo->LevelOfIndex(current), QString(Path("a")).count(QLatin1Char('/')));
        EXPECT_EQ(combo->PathOfIndex(current - 1), root);
        // Changing the index is enough here: the list has to follow without a handler being called
        // by the test, and the folder left behind has to become a step for the back button.
        combo->setCurrentIndex(current - 1);
        EXPECT_EQ(dlg.List()->Folder(), root);
        EXPECT_EQ(dlg.LastPaths(), QStringList{Path("a")});
        EXPECT_TRUE(Button("spbLast")->isEnabled());
    });
}

TEST_F(FileDialog, UpGoesOneLevelAndHomeToTheDefaultFolder) {
    MakeTree(root, {"a/b/"});
    // Answer is used directly because While passes no default folder, and the home button needs
    // one. Up goes from a/b to a, and home returns to a/b.
    Answer([&](QDialog*) {
        Button("spbUp")->click();
        EXPECT_EQ(dlg.Combo()->Path(), Path("a"));
        Button("spbHome")->click();
        EXPECT_EQ(dlg.Combo()->Path(), Path("a/b"));
        return int(QDialog::Rejected);
    });
    QString file;
    EXPECT_FALSE(dlg.Execute(QStringLiteral("T"), ImportFilter, Path("a/b"), Path("a/b"), 0, file));
}

TEST_F(FileDialog, DeletingAFolderAlwaysAsksNamingItAndNoIsTheDefault) {
    MakeTree(root, {"full/sub/a.txt", "empty/"});
    QString defaultButton;
    // Each question takes its own answer: none may be left over for a later, other folder.
    auto del = [&](const char* button) {
        Answer([&defaultButton, button](QDialog* d) {
            // Noted before the click, while the question still exists. Each later question
            // overwrites it, so the test reads it right after the first one.
            for (QPushButton* b : d->findChildren<QPushButton*>())
                if (b->isDefault()) defaultButton = b->objectName();
            if (!*button) return keytest::PressOn(d, QString(), Qt::Key_Return);
            return ModalSeam::Click(d, QString::fromLatin1(button));
        });
        dlg.findChild<QAction*>(QStringLiteral("itmDelete"))->trigger();
        return ModalSeam::Pending() == 0;
    };
    While(Path("full"), [&] {
        // ASSERT is used here because the steps build on each other: if a question did not appear
        // or the folder shown is not the expected one, the next deletion must not run.
        ASSERT_TRUE(del("btnNo"));
        EXPECT_EQ(defaultButton, QStringLiteral("btnNo"));
        EXPECT_TRUE(QFileInfo::exists(Path("full/sub/a.txt")));
        ASSERT_EQ(dlg.Combo()->Path(), Path("full"));
        ASSERT_TRUE(del("")); // Enter on the question keeps the folder
        ASSERT_TRUE(QFileInfo::exists(Path("full/sub/a.txt")));
        ASSERT_TRUE(del("btnYes"));
        EXPECT_FALSE(QFileInfo::exists(Path("full")));
        // With its folder gone, the chooser shows the parent. The next deletion would otherwise
        // work on a path that no longer exists.
        ASSERT_EQ(dlg.Combo()->Path(), root);
        // An empty folder is asked for as well.
        ASSERT_TRUE(dlg.Combo()->SetPath(Path("empty")));
        ASSERT_TRUE(del("btnNo"));
        EXPECT_TRUE(QFileInfo::exists(Path("empty")));
        ASSERT_TRUE(del("btnYes"));
        EXPECT_FALSE(QFileInfo::exists(Path("empty")));
    });
    // The chooser is entry 0, followed by three questions about the full folder (No, Enter, Yes)
    // and two about the empty one (No, Yes). The size is asserted first because the loops below
    // index up to 5.
    ASSERT_EQ(ModalSeam::Log().size(), 6);
    const QString full = QStringLiteral("Das Verzeichnis \"%1\" ist nicht leer, trotzdem löschen?")
                             .arg(Path("full"));
    for (int i : {1, 2, 3}) EXPECT_TRUE(ModalSeam::Log()[i].endsWith(full)) << i;
    const QString empty = QStringLiteral("Das Verzeichnis \"%1\" löschen?").arg(Path("empty"));
    for (int i : {4, 5}) EXPECT_TRUE(ModalSeam::Log()[i].endsWith(empty)) << i;
}

TEST_F(FileDialog, DeleteTakesTheHighlightedFolderElseTheOneShown) {
    MakeTree(root, {"Strovia/alt/x.dat", "Strovia/neu/y.dat", "Strovia/z.csv"});
    While(Path("Strovia"), [&] {
        QAction* del = dlg.findChild<QAction*>(QStringLiteral("itmDelete"));
        // With this type the .dat files stay hidden, but the folders holding them are listed.
        // Folders come before files, hence alt, neu, z.csv.
        TypeBox()->setCurrentIndex(1); // CSV-Dateien
        dlg.cbFilterChange();
        ASSERT_TRUE(
            WaitShown({QStringLiteral("alt"), QStringLiteral("neu"), QStringLiteral("z.csv")}));
        // Highlighted with the arrow keys: the question names that folder, the view stays.
        ASSERT_TRUE(keytest::TabTo(dlg.List()));
        QTest::keyClick(dlg.List(), Qt::Key_Down);
        // Down followed by Up ends on the first row whether Down highlighted the first row or the
        // second, so the test does not rely on where the list starts.
        QTest::keyClick(dlg.List(), Qt::Key_Up);
        ASSERT_EQ(dlg.List()->NameAt(dlg.List()->ItemIndex()), QStringLiteral("alt"));
        ModalSeam::PushClick(QStringLiteral("btnYes"));
        del->trigger();
        ASSERT_EQ(ModalSeam::Pending(), 0);
        EXPECT_FALSE(QFileInfo::exists(Path("Strovia/alt")));
        ASSERT_TRUE(QFileInfo::exists(Path("Strovia/neu/y.dat")));
        ASSERT_EQ(dlg.Combo()->Path(), Path("Strovia"));
        // A highlighted file is no folder: the folder shown is meant.
        ASSERT_TRUE(WaitShown({QStringLiteral("neu"), QStringLiteral("z.csv")}));
        ASSERT_TRUE(dlg.List()->SelectFileNamed(QStringLiteral("z.csv")));
        ModalSeam::PushClick(QStringLiteral("btnNo"));
        del->trigger();
        ASSERT_EQ(ModalSeam::Pending(), 0);
        EXPECT_TRUE(QFileInfo::exists(Path("Strovia/z.csv")));
    });
    ASSERT_EQ(ModalSeam::Log().size(), 3);
    EXPECT_TRUE(
        ModalSeam::Log()[1].contains(QLatin1Char('"') + Path("Strovia/alt") + QLatin1Char('"')));
    // The quotes around the path make the match exact. Without the closing one, a question about
    // Strovia/neu would pass as well.
    EXPECT_TRUE(
        ModalSeam::Log()[2].contains(QLatin1Char('"') + Path("Strovia") + QLatin1Char('"')));
}

TEST_F(FileDialog, PlacesThatHoldTheUsersLifeAreNeverDeleted) {
    const QString home = HomeFolder();
    MakeTree(home, {"Documents/Strovia/EM01-202401.dat", "Desktop/notiz.txt"});
    MakeTree(root, {"daten/EM01-202401.dat", "frei/"});
    // heim is a link to the home folder, so heim/Documents is the same place as home's Documents
    // under a different text. Comparing path strings alone would let it through.
    ASSERT_TRUE(QFile::link(home, Path("heim")));
    // Handed over as a function that returns the folders. It stands for what the program itself
    // wants kept, beside the system and user folders the chooser has to know without being told.
    dlg.SetKeptFolders([this] { return QStringList{Path("daten")}; });
    const QString refused[] = {
        QStringLiteral("/"),
        home,
        QFileInfo(home).absolutePath(), // a folder above home
        home + QStringLiteral("/Documents"),
        home + QStringLiteral("/Desktop"),
        Path("heim/Documents"), // the documents folder by another way
        Path("daten"),          // the program's data folder
    };
    While(root, [&] {
        QAction* del = dlg.findChild<QAction*>(QStringLiteral("itmDelete"));
        for (const QString& p : refused) {
            SCOPED_TRACE(p.toStdString());
            ASSERT_TRUE(dlg.Combo()->SetRootPath(QStringLiteral("rfMyComputer"), p));
            // A highlighted folder takes precedence over the folder shown. Clearing the current
            // entry makes the action aim at p itself.
            dlg.List()->setCurrentIndex(QModelIndex());
            // Refused before any question: the error box takes the answer (a question would
            // take it as "Nein").
            ModalSeam::Push([](QDialog* d) {
                ModalSeam::Click(d, QStringLiteral("btnNo"));
                return ModalSeam::Click(d, QStringLiteral("btnOK"));
            });
            del->trigger();
            ASSERT_EQ(ModalSeam::Pending(), 0);
            // The message names the folder as the chooser shows it: for the link this is the path
            // through heim, not the place it leads to.
            EXPECT_TRUE(ModalSeam::Log().last().endsWith(
                QStringLiteral("Das Verzeichnis:\r\n%1\r\ndarf nicht gelöscht werden!").arg(p)));
            EXPECT_TRUE(QFileInfo(p).isDir());
        }
    });
    EXPECT_TRUE(QFileInfo::exists(home + QStringLiteral("/Documents/Strovia/EM01-202401.dat")));
    EXPECT_TRUE(QFileInfo::exists(Path("daten/EM01-202401.dat")));
    // One entry for the chooser and one box per refused folder, 8 with the seven paths above. A
    // question asked before a refusal would raise the count.
    EXPECT_EQ(ModalSeam::Log().size(), 1 + int(std::size(refused)));
}

TEST_F(FileDialog, WithoutADesktopFolderTheDesktopButtonShowsNothing) {
    const QString desktop = HomeFolder() + QStringLiteral("/Desktop");
    QDir(desktop).removeRecursively();
    While(root, [&] {
        EXPECT_FALSE(Button("spbDesktop")->isEnabled());
        dlg.Combo()->SetRoot(QStringLiteral("rfDesktop"));
        // A missing desktop must give an empty path. Falling back to the home folder would make
        // the delete action below aim at home.
        EXPECT_NE(dlg.Combo()->Path(), HomeFolder());
        EXPECT_TRUE(dlg.Combo()->Path().isEmpty());
        // Nothing shown, nothing to delete.
        dlg.findChild<QAction*>(QStringLiteral("itmDelete"))->trigger();
    });
    EXPECT_TRUE(QFileInfo(HomeFolder()).isDir());
    QDir().mkpath(desktop);
    // The same chooser is opened a second time. The button has to be enabled again, so its state
    // must be worked out anew and not kept from the first opening.
    While(root, [&] {
        ASSERT_TRUE(Button("spbDesktop")->isEnabled());
        Button("spbDesktop")->click();
        EXPECT_EQ(dlg.Combo()->Path(), desktop);
    });
}

TEST_F(FileDialog, TypedNamesAreTakenInTheFolderShown) {
    const QString home = HomeFolder();
    MakeTree(root, {"Strovia/typed.csv", "Strovia/sub/b.csv", "up.csv", "other/c.csv"});
    MakeTree(home, {"h.csv"});
    struct Case {
        QString typed;
        QString file;   // returned, or "" when the chooser stays open
        QString folder; // folder shown afterwards
    } cases[] = {
        {QStringLiteral("typed.csv"), Path("Strovia/typed.csv"), {}},
        {QStringLiteral("sub/b.csv"), Path("Strovia/sub/b.csv"), {}},
        {QStringLiteral("../up.csv"), Path("up.csv"), {}},
        {QStringLiteral("fehlt.csv"), Path("Strovia/fehlt.csv"), {}},
        {Path("other/c.csv"), Path("other/c.csv"), {}},
        {QStringLiteral("~/h.csv"), home + QStringLiteral("/h.csv"), {}},
        {QStringLiteral("sub"), {}, Path("Strovia/sub")},
        {QStringLiteral("~"), {}, home},
        // The history holds other/c.csv by now: nothing completes the typed text to it.
        {Path("other") + QLatin1Char('/'), {}, Path("other")},
        {QString(), {}, Path("Strovia")},
        {QStringLiteral("  "), {}, Path("Strovia")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        QString folder, nameAfter;
        bool open = false;
        Answer([&](QDialog* d) {
            // Keyboard focus needs an active window. Without this wait the focus check and the
            // typed keys could come too early.
            d->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(d));
            // Typing goes into the name box at once.
            EXPECT_TRUE(NameBox()->lineEdit()->hasFocus());
            // The keys go to whatever widget has the focus, as they would for a user, and not
            // straight to the name box.
            QTest::keyClicks(d->focusWidget(), c.typed);
            QTest::keyClick(d->focusWidget(), Qt::Key_Return);
            // Read right after Enter: an accepted chooser has hidden itself, one that opened a
            // folder or ignored the input is still visible. Folder and name are saved here too,
            // before the chooser is closed.
            open = d->isVisible();
            folder = dlg.Combo()->Path();
            nameAfter = NameBox()->currentText();
            // A chooser that stayed open has to be cancelled, or Execute would not return. One
            // that has closed just passes on its result.
            return open ? ModalSeam::Click(d, QStringLiteral("btbCancel")) : d->result();
        });
        QString file;
        EXPECT_EQ(dlg.Execute(QStringLiteral("Import"), ImportFilter, Path("Strovia"), {}, 0, file),
                  !c.file.isEmpty());
        if (!c.file.isEmpty()) {
            EXPECT_EQ(file, c.file);
            EXPECT_FALSE(open);
        } else {
            EXPECT_TRUE(open);
            EXPECT_EQ(folder, c.folder);
            EXPECT_TRUE(nameAfter.trimmed().isEmpty()) << nameAfter.toStdString();
        }
    }
    // Nothing of this made the chooser complain.
    EXPECT_EQ(ModalSeam::Log().size(), int(std::size(cases)));
}

TEST_F(FileDialog, ArrowKeysFillTheNameBoxAndEnterOpensAFolder) {
    MakeTree(root, {"a.csv", "b.csv", "ordner/c.csv"});
    Answer([&](QDialog* d) {
        TShellListView* list = dlg.List();
        TypeBox()->setCurrentIndex(1); // CSV-Dateien
        dlg.cbFilterChange();
        EXPECT_TRUE(WaitShown(
            {QStringLiteral("ordner"), QStringLiteral("a.csv"), QStringLiteral("b.csv")}));
        EXPECT_TRUE(keytest::TabTo(list));
        // Reaching the list highlights nothing yet: the name box keeps what was proposed.
        EXPECT_EQ(NameBox()->currentText(), QStringLiteral("vorschlag.csv"));
        QStringList names;
        for (int i = 0; i < 3; ++i) {
            // Home goes to the first row and Down to the next two. Each step records the
            // highlighted name and the name box together, so a name box that lags one row behind
            // shows up in the comparison.
            QTest::keyClick(list, i == 0 ? Qt::Key_Home : Qt::Key_Down);
            names << list->NameAt(list->ItemIndex()) + QLatin1Char('=') + NameBox()->currentText();
        }
        // Folders come first; a highlighted folder leaves the name box as a click does.
        EXPECT_EQ(names, QStringList({QStringLiteral("ordner=vorschlag.csv"),
                                      QStringLiteral("a.csv=") + Path("a.csv"),
                                      QStringLiteral("b.csv=") + Path("b.csv")}));
        QTest::keyClick(list, Qt::Key_Up);
        EXPECT_EQ(NameBox()->currentText(), Path("a.csv"));
        // Back on the folder, the name box still holds the path of a.csv. Enter in the list must
        // act on the highlighted folder and not accept that file.
        QTest::keyClick(list, Qt::Key_Home);
        QTest::keyClick(list, Qt::Key_Return);
        EXPECT_TRUE(d->isVisible());
        EXPECT_EQ(dlg.Combo()->Path(), Path("ordner"));
        EXPECT_TRUE(WaitFor([&] { return list->Count() == 1; }));
        // Focus is put back explicitly, so the keys below do not depend on where opening the
        // folder left it.
        list->setFocus();
        QTest::keyClick(list, Qt::Key_Down);
        EXPECT_EQ(NameBox()->currentText(), Path("ordner/c.csv"));
        QTest::keyClick(list, Qt::Key_Return); // a file: the chooser takes it
        return d->result();
    });
    QString file = QStringLiteral("vorschlag.csv");
    ASSERT_TRUE(dlg.Execute(QStringLiteral("Import"), ImportFilter, root, {}, 0, file));
    EXPECT_EQ(file, Path("ordner/c.csv"));
}

TEST_F(FileDialog, EnterAndSpacePressTheFocusedButtonEnterOkFromTheNameBox) {
    MakeTree(root, {"a.csv"});
    // An empty button name leaves the focus where the chooser puts it on opening, the name box.
    // -98 is not a QDialog result; it marks the case where the chooser stays open, and Execute has
    // to treat it as not accepted.
    const keytest::TKeyCase cases[] = {
        {"", Qt::Key_Return, QDialog::Accepted},
        {"", Qt::Key_Enter, QDialog::Accepted},
        {"btbCancel", Qt::Key_Return, QDialog::Rejected},
        {"btbCancel", Qt::Key_Enter, QDialog::Rejected},
        {"btbCancel", Qt::Key_Space, QDialog::Rejected},
        {"btbOK", Qt::Key_Return, QDialog::Accepted},
        {"btbOK", Qt::Key_Space, QDialog::Accepted},
        // A folder button takes Enter as a click; the chooser stays open.
        {"spbUp", Qt::Key_Return, -98},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(keytest::Name(c));
        Answer([&](QDialog* d) {
            const int r = keytest::PressOn(d, QString::fromLatin1(c.button), c.key);
            if (r == -98) {
                EXPECT_EQ(dlg.Combo()->Path(), QFileInfo(root).absolutePath());
            }
            return r;
        });
        QString file = QStringLiteral("a.csv");
        EXPECT_EQ(dlg.Execute(QStringLiteral("Import"), ImportFilter, root, {}, 0, file),
                  c.result == QDialog::Accepted);
        // On OK the bare name comes back as a full path in the folder shown. Otherwise the
        // caller's text stays as it was.
        EXPECT_EQ(file, c.result == QDialog::Accepted ? Path("a.csv") : QStringLiteral("a.csv"));
    }
}

TEST_F(FileDialog, ColumnsHaveTheirWidthsInLetters) {
    MakeTree(root, {"EM09-202401.slk"});
    While(root, [&] {
        TShellListView* list = dlg.List();
        EXPECT_TRUE(WaitFor([&] { return list->Count() == 1; }));
        const int x = list->fontMetrics().horizontalAdvance(QLatin1Char('X'));
        const qreal scale = list->logicalDpiX() / 96.0;
        // Widths of columns 0 to 3, counted in the letter X and scaled by the screen's resolution.
        // If X is 8 pixels wide at 120 dpi, the scale is 1.25 and column 0 measures 30 * 8 * 1.25
        // = 300 pixels.
        const int letters[] = {30, 12, 15, 18};
        for (int c = 0; c < 4; ++c)
            EXPECT_EQ(list->columnWidth(c), qRound(letters[c] * x * scale)) << c;
        // The whole name of a month file is in view.
        const QString name = list->NameAt(0);
        EXPECT_LT(list->fontMetrics().horizontalAdvance(name) + 40, list->columnWidth(0));
        // A fresh listing keeps them.
        dlg.cbFilterChange();
        EXPECT_EQ(list->columnWidth(0), qRound(30 * x * scale));
    });
}

} // namespace

namespace {

// The size column of the file named name, as the list shows it ("" until it is listed).
QString SizeShown(TShellListView* list, const QString& name) {
    // Column 1 holds the size text. An empty result cannot equal an expected size, so callers can
    // poll this before the file is listed.
    for (int r = 0; r < list->Count(); ++r)
        if (list->NameAt(r) == name)
            return list->FileModel()->index(r, 1, list->rootIndex()).data().toString();
    return QString();
}

} // namespace

// A file that grew after the chooser last listed its folder shows its new size when the chooser
// opens again: the lists are read afresh on every opening.
TEST_F(FileDialog, TheListShowsTheFolderAsItIsWhenTheChooserOpens) {
    MakeTree(root, {"big.slk"});
    testutil::WriteFile(Path("big.slk"), QByteArray(2000, 'x'));
    While(root, [&] {
        EXPECT_TRUE(WaitFor([&] {
            return SizeShown(dlg.List(), QStringLiteral("big.slk")) == QStringLiteral("2 KB");
        }));
    });
    // Sizes are shown in units of 1024 bytes, rounded up: 2000 bytes gave "2 KB" above, and 100 *
    // 1024 gives exactly "100 KB".
    testutil::WriteFile(Path("big.slk"), QByteArray(100 * 1024, 'x'));
    While(root, [&] {
        EXPECT_TRUE(WaitFor([&] {
            return SizeShown(dlg.List(), QStringLiteral("big.slk")) == QStringLiteral("100 KB");
        })) << SizeShown(dlg.List(), QStringLiteral("big.slk")).toStdString();
    });
}

// Sizes group their thousands with the locale's separator.
TEST(ShellSizeText, GroupsThousandsInTheLocalesForm) {
    const struct {
        TFormatSettings fs;
        const char* text;
    } cases[] = {
        {GermanFormatSettings(), "71.290 KB"},
        {FormatSettingsFromLocale(QLocale::c()), "71,290 KB"},
        {FormatSettingsFromLocale(QLocale(QLocale::English, QLocale::UnitedStates)), "71,290 KB"}};
    // The settings are shared by the whole program. The checks use EXPECT so that a failure cannot
    // skip the line after the loop that sets the German form again for later tests.
    for (const auto& c : cases) {
        SetFormatSettings(c.fs);
        // 73,000,000 / 1024 is about 71,289.06, so the expected 71,290 shows that a started
        // kilobyte counts as a whole one.
        EXPECT_EQ(ShellSizeText(73'000'000), QString::fromLatin1(c.text));
        EXPECT_EQ(ShellSizeText(2000), QStringLiteral("2 KB"));
        // The product is 1,073,741,824, which still fits an int. It gives 1,048,576 KB, enough
        // digits to need two separators.
        EXPECT_EQ(ShellSizeText(1'048'576 * 1024),
                  QString::fromLatin1("1") + c.fs.ThousandSeparator + QStringLiteral("048") +
                      c.fs.ThousandSeparator + QStringLiteral("576 KB"));
    }
    SetFormatSettings(GermanFormatSettings());
}

namespace {

// A snapshot in list order, without waiting or sorting, meant to be called from inside a WaitFor.
QStringList NamesShown(TShellListView* list) {
    QStringList names;
    for (int r = 0; r < list->Count(); ++r) names << list->NameAt(r);
    return names;
}

} // namespace

// While the chooser is open the list follows its folder without "Aktualisieren": a file copied
// in, grown, deleted or renamed shows as it is, and the highlighted entry, the scroll position
// and what the user typed into the name box stay.
TEST_F(FileDialog, TheListFollowsTheFolderWhileItIsOpen) {
    testutil::TTexts files{QStringLiteral("grow.slk"), QStringLiteral("gone.slk"),
                           QStringLiteral("old.slk")};
    for (int i = 0; i < 60; ++i)
        files.push_back(QStringLiteral("m%1.slk").arg(i, 2, 10, QLatin1Char('0')));
    MakeTree(root, files);
    While(root, [&] {
        TShellListView* list = dlg.List();
        ASSERT_TRUE(WaitFor([&] { return NamesShown(list).size() == qsizetype(files.size()); }));
        // Selection, scroll position and typed text are set in this order because selecting an
        // entry can scroll the list and fill the name box. Set last, the typed text also reveals a
        // refresh that selects m30.slk again as a click would.
        ASSERT_TRUE(list->SelectFileNamed(QStringLiteral("m30.slk")));
        list->verticalScrollBar()->setValue(20);
        ASSERT_EQ(list->verticalScrollBar()->value(), 20) << "the list is long enough to scroll";
        NameBox()->setEditText(QStringLiteral("getippt"));

        const struct {
            const char* change;
            std::function<bool()> act;
            std::function<bool()> shown;
        } cases[] = {
            {"copied in",
             [&] { return testutil::WriteFile(Path("new.slk"), QByteArray(5000, 'x')), true; },
             [&] { return SizeShown(list, QStringLiteral("new.slk")) == QStringLiteral("5 KB"); }},
            {"grown",
             [&] {
                 // The file is closed when f goes out of scope, so the appended data is on its way
                 // to disk before the wait begins.
                 QFile f(Path("grow.slk"));
                 return f.open(QIODevice::Append) && f.write(QByteArray(200 * 1024, 'x')) > 0;
             },
             [&] {
                 return SizeShown(list, QStringLiteral("grow.slk")) == QStringLiteral("201 KB");
             }},
            {"deleted", [&] { return QFile::remove(Path("gone.slk")); },
             [&] { return !NamesShown(list).contains(QStringLiteral("gone.slk")); }},
            {"renamed", [&] { return QFile::rename(Path("old.slk"), Path("neu.slk")); },
             [&] {
                 const QStringList n = NamesShown(list);
                 return n.contains(QStringLiteral("neu.slk")) &&
                        !n.contains(QStringLiteral("old.slk"));
             }},
        };
        // The changes add up in one open chooser, and the user's state is checked after each one,
        // so SCOPED_TRACE names the change that disturbed it.
        for (const auto& c : cases) {
            SCOPED_TRACE(c.change);
            ASSERT_TRUE(c.act());
            EXPECT_TRUE(WaitFor(c.shown)) << NamesShown(list).join(QLatin1Char(' ')).toStdString();
            ASSERT_GE(list->ItemIndex(), 0);
            // Deleting gone.slk moves m30.slk up a row, from 32 to 31 in name order. The highlight
            // has to follow the file and not stay at the row number.
            EXPECT_EQ(list->NameAt(list->ItemIndex()), QStringLiteral("m30.slk"));
            EXPECT_TRUE(list->selectionModel()->isSelected(list->currentIndex()));
            EXPECT_EQ(list->verticalScrollBar()->value(), 20);
            EXPECT_EQ(NameBox()->currentText(), QStringLiteral("getippt"));
        }
    });
}
