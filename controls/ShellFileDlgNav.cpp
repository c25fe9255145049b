// Navigation and folder commands of the file chooser.
#include "ShellFileDlg.h"
#include "platform/SpecialFolders.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QToolButton>

#include "controls/MsgBoxes.h"
#include "controls/ShellCombo.h"
#include "controls/ShellList.h"
#include "controls/ShellRoots.h"
#include "util/FileUtils.h"

// Moves the file chooser between folders and creates or deletes them, with ShellComboBox holding
// the path shown. RecordLastPath keeps the latest recorded place in FLastPath and those before it
// in FLastPaths, newest first, for spbLastClick to take off again. An entry beginning with "#"
// names a root; otherwise it is a plain path. ChosenPath and TakeTypedName turn the text of the
// name box into a file path or open the folder it names.
void TShellFileDialog::RecordLastPath() {
    if (GoingBack) return;
    const QString current = ShellComboBox->Path();
    if (current.isEmpty()) return;
    const QString now =
        ShellComboBox->Level() == 0 ? QLatin1Char('#') + ShellComboBox->Root() : current;
    // Showing the same folder again is no step to go back to.
    if (FLastPath.compare(now, Qt::CaseInsensitive) == 0 ||
        FLastPath.compare(current, Qt::CaseInsensitive) == 0)
        return;
    // The first place recorded has nothing before it, so nothing is pushed. The front entry is
    // compared so that one place does not stand there twice in a row.
    if (!FLastPath.isEmpty()) {
        if (FLastPaths.isEmpty() || FLastPaths.first().compare(FLastPath, Qt::CaseInsensitive) != 0)
            FLastPaths.prepend(FLastPath);
        spbLast->setEnabled(true);
    }
    FLastPath = now;
}

void TShellFileDialog::spbLastClick() {
    if (!FLastPaths.isEmpty()) {
        // While this is set, RecordLastPath returns at once, so a step back is not recorded as a
        // new step.
        GoingBack = true;
        const QString e = FLastPaths.takeFirst();
        if (e.startsWith(QLatin1Char('#')))
            ShellComboBox->SetRoot(e.mid(1));
        else
            ShellComboBox->SetRootPath(
                ShellRoots::IsNetworkPath(e) ? ShellRoots::Network : ShellRoots::MyComputer, e);
        GoingBack = false;
    }
    spbLast->setEnabled(!FLastPaths.isEmpty());
}

void TShellFileDialog::SetPlaceRoot(const QString& root) {
    ShellComboBox->SetRoot(root);
}

void TShellFileDialog::spbHomeClick() {
    if (!QFileInfo(FDefaultDir).isDir()) {
        ReportMissingHome(cbSelectedFile);
        return;
    }
    // A default folder that is itself a root, such as "/", has no place below another root and
    // becomes the root itself.
    if (ShellComboBox->Root() == ShellRoots::Network || ShellRoots::IsRoot(FDefaultDir))
        ShellComboBox->SetRoot(FDefaultDir);
    else
        ShellComboBox->SetRootPath(ShellRoots::MyComputer, FDefaultDir);
}

void TShellFileDialog::GoUp() {
    const QString parent = ShellRoots::ParentOf(ShellComboBox->Path());
    if (ShellComboBox->Level() <= 0) {
        // Above the root folder lies the whole file system.
        if (parent.isEmpty())
            ShellComboBox->SetRoot(ShellRoots::MyComputer);
        else
            ShellComboBox->SetRootPath(ShellRoots::MyComputer, parent);
    } else if (ShellComboBox->Level() > 1 || ShellComboBox->Root() != ShellRoots::Network) {
        // One level below the network root this is skipped: the folder stays and only the refresh
        // follows.
        ShellComboBox->SetPath(parent);
    }
    ShellComboBox->Refresh();
}

void TShellFileDialog::spbUpClick() {
    GoUp();
}

void TShellFileDialog::spbNewClick() {
    const QString current = ShellComboBox->Path();
    if (current.isEmpty()) return;
    if (!AskNewFolder(current).isEmpty()) ShellListView->Refresh();
}

void TShellFileDialog::itmDeleteClick() {
    // The folder highlighted in the list, else the one shown.
    const QString selected = ShellListView->SelectedFolder();
    // Taken before GoUp moves the combo box, whose path is then no longer the folder to delete.
    const QString p = selected.isEmpty() ? ShellComboBox->Path() : selected;
    if (p.isEmpty() || RefuseDelete(p)) return;
    // A linked folder: only the link goes, so what lies behind it is no reason to warn.
    const bool full = !QFileInfo(p).isSymLink() && CountFiles(p, true, QString()) > 0;
    const QString question = full ? QStringLiteral("Das Verzeichnis \"%1\" ist nicht leer, "
                                                   "trotzdem löschen?")
                                  : QStringLiteral("Das Verzeichnis \"%1\" löschen?");
    if (!ConfirmDialog(question.arg(p), mbNo)) return;
    // The folder shown cannot stay shown.
    if (selected.isEmpty()) GoUp();
    if (!DeleteDirectory(p, true))
        ErrorDialog(QStringLiteral("Fehler beim Löschen des Verzeichnisses:\r\n%1!").arg(p));
    // Runs after a failed delete too, since part of the tree may already be gone.
    ShellComboBox->Refresh();
    ShellListView->Refresh();
}

QString TShellFileDialog::ChosenPath(const QString& typed) const {
    const QString t = typed.trimmed();
    if (t.isEmpty()) return {};
    QString p = t;
    // "~/a.csv" keeps "/a.csv" after the home folder. "~x" is an ordinary name and lands in the
    // folder shown.
    if (t == QLatin1String("~") || t.startsWith(QLatin1String("~/")))
        p = HomeFolder() + t.mid(1);
    else if (!IsAbsolutePath(t))
        p = AddPathDelim(ShellComboBox->Path()) + t; // the folder shown, not the program's
    return QDir::cleanPath(p);
}

bool TShellFileDialog::TakeTypedName() {
    const QString p = ChosenPath(cbSelectedFile->currentText());
    if (p.isEmpty()) return false;
    if (QFileInfo(p).isDir()) {
        // A folder is opened, as a double click opens it.
        ShellComboBox->SetRootPath(ShellRoots::MyComputer, p);
        // A relative name left here would now count from the opened folder: "sub" would mean
        // "sub/sub" at the next OK.
        cbSelectedFile->setEditText(QString());
        cbSelectedFile->setFocus();
        return false;
    }
    // The box now holds the full path. Whether the file exists is not checked here, so a new name
    // passes.
    cbSelectedFile->setEditText(p);
    return true;
}
