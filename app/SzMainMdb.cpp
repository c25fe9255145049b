// Import from an EnergyProfessional database.
#include "app/SzMain.h"

#include "app/PaintBox.h"
#include "controls/MsgBoxes.h"
#include "import/ImportMdb.h"
#include "import/core/Merge.h"

#include <QComboBox>

void TfrmMain::SetupMdb() {
    ImportMdbDialog = new TImportMdbDialog(this); // F6 is wired with the window
}

void TfrmMain::itmEnProfClick() {
    TZArray data;
    if (!ImportMdbDialog->Execute(MdbName, Sensor(), ADt, data)) return;
    // No overwrite and no running total: the database's values are taken as they are.
    const TMergeResult r = MergeReadings(MData, MLen, data);
    if (r.Status == msDuplicate) {
        ErrorDialog(QStringLiteral("Strovia"), QLatin1String(DuplicateText));
        return;
    }
    if (r.Status != msInserted) return;
    pbLeistung->update();
    New = true;
    // Another program wrote the month meanwhile: the same readings go into its file.
    SaveMonthFile(true, [&data](TMonthState& now) -> TResult<bool> {
        return MergeReadings(now.MData, now.MLen, data).Status == msInserted;
    });
}
