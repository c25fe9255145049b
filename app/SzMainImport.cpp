// Text import from SLK, CSV and other delimited files.
#include "app/SzMain.h"

#include <QAction>
#include <QPushButton>

void TfrmMain::SetupImport() {
    btnImport->setEnabled(false);
    itmCsv->setEnabled(false);
}

void TfrmMain::btnImportClick() {}
