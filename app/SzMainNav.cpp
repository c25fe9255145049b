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

namespace {

QDate DateOfDateTime(TDateTime dt) {
    return DateTimeToQDateTime(dt).date();
}

} // namespace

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
    if (LoadMonth(Force, ADt) && PageControl->currentWidget() == tsTabelle) FillTable();
    if (PageControl->currentWidget() == tsDiagramm)
        pbLeistung->update();
    else if (PageControl->currentWidget() == tsVerbrauch)
        pbVerbrauch->update();
    else if (PageControl->currentWidget() == tsJahr)
        RefreshYearPage();
    else
        PageControlChange();
    ProcessMessages();
    edtYear->SetValue(YearOf(ADt));
    cbxMonth->setCurrentIndex(MonthOf(ADt) - 1);
    FLoading = false;
    if (FPendingRefresh) {
        const bool force = FPendingForce;
        FPendingRefresh = FPendingForce = false;
        ApplyTimeRange();
        ShowMonth(force);
    }
}

void TfrmMain::ApplyTimeRange() {
    const TTimeRange r =
        MoveRangeStart({ADt, EDt}, Chart->PickedStartDate(), Chart->PickedStartTime());
    ADt = r.Start;
    EDt = r.End;
    Chart->SetEndPickers(EDt);
}

void TfrmMain::RefreshView() {
    if (FLoading) {
        FPendingRefresh = true;
        return;
    }
    ApplyTimeRange();
    ShowMonth(false);
}

// Every navigation button: a new start day, the time of day and the length stay.
void TfrmMain::SetStartDate(TDateTime date) {
    Chart->SetStartDate(DateOfDateTime(date));
    RefreshView();
}

void TfrmMain::btnPriorMonthClick() {
    SetStartDate(IncMonth(ADt, -1));
}
void TfrmMain::btnNextMonthClick() {
    SetStartDate(IncMonth(ADt, 1));
}
void TfrmMain::btnFirstMonthClick() {
    SetStartDate(ReplaceMonth(1, ADt));
}
void TfrmMain::btnLastMonthClick() {
    SetStartDate(ReplaceMonth(12, ADt));
}
void TfrmMain::cbxMonthCloseUp() {
    SetStartDate(ReplaceMonth(cbxMonth->currentIndex() + 1, ADt));
}
void TfrmMain::btnPriorYearClick() {
    SetStartDate(IncMonth(ADt, -12));
}
void TfrmMain::btnNextYearClick() {
    SetStartDate(IncMonth(ADt, 12));
}
void TfrmMain::edtYearExit() {
    SetStartDate(ReplaceYear(int(edtYear->Value()), ADt));
}
void TfrmMain::btnTodayClick() {
    SetStartDate(Date());
}
void TfrmMain::btnUpdateClick() {
    ShowMonth(true);
}

void TfrmMain::ApplyUnits() {
    const TUnitTexts u = UnitTextsOf(dm);
    Chart->ShowUnits(u);
    Table->ShowUnits(u);
    Chart->edtYRange->SetValue(dm == dmGas ? GRg : dm == dmWasser ? WRg : SRg);
    (dm == dmGas ? rbG : dm == dmWasser ? rbW : rbS)->setChecked(true);
}

void TfrmMain::edtSensorChange() {
    SetDisplayMode();
    ApplyUnits();
    if (isVisible()) RefreshView();
}

void TfrmMain::rbModeClick() {
    const TDisplayMode wanted = rbW->isChecked() ? dmWasser : rbG->isChecked() ? dmGas : dmStrom;
    if (dm == wanted) return;
    edtSensor->setValue(SensorForMode(wanted, Sensor()));
}
