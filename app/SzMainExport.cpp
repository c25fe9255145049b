// Export of the month's readings and the export options.
#include "app/SzMain.h"

#include "controls/ModalSeam.h"
#include "controls/MsgBoxes.h"
#include "export/ExportDlg.h"
#include "export/core/CsvExport.h"
#include "store/MonthStore.h"
#include "util/FileUtils.h"
#include "util/WinShell.h"

#include <QAction>
#include <QFileDialog>
#include <QFileInfo>
#include <QTabWidget>

void TfrmMain::SetupExport() {
    ExportDialog = new TExportDialog(this);
}

void TfrmMain::itmExportClick() {
    const int selected = CountSelected(Doc->MData());
    bool onlySelected = false;
    if (PageControl->currentWidget() == tsTabelle && selected > 0) {
        onlySelected =
            MsgDialog(QStringLiteral("Strovia"),
                      QString::number(selected) +
                          QStringLiteral(" ausgewählte oder alle Datensätze exportieren?"),
                      mtConfirmation, mbYesAll) == mrYes;
    }

    QFileDialog dlg(this, QString());
    dlg.setObjectName(QStringLiteral("SaveDialog"));
    dlg.setAcceptMode(QFileDialog::AcceptSave);
    dlg.setFileMode(QFileDialog::AnyFile);
    dlg.setOption(QFileDialog::DontUseNativeDialog);
    dlg.setNameFilters({QStringLiteral("CSV-Datei (*.csv)"), QStringLiteral("Text-Datei (*.txt)")});
    dlg.setDefaultSuffix(QStringLiteral("csv"));
    dlg.setSizeGripEnabled(true);
    dlg.setDirectory(ExpName.isEmpty() ? GetSpecialFolder(5) : QFileInfo(ExpName).absolutePath());
    dlg.selectFile(QFileInfo(ReplaceExt(Doc->DataName(), QStringLiteral("csv"))).fileName());
    if (ModalSeam::Exec(&dlg) != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return;

    ExpName = dlg.selectedFiles().constFirst();
    TExportFormat fmt;
    fmt.Sep = Sep;
    fmt.Enclose = Enclose;
    fmt.Fill = Fill;
    fmt.CWidth = CWidth;
    const TStatus written = WriteExportFile(
        ExpName, BuildExport(Doc->MData(), onlySelected, Doc->ADt(), Doc->dm(), fmt));
    if (!written) ErrorDialog(written.error());
}

void TfrmMain::itmExpOptionsClick() {
    ExportDialog->Execute(QStringLiteral("Exporteinstellungen"), Sep, CWidth, Fill, Enclose);
}
