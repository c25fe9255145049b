// Import from an EnergyProfessional database.
#include "app/SzMain.h"

#include "app/PaintBox.h"
#include "store/MonthStore.h"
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
        ErrorDialog(QStringLiteral("Strovia"),
                    QStringLiteral("Diese Daten wurden bereits importiert!"));
        return;
    }
    if (r.Status != msInserted) return;
    pbLeistung->update();
    New = true;
    TMonthState state;
    state.MData = std::move(MData); // lent to the writer, not copied
    state.MLen = MLen;
    QString error;
    const bool saved = SaveDataFile(state, DataName, cbxMonth->currentIndex() + 1, &error);
    MData = std::move(state.MData);
    if (!saved) ErrorDialog(error);
    ShowMonth(true); // shows what the file holds now
}
