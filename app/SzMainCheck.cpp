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
    // Right after "Exportieren", with the other commands on the month files.
    itmCheck = new QAction(QStringLiteral("Daten prüfen .."), mnuDaten);
    itmCheck->setObjectName(QStringLiteral("itmCheck"));
    const QList<QAction*> items = mnuDaten->actions();
    const qsizetype at = items.indexOf(mnuExport->menuAction()) + 1;
    mnuDaten->insertAction(at > 0 && at < items.size() ? items[at] : itmEnde, itmCheck);
    connect(itmCheck, &QAction::triggered, this, [this] { itmCheckClick(); });
}

void TfrmMain::itmCheckClick() {
    CheckWindow->Execute(Doc->DataPath(), Sensor(), Doc->ADt(), CheckLimits);
}

void TfrmMain::ShowCheckFinding(int sensor, TDateTime from, TDateTime to) {
    // Files of sensors the selector does not offer cannot be shown.
    if (sensor < edtSensor->minimum() || sensor > edtSensor->maximum()) return;
    const TFindingRange r = FindingRange(Doc->ADt(), Doc->EDt(), from, to);
    Doc->SetRange(r.Start, r.End);
    PageControl->setCurrentWidget(tsDiagramm);
    if (sensor != Sensor())
        edtSensor->setValue(sensor); // its change handler refreshes the view
    else
        RefreshView();
    pbLeistung->update();
    raise();
    activateWindow();
}
