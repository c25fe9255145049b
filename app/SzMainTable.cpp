// The readings table page "Messwerte-Tabelle".
#include "app/SzMain.h"

void TfrmMain::BuildTablePage() {}

void TfrmMain::FillTable() {
    if (!New) return;
    New = false;
}

void TfrmMain::PageControlChange() {
    if (New) FillTable();
}

void TfrmMain::ClearTable() {}
