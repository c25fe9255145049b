#include "controls/ShellFileDlg.h"
#include "controls/ShellCombo.h"
#include "controls/ShellList.h"
#include "tests/shell/ShellFixture.h"

#include <QAction>
#include <QComboBox>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QToolButton>

using namespace shelltest;

namespace {

const QString ImportFilter =
    QStringLiteral("EM1000-Daten|*.slk|CSV-Dateien|*.csv|Text-Dateien|*.txt|alle|*.*");

class FileDialog : public Fixture {
protected:
    QComboBox* NameBox() { return dlg.findChild<QComboBox*>(QStringLiteral("cbSelectedFile")); }
    QComboBox* TypeBox() { return dlg.findChild<QComboBox*>(QStringLiteral("cbFilter")); }
    QToolButton* Button(const char* name) {
        return dlg.findChild<QToolButton*>(QString::fromLatin1(name));
    }
    // The names listed once the folder has been read.
    QStringList Listed() {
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
    void While(const QString& dir, const std::function<void()>& inside, const QString& file = {}) {
        Answer([&](QDialog*) {
            inside();
            return int(QDialog::Rejected);
        });
        QString f = file;
        EXPECT_FALSE(dlg.Execute(QStringLiteral("Test"), ImportFilter, dir, {}, 0, f));
        EXPECT_EQ(f, file) << "cancel changes nothing";
    }

    TShellFileDialog dlg;
};

TEST_F(FileDialog, TypeFilterListsMatchingFilesAndEveryFolder) {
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
            dlg.cbFilterChange();
            EXPECT_TRUE(WaitFor([&] { return Listed() == c.names; }))
                << Listed().join(',').toStdString();
        }
    });
}

TEST_F(FileDialog, ProposedFileIsSelectedAndOkReturnsTheNameBox) {
    MakeTree(root, {"one.slk", "two.slk"});
    Answer([&](QDialog* d) {
        EXPECT_EQ(NameBox()->currentText(), Path("TWO.slk"));
        EXPECT_TRUE(WaitFor([&] { return dlg.List()->ItemIndex() >= 0; }));
        EXPECT_EQ(dlg.List()->NameAt(dlg.List()->ItemIndex()), QStringLiteral("two.slk"));
        // A single click on a file puts its full path into the name box.
        const int row = dlg.List()->NameAt(0) == QStringLiteral("one.slk") ? 0 : 1;
        const QModelIndex one = dlg.List()->FileModel()->index(row, 0, dlg.List()->rootIndex());
        dlg.ShellListViewClick(one);
        EXPECT_EQ(NameBox()->currentText(), Path("one.slk"));
        return ModalSeam::Click(d, QStringLiteral("btbOK"));
    });
    QString file = Path("TWO.slk");
    ASSERT_TRUE(dlg.Execute(QStringLiteral("Import"), ImportFilter, root, {}, 0, file));
    EXPECT_EQ(file, Path("one.slk"));
    EXPECT_EQ(NameBox()->findText(Path("one.slk")), 0) << "OK remembers the name";
}

TEST_F(FileDialog, DoubleClickOpensFoldersAndTakesFiles) {
    MakeTree(root, {"sub/x.csv"});
    Answer([&](QDialog* d) {
        TypeBox()->setCurrentIndex(1);
        dlg.cbFilterChange();
        EXPECT_TRUE(WaitFor([&] { return dlg.List()->Count() == 1; }));
        dlg.ShellListViewDblClick(dlg.List()->FileModel()->index(Path("sub")));
        EXPECT_EQ(dlg.Combo()->Path(), Path("sub"));
        EXPECT_EQ(dlg.Combo()->Root(), QStringLiteral("rfMyComputer"));
        EXPECT_TRUE(WaitFor([&] { return dlg.List()->Count() == 1; }));
        dlg.ShellListViewDblClick(dlg.List()->FileModel()->index(Path("sub/x.csv")));
        return d->result();
    });
    QString file;
    ASSERT_TRUE(dlg.Execute(QStringLiteral("Import"), ImportFilter, root, {}, 0, file));
    EXPECT_EQ(file, Path("sub/x.csv"));
}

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
        EXPECT_EQ(combo->LevelOfIndex(current), QString(Path("a")).count(QLatin1Char('/')));
        EXPECT_EQ(combo->PathOfIndex(current - 1), root);
        combo->setCurrentIndex(current - 1);
        EXPECT_EQ(dlg.List()->Folder(), root);
        EXPECT_EQ(dlg.LastPaths(), QStringList{Path("a")});
        EXPECT_TRUE(Button("spbLast")->isEnabled());
    });
}

TEST_F(FileDialog, UpGoesOneLevelAndHomeToTheDefaultFolder) {
    MakeTree(root, {"a/b/"});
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

TEST_F(FileDialog, DeletingAFolderWithFilesAsksFirst) {
    MakeTree(root, {"full/sub/a.txt", "empty/"});
    While(Path("full"), [&] {
        QAction* del = dlg.findChild<QAction*>(QStringLiteral("itmDelete"));
        ModalSeam::PushClick(QStringLiteral("btnNo"));
        del->trigger();
        EXPECT_TRUE(QFileInfo::exists(Path("full/sub/a.txt")));
        EXPECT_EQ(dlg.Combo()->Path(), Path("full"));
        ModalSeam::PushClick(QStringLiteral("btnYes"));
        del->trigger();
        EXPECT_FALSE(QFileInfo::exists(Path("full")));
        EXPECT_EQ(dlg.Combo()->Path(), root);
        // An empty folder goes without a question.
        dlg.Combo()->SetPath(Path("empty"));
        del->trigger();
        EXPECT_FALSE(QFileInfo::exists(Path("empty")));
    });
    ASSERT_EQ(ModalSeam::Log().size(), 3);
    EXPECT_TRUE(ModalSeam::Log()[1].contains(
        QStringLiteral("Das Verzeichnis ist nicht leer, trotzdem löschen?")));
}

} // namespace
