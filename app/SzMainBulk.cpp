// Importing every sensor and month of a text file at once.
#include "app/SzMain.h"

#include "import/BulkImportDlg.h"
#include "import/core/ImportOptions.h"

#include <QTabWidget>

void TfrmMain::itmCsvAllClick() {
    QString name;
    TImportOptions o;
    if (!ChooseImport(QString::fromUtf8("Import-Datei für alle Sensoren auswählen"), name, o))
        return;
    ImpName = name;
    RunBulkImport(ProgressWindow, this, name, o, Doc->DataPath());
    ShowMonth(true); // the month on display may have been written
    PageControl->setCurrentIndex(0);
}
