// The program: the main window with its reusable dialogs, then the message loop.
#include "app/SzMain.h"
#include "controls/StroviaApplication.h"

int main(int argc, char** argv) {
    TStroviaApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Strovia"));
    // Runs FormCreate, then makes the dialogs in their order.
    auto* frmMain = new TfrmMain;
    frmMain->show();
    const int rc = QApplication::exec();
    delete frmMain; // FormDestroy writes the settings
    return rc;
}
