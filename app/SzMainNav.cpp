// Navigation: the month on display, the time range, the sensor and the kind of meter.
#include "app/PaintBox.h"
#include "app/SzMain.h"
#include "controls/NumberEd.h"
#include "logic/Navigation.h"

#include <QApplication>
#include <QComboBox>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>

void TfrmMain::ShowMonth(bool Force) {
    if (FLoading) {
        FPendingRefresh = true;
        FPendingForce = FPendingForce || Force;
        return;
    }
    FLoading = true;
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{FLoading};
    // A month file that cannot be read shows as an empty month; a save reports it.
    const TResult<bool> loaded = Doc->LoadMonth(Force, Doc->ADt(), Sensor());
    if (loaded.ok() && loaded.value() && PageControl->currentWidget() == tsTabelle) FillTable();
    if (PageControl->currentWidget() == tsDiagramm)
        pbLeistung->update();
    else if (PageControl->currentWidget() == tsVerbrauch)
        pbVerbrauch->update();
    else if (PageControl->currentWidget() != tsJahr) // the year page follows the document
        PageControlChange();
    RunPendingEvents(); // the pages paint now
    edtYear->SetValue(YearOf(Doc->ADt()));
    cbxMonth->setCurrentIndex(MonthOf(Doc->ADt()) - 1);
    FLoading = false;
    if (FPendingRefresh) {
        const bool force = FPendingForce;
        FPendingRefresh = FPendingForce = false;
        ShowMonth(force);
    }
}

void TfrmMain::RefreshView() {
    if (FLoading) {
        FPendingRefresh = true;
        return;
    }
    // The range starts at the minute the pickers show.
    Doc->SetStartDate(Doc->ADt());
    ShowMonth(false);
}

// Every navigation button: a new start day, the time of day and the length stay.
void TfrmMain::SetStartDate(TDateTime date) {
    Doc->SetStartDate(date);
    RefreshView();
}

void TfrmMain::btnPriorMonthClick() {
    SetStartDate(IncMonth(Doc->ADt(), -1));
}
void TfrmMain::btnNextMonthClick() {
    SetStartDate(IncMonth(Doc->ADt(), 1));
}
void TfrmMain::btnFirstMonthClick() {
    SetStartDate(ReplaceMonth(1, Doc->ADt()));
}
void TfrmMain::btnLastMonthClick() {
    SetStartDate(ReplaceMonth(12, Doc->ADt()));
}
void TfrmMain::cbxMonthCloseUp() {
    SetStartDate(ReplaceMonth(cbxMonth->currentIndex() + 1, Doc->ADt()));
}
void TfrmMain::btnPriorYearClick() {
    SetStartDate(IncMonth(Doc->ADt(), -12));
}
void TfrmMain::btnNextYearClick() {
    SetStartDate(IncMonth(Doc->ADt(), 12));
}
void TfrmMain::edtYearExit() {
    SetStartDate(ReplaceYear(int(edtYear->Value()), Doc->ADt()));
}
void TfrmMain::btnTodayClick() {
    SetStartDate(Date());
}
void TfrmMain::btnUpdateClick() {
    ShowMonth(true);
}

void TfrmMain::ApplyUnits() {
    const TDisplayMode dm = Doc->dm();
    const TUnitTexts u = UnitTextsOf(dm);
    Chart->ShowUnits(u);
    Table->ShowUnits(u);
    Chart->edtYRange->SetValue(dm == dmGas ? GRg : dm == dmWasser ? WRg : SRg);
    (dm == dmGas ? rbG : dm == dmWasser ? rbW : rbS)->setChecked(true);
}

void TfrmMain::edtSensorChange() {
    Doc->SetDisplayMode(Sensor());
    ApplyUnits();
    if (isVisible()) RefreshView();
}

void TfrmMain::rbModeClick() {
    const TDisplayMode wanted = rbW->isChecked() ? dmWasser : rbG->isChecked() ? dmGas : dmStrom;
    if (Doc->dm() == wanted) return;
    edtSensor->setValue(SensorForMode(wanted, Sensor()));
}
