// Help window and version box.
#include "app/HelpWindow.h"
#include "app/SzMain.h"
#include "app/core/VersionInfo.h"
#include "controls/ModalSeam.h"

#include <QFileInfo>
#include <QMessageBox>

namespace {

const QString kHelpSource = QStringLiteral(":/help/strovia.html");

void ShowBox(QWidget* owner, QMessageBox::Icon icon, const QString& title, const QString& msg) {
    QMessageBox box(icon, title, msg, QMessageBox::Ok, owner);
    ModalSeam::Exec(&box);
}

} // namespace

void TfrmMain::itmHelpClick() {
    if (!FHelp) FHelp = new THelpWindow(this);
    if (!FHelp->Open(kHelpSource)) {
        ShowBox(this, QMessageBox::Critical, windowTitle(),
                QStringLiteral("Die Hilfe ist auf diesem System nicht verfügbar!"));
        return;
    }
    FHelp->show();
    FHelp->raise();
    FHelp->activateWindow();
}

void TfrmMain::itmInfoClick() {
    const QString prg = FStart.ProgramFile;
    const QString date =
        QFileInfo(prg).lastModified().date().toString(QStringLiteral("dd.MM.yyyy"));
    const QString msg = GetVersionText(prg, QStringLiteral("Strovia"), QStringLiteral("3.3")) +
                        QStringLiteral(" - ") + date + QStringLiteral("\n© 2026 Tarnwick") +
                        QStringLiteral("\nKontakt: info@tarnwick.example");
    ShowBox(this, QMessageBox::Information, QString(), msg);
}
