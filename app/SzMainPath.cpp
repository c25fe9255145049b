// Choosing the data folder.
#include "app/SzMain.h"

#include <QAction>

void TfrmMain::SetupPath() {
    itmPath->setEnabled(false);
}

void TfrmMain::itmPathClick() {}
