// Choosing the data folder.
#include "app/SzMain.h"

#include <QAction>

#include "controls/ShellDirDlg.h"
#include "controls/ShellFileDlg.h"

void TfrmMain::SetupPath() {
    ShellFileDialog = new TShellFileDialog(this);
    ShellDirDialog = new TShellDirDialog(this);
    // The data folder as it stands when a folder is to be deleted.
    const auto dataFolder = [this] { return QStringList{Doc->DataPath()}; };
    ShellFileDialog->SetKeptFolders(dataFolder);
    ShellDirDialog->SetKeptFolders(dataFolder);
}

void TfrmMain::itmPathClick() {
    QString dir = Doc->DataPath();
    // An empty answer would put the month files into whatever the current folder is.
    if (ShellDirDialog->Execute(QStringLiteral("Datenverzeichnis"), false, true, QString(), dir) &&
        !dir.isEmpty()) {
        Doc->SetDataPath(dir);
        FUnreachablePath.clear();
    }
    // The month file name now lies in the chosen folder: a changed folder loads from there.
    RefreshView();
}
