// Help window and version box.
#include "app/HelpWindow.h"
#include "app/SzMain.h"
#include "controls/MsgBoxes.h"
#include "logic/VersionInfo.h"
#include "platform/DateFormat.h"

#include <QFileInfo>

namespace {

// Shows the help page in a window that is created at the first call and reused, and a message box
// with the version text and the date of the program file's last change.
const QString kHelpSource = QStringLiteral(":/help/strovia.html");

} // namespace

void TfrmMain::itmHelpClick() {
    if (!FHelp) FHelp = new THelpWindow(this);
    if (!FHelp->Open(kHelpSource)) {
        ErrorDialog(windowTitle(),
                    QStringLiteral("Die Hilfe ist auf diesem System nicht verfügbar!"));
        return;
    }
    // show() alone would leave an already open help window behind others; raising and activating
    // it brings it forward with the keyboard.
    FHelp->show();
    FHelp->raise();
    FHelp->activateWindow();
}

void TfrmMain::itmInfoClick() {
    const QString prg = FStart.ProgramFile;
    const QString date = DateToStr(QDateTimeToDateTime(QFileInfo(prg).lastModified()));
    const QString msg = GetVersionText(prg, QStringLiteral("Strovia"), QStringLiteral("3.3")) +
                        QStringLiteral(" - ") + date + QStringLiteral("\n© 2026 Tarnwick") +
                        QStringLiteral("\nKontakt: info@tarnwick.example");
    InfoDialog(msg);
}
