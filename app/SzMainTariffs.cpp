// Tariffs: its malformed lines named at start, the "Tarife" window and its menu item, the
// section written on its OK, and the costs the pages show.
#include "app/CostDisplay.h"
#include "app/SzMain.h"
#include "app/TariffDlg.h"
#include "controls/MsgBoxes.h"
#include "platform/IniFile.h"

#include <QAction>
#include <QMenu>
#include <QTabWidget>

void TfrmMain::SetupTariffs() {
    // Tariffs came with the other settings (ReadSettings); what could not be read is named once.
    if (const QString bad = MalformedTariffsText(Tariffs); !bad.isEmpty()) InfoDialog(bad);
    TariffDialog = new TTariffDialog(this);
    // With the commands on the month files, before the separator of the printing commands.
    itmTariffs = new QAction(QStringLiteral("&Tarife .."), mnuDaten);
    itmTariffs->setObjectName(QStringLiteral("itmTariffs"));
    const QList<QAction*> items = mnuDaten->actions();
    const qsizetype at = items.indexOf(itmPrint);
    mnuDaten->insertAction(at > 0 && items[at - 1]->isSeparator() ? items[at - 1] : itmPrint,
                           itmTariffs);
    connect(itmTariffs, &QAction::triggered, this, [this] { itmTariffsClick(); });
    Costs = new TCostDisplay(*Chart, *Table, this);
    Table->OnMonthShown = [this] { ShowMonthCost(); };
    Table->OnDataSetShown = [this](int a) { ShowDayCost(a); };
}

void TfrmMain::itmTariffsClick() {
    TTariffs t = Tariffs;
    if (!TariffDialog->Execute(t, Sensor())) return;
    // In force at once, also when the file cannot be written: then until the program ends.
    Tariffs = t;
    TIniFile ini(IniName);
    WriteTariffs(ini, t);
    if (!ini.UpdateFile())
        ErrorDialog(QStringLiteral("Strovia"),
                    QStringLiteral("Die Tarife konnten nicht gespeichert werden:\n") + IniName +
                        QStringLiteral("\n") + ini.ErrorString());
    RefreshCosts();
}

void TfrmMain::ShowRangeCost() {
    if (!Costs) return;
    Costs->ShowRange(
        RangeCost(Tariffs, Sensor(), Doc->MData(), Doc->MLen(), Doc->ADt(), Doc->EDt()),
        !PeriodsOf(Tariffs, Sensor()).empty());
}

void TfrmMain::ShowMonthCost() {
    if (!Costs) return;
    Costs->ShowMonth(MonthCost(Tariffs, Sensor(), Doc->MData(), Doc->MLen()),
                     Doc->MLen() > 0 && !PeriodsOf(Tariffs, Sensor()).empty());
    // An empty month shows no record, so no day's cost either.
    if (Doc->MLen() == 0) Costs->ShowDay(TCostSum(), false);
}

void TfrmMain::ShowDayCost(int a) {
    if (!Costs) return;
    Costs->ShowDay(DayCost(Tariffs, Sensor(), Doc->MData(), Doc->MLen(), a),
                   Doc->MLen() > 0 && !PeriodsOf(Tariffs, Sensor()).empty());
}

void TfrmMain::RefreshCosts() {
    ShowMonthCost();
    if (Table->ActSelected < Doc->MLen()) ShowDayCost(Table->ActSelected);
    RepaintPowerChart();
}
