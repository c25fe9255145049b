// The program: the main window with its reusable dialogs, then the message loop.
#include "app/SzMain.h"
#include "controls/PrinterInfo.h"
#include "controls/StroviaApplication.h"

#include <QLibraryInfo>
#include <QTranslator>

int main(int argc, char** argv) {
    TStroviaApplication app(argc, argv); // application title "Strovia"
    // The charts ask the default printer for its paper size.
    InstallPrinterPageProvider();
    // The program speaks German whatever the locale: Qt's own dialogs (the save dialog) too.
    QTranslator qtGerman;
    if (qtGerman.load(QStringLiteral("qtbase_de"),
                      QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtGerman);
    // Runs FormCreate, then makes the dialogs in their order.
    auto* frmMain = new TfrmMain;
    frmMain->show();
    const int rc = QApplication::exec();
    delete frmMain; // FormDestroy writes the settings
    return rc;
}
