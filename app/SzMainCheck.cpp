// The data check: its menu item, its window and the chart it shows a finding on.
#include "app/PaintBox.h"
#include "app/SzMain.h"
#include "check/CheckWindow.h"
#include "check/core/FindingRange.h"

#include <QAction>
#include <QMenu>
#include <QSpinBox>
#include <QTabWidget>

void TfrmMain::SetupCheck() {
    CheckWindow = new TCheckWindow(this);
    CheckWindow->OnShowFinding = [this](int sensor, TDateTime from, TDateTime to) {
        ShowCheckFinding(sensor, from, to);
    };
    // After export, before the separator above "Ende".
    itmCheck = new QAction(QStringLiteral("Daten prüfen .."), mnuDaten);
    itmCheck->setObjectName(QStringLiteral("itmCheck"));
    const QList<QAction*> items = mnuDaten->actions();
    const qsizetype end = items.indexOf(itmEnde);
    mnuDaten->insertAction(end > 0 ? items[end - 1] : nullptr, itmCheck);
    connect(itmCheck, &QAction::triggered, this, [this] { itmCheckClick(); });
}

void TfrmMain::itmCheckClick() {
    CheckWindow->Execute(DataPath, Sensor(), ADt, CheckLimits);
}

void TfrmMain::ShowCheckFinding(int sensor, TDateTime from, TDateTime to) {
    // Files of sensors the selector does not offer cannot be shown.
    if (sensor < edtSensor->minimum() || sensor > edtSensor->maximum()) return;
    const TFindingRange r = FindingRange(ADt, EDt, from, to);
    ADt = r.Start;
    EDt = r.End;
    SetRangePickers();
    PageControl->setCurrentWidget(tsDiagramm);
    if (sensor != Sensor())
        edtSensor->setValue(sensor); // its change handler refreshes the view
    else
        RefreshView();
    pbLeistung->update();
    raise();
    activateWindow();
}
