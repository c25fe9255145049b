// The program: the main window, the reusable dialogs, the message loop.
#include "app/SzMain.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Strovia"));
    auto* frmMain = new TfrmMain;
    frmMain->show();
    const int rc = QApplication::exec();
    delete frmMain; // writes the settings
    return rc;
}
