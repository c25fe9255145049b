// Export of the month's readings and the export options.
#include "app/SzMain.h"

#include <QAction>

void TfrmMain::SetupExport() {
    itmExportData->setEnabled(false);
    itmExpOptions->setEnabled(false);
}

void TfrmMain::itmExportClick() {}

void TfrmMain::itmExpOptionsClick() {}
