// The readings table page's handlers under the window's names; the page does the work.
#include "app/SzMain.h"
#include "controls/NumberEd.h"

#include <QComboBox>
#include <QTabWidget>

// Hands the window's table calls on to the page object with their arguments unchanged. The one
// value worked out here is PageControlChange's flag, true while the table tab is the current one.
// No state is kept on this side.
void TfrmMain::FillTable() {
    Table->FillTable();
}
void TfrmMain::PageControlChange() {
    Table->PageControlChange(PageControl->currentWidget() == tsTabelle);
}
void TfrmMain::ShowDataSet(int a) {
    Table->ShowDataSet(a);
}
void TfrmMain::GoDaysBack(int days) {
    Table->GoDaysBack(days);
}
void TfrmMain::GoDaysForward(int days) {
    Table->GoDaysForward(days);
}
void TfrmMain::lvwDataMouseDown(int row, Qt::KeyboardModifiers modifiers) {
    Table->lvwDataMouseDown(row, modifiers);
}
void TfrmMain::btnSetValuesClick() {
    Table->btnSetValuesClick();
}
void TfrmMain::btnCalcClick() {
    Table->btnCalcClick();
}
