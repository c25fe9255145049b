// Import from an EnergyProfessional database.
#include "app/SzMain.h"

#include "controls/MsgBoxes.h"
#include "import/ImportMdb.h"
#include "import/core/Merge.h"

#include <QComboBox>

void TfrmMain::SetupMdb() {
    ImportMdbDialog = new TImportMdbDialog(this); // F6 is wired with the window
}

void TfrmMain::itmEnProfClick() {
    TZArray data;
    if (!ImportMdbDialog->Execute(MdbName, Sensor(), Doc->ADt(), data)) return;
    // No overwrite and no running total: the database's values are taken as they are.
    TMergeStatus status = msEmpty;
    Doc->ChangeReadings([&](TDataArray& MData, int& MLen) {
        status = MergeReadings(MData, MLen, data).Status;
        return status == msInserted;
    });
    if (status == msDuplicate) {
        ErrorDialog(QStringLiteral("Strovia"), QLatin1String(DuplicateText));
        return;
    }
    if (status != msInserted) return;
    // Another program wrote the month meanwhile: the same readings go into its file.
    SaveMonthFile(true, [&data](TMonthState& now) -> TResult<bool> {
        return MergeReadings(now.MData, now.MLen, data).Status == msInserted;
    });
}
