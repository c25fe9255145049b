// Commands of the folder chooser: home, up, new folder, delete, refresh.
#include "ShellDirDlg.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>

#include "controls/MsgBoxes.h"
#include "controls/SelectDlg.h"
#include "controls/ShellList.h"
#include "controls/ShellRoots.h"
#include "controls/ShellTree.h"
#include "util/FileUtils.h"
#include "util/WinShell.h"

// These handlers work on the tree's selection: they read its path, act on that folder and then
// select the result. A target that may lie outside the present root is reached by re-rooting at
// MyComputer first and setting the path after that. Deleting keeps its own copy of the path,
// because GoUp is called before the folder is removed and the tree is read again afterwards.
void TShellDirDialog::spbHomeClick() {
    if (QFileInfo(FDefaultDir).isDir()) {
        if (ShellTreeView->Root() == ShellRoots::Network || ShellRoots::IsRoot(FDefaultDir)) {
            ShellTreeView->SetRoot(FDefaultDir);
        } else {
            ShellTreeView->SetRoot(ShellRoots::MyComputer);
            ShellTreeView->SetPath(FDefaultDir);
        }
        ShellTreeView->MakeSelectedVisible();
    } else {
        ReportMissingHome(cbxSelectedDir);
    }
    ShellTreeView->setFocus();
}

// Path and parent are taken first, because SetRoot changes what the tree shows. At level 0 the
// tree is re-rooted and the parent selected; at level 2 the path simply becomes the parent. At
// level 1 below Network nothing moves.
void TShellDirDialog::GoUp() {
    const QString p = ShellTreeView->Path();
    const QString parent = ShellRoots::ParentOf(p);
    if (ShellTreeView->Level() <= 0) {
        // Above the root node lies the whole file system.
        ShellTreeView->SetRoot(ShellRoots::MyComputer);
        if (!parent.isEmpty()) ShellTreeView->SetPath(parent);
    } else if (ShellTreeView->Level() > 1 || ShellTreeView->Root() != ShellRoots::Network) {
        // The root node is a folder of its own here, except the network overview.
        ShellTreeView->SetPath(parent);
    }
    ShellTreeView->MakeSelectedVisible();
}

void TShellDirDialog::spbUpClick() {
    GoUp();
    ShellTreeView->setFocus();
}

void TShellDirDialog::spbNewClick() {
    const QString current = ShellTreeView->Path();
    if (!current.isEmpty()) {
        // Empty means cancelled or failed; the tree then stays as it was.
        const QString made = AskNewFolder(current);
        if (!made.isEmpty()) {
            ShellTreeView->SetRoot(ShellRoots::MyComputer);
            ShellTreeView->SetPath(made);
            ShellTreeView->MakeSelectedVisible();
        }
    }
    ShellTreeView->setFocus();
}

void TShellDirDialog::itmUpdateClick() {
    ShellTreeView->Refresh();
    if (FLinked) ShellListView->Refresh();
}

void TShellDirDialog::itmDeleteClick() {
    const QString p = ShellTreeView->Path();
    if (!ShellTreeView->SelectedIsFileSystem() || RefuseDelete(p)) return;
    const int choice = SelectDialog(QStringLiteral("Verzeichnis löschen"),
                                    QStringLiteral("Lösche \"%1\"").arg(p), mtConfirmation, fsBold,
                                    {QStringLiteral("Endgültig"), QStringLiteral("In Papierkorb")},
                                    QString(), 0, 2, QStringLiteral("Abbrechen"));
    if (choice < 0) return;
    // Leaves the doomed folder while its path still exists in the tree.
    GoUp();
    // The low byte is the index of the chosen button: 0 deletes for good, 1 uses the trash.
    // Negative values have already returned.
    if ((choice & 0xFF) == 1)
        DeleteToTrash(p);
    else
        DeleteFinally(p);
    ShellTreeView->Refresh();
}

void TShellDirDialog::DeleteToTrash(const QString& p) {
    if (ShellDeleteItem(this, AddPathDelim(p), true, false) == 0)
        InfoDialog(QStringLiteral("%1 wurde in den Papierkorb verschoben!").arg(p));
    else
        ErrorDialog(QStringLiteral("Fehler beim Löschen des Verzeichnisses:\r\n%1!").arg(p));
}

void TShellDirDialog::DeleteFinally(const QString& p) {
    // DeleteTree fills these counters by reference; a single error replaces the totals with the
    // error box.
    int folders = 0, files = 0, errors = 0;
    DeleteTree(p, QString(), true, folders, files, errors);
    if (errors == 0)
        InfoDialog(
            QStringLiteral("%1 Verzeichnisse mit %2 Dateien gelöscht").arg(folders).arg(files));
    else
        ErrorDialog(QStringLiteral("Fehler beim Löschen des Verzeichnisses:\r\n%1!").arg(p));
}
