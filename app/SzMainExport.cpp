// Export of the month's readings (CSV, XLSX, JSON lines, line protocol) and the export options.
#include "app/SzMain.h"

#include "controls/ModalSeam.h"
#include "controls/MsgBoxes.h"
#include "export/ExportDlg.h"
#include "export/core/CsvExport.h"
#include "logic/ExportForms.h"
#include "store/MonthStore.h"
#include "util/FileUtils.h"
#include "util/WinShell.h"

#include <QAction>
#include <QFileDialog>
#include <QFileInfo>
#include <QTabWidget>

// Writes the month's readings to a file of the user's choice, in one of four forms. The export
// command settles which records go out, then the file name, then the form, and from there splits
// into two paths: CSV text is built with the format fields of the window, the other forms from a
// workbook of the month. Both paths end in WriteExportFile and report a failure in a message box.
void TfrmMain::SetupExport() {
    ExportDialog = new TExportDialog(this);
}

void TfrmMain::itmExportClick() {
    const int selected = CountSelected(Doc->MData());
    bool onlySelected = false;
    // A selection counts only while the table page is on display; elsewhere the whole month is
    // exported without asking. Any answer other than Yes also means all records.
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
    // The file types in the order of the forms; the form follows the name's extension, else
    // the chosen type.
    const QStringList filters{
        QStringLiteral("CSV/Text (*.csv *.txt)"), QStringLiteral("Excel-Arbeitsmappe (*.xlsx)"),
        QStringLiteral("JSON-Zeilen (*.jsonl)"), QStringLiteral("InfluxDB Line Protocol (*.lp)")};
    // Matched to filters by position: forms[i] is the form of filters[i], so an entry added or
    // moved in one list needs the same change in the other.
    const TExportForm forms[] = {TExportForm::Csv, TExportForm::Xlsx, TExportForm::JsonLines,
                                 TExportForm::Influx};
    dlg.setNameFilters(filters);
    dlg.setDefaultSuffix(QStringLiteral("csv"));
    QObject::connect(&dlg, &QFileDialog::filterSelected, &dlg, [&](const QString& filter) {
        const qsizetype i = filters.indexOf(filter);
        // The dialog appends the default suffix to a name typed without one, so it has to follow
        // the chosen type; the csv set above covers the time before the first change.
        if (i >= 0) dlg.setDefaultSuffix(ExportFormExtension(forms[i]));
    });
    dlg.setSizeGripEnabled(true);
    dlg.setDirectory(ExpName.isEmpty() ? GetSpecialFolder(5) : QFileInfo(ExpName).absolutePath());
    dlg.selectFile(QFileInfo(ReplaceExt(Doc->DataName(), QStringLiteral("csv"))).fileName());
    if (ModalSeam::Exec(&dlg) != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return;

    // Remembered before anything is written, so the next export opens in this folder even if this
    // one fails.
    ExpName = dlg.selectedFiles().constFirst();
    const QString ext = QFileInfo(ExpName).suffix().toLower();
    const bool known =
        QStringList{QStringLiteral("csv"), QStringLiteral("txt"), QStringLiteral("xlsx"),
                    QStringLiteral("jsonl"), QStringLiteral("lp")}
            .contains(ext);
    const qsizetype chosen = filters.indexOf(dlg.selectedNameFilter());
    // A known extension outweighs the chosen type. For "month.dat" with the JSON type, known is
    // false and chosen is 2, so forms[2] gives JSON lines and the name stays as typed.
    const TExportForm form = known || chosen < 0 ? ExportFormOfFile(ExpName) : forms[chosen];
    if (form != TExportForm::Csv) {
        int skipped = 0;
        const TResult<QByteArray> bytes = BuildExportForm(
            form,
            MonthWorkbook(Doc->MData(), Doc->MLen(), onlySelected, Doc->ADt(), Sensor(), &Tariffs),
            &skipped);
        // A failed build is turned into a status with the same error, so nothing is written and
        // the one check below reports both kinds of failure.
        const TStatus written =
            bytes ? WriteExportFile(ExpName, bytes.value()) : TStatus(TError{bytes.error()});
        if (!written)
            ErrorDialog(written.error());
        else if (skipped > 0)
            InfoDialog(QStringLiteral("%1 Messwerte ohne gültige Zeit oder ohne endlichen Wert "
                                      "wurden nicht exportiert.")
                           .arg(skipped));
        return;
    }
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
    // The same four fields that the CSV path copies into its format; the other forms are built
    // without them.
    ExportDialog->Execute(QStringLiteral("Exporteinstellungen"), Sep, CWidth, Fill, Enclose);
}
