// Import from an EnergyProfessional database.
#include "app/SzMain.h"

#include <QAction>

void TfrmMain::SetupMdb() {
    itmEnProf->setEnabled(false);
}

void TfrmMain::itmEnProfClick() {}
