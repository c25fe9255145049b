// Text import from SLK, CSV and other delimited files.
#include "app/SzMain.h"

#include "controls/MsgBoxes.h"
#include "controls/NumberEd.h"
#include "controls/ShellFileDlg.h"
#include "import/ImportDlg.h"
#include "import/core/TextImport.h"
#include "platform/RegularFile.h"
#include "store/MonthStore.h"
#include "util/FileUtils.h"
#include "util/WinShell.h"

#include <QAction>
#include <QComboBox>
#include <QFileInfo>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <optional>

namespace {

// Brings readings from a text file into the month on display. ChooseImport asks for the file and
// its options and keeps the options in the settings fields; ImportFile runs the import on the
// document's records inside ChangeReadings, reports a file without data or with duplicates, and
// otherwise saves through SaveMonthFile. The import can move the display to the file's month on
// the way, so the start of the range has to be read when needed and not beforehand.
const char* const ImportFilter = "EM1000-Daten|*.slk|CSV-Dateien|*.csv|Text-Dateien|*.txt|alle|*.*";

} // namespace

void TfrmMain::SetupImport() {
    ImportDialog = new TImportDialog(this); // the button and F5 are wired with the window
}

bool TfrmMain::ChooseImport(const QString& title, QString& name, TImportOptions& options) {
    QString dir = GetSpecialFolder(5);
    if (!ImpName.isEmpty()) {
        dir = QFileInfo(ImpName).absolutePath();
        // The last imported file is offered again.
        name = ImpName;
    }
    if (!ShellFileDialog->Execute(title, QLatin1String(ImportFilter), dir, QString(), 0, name))
        return false;
    if (const TStatus plain = ExpectRegularFile(name); !plain) {
        ErrorDialog(plain.error());
        return false;
    }
    TImportOptions o =
        StartOptions(name, MakeImportOptions(ColSep, QuoteChar, DecSep, FirstLine, 0, Columns));
    // The device export's characters are remembered, its lines and columns not.
    ColSep = o.Delim;
    QuoteChar = o.Quote;
    DecSep = o.Dec;
    // On cancel the caller's options stay untouched, but the three characters taken from
    // StartOptions above are already remembered.
    if (!ImportDialog->Execute(name, o)) return false;
    ColSep = o.Delim;
    QuoteChar = o.Quote;
    DecSep = o.Dec;
    // An SLK import leaves the remembered first line and columns alone, so the next delimited file
    // still starts from them.
    if (!IsSlkFile(name)) {
        FirstLine = o.FLine;
        Columns = o.Cols;
    }
    options = o;
    return true;
}

void TfrmMain::btnImportClick() {
    const QString title = QString::fromUtf8("Import-Datei für Sensor %1, %2 %3 auswählen")
                              .arg(Sensor())
                              .arg(cbxMonth->currentText())
                              .arg(edtYear->Value());
    QString name;
    TImportOptions o;
    if (!ChooseImport(title, name, o)) return;
    ImportFile(name, o);
    // Runs whether or not the import succeeded; only a cancelled choice leaves the page as it was.
    PageControl->setCurrentIndex(0);
}

bool TfrmMain::ImportFile(const QString& FileName, const TImportOptions& Options) {
    ImpName = FileName;
    TImportHost host;
    host.Sensor = Sensor();
    host.Mode = Doc->dm();
    // A function rather than a value, because AskMoveDisplay below can change the range start
    // while the import is running.
    host.DisplayStart = [this] { return Doc->ADt(); };
    bool overwrite = false;
    host.AskMoveDisplay = [this, &overwrite](TDateTime first, TDateTime last) {
        if (!ConfirmDialog(QString(), MoveDisplayQuestion(first, last))) return false;
        SetStartDate(DateOf(first)); // shows the month of the file
        // Set only when the user agrees to the move, and kept for reapply, which cannot ask again.
        return overwrite = true;
    };
    // The callback can hand the document only a bool, so the full result leaves through this
    // variable. It is dereferenced right after the call, which relies on ChangeReadings having run
    // the callback by then.
    std::optional<TResult<TImportResult>> result;
    Doc->ChangeReadings([&](TDataArray& MData, int& MLen) {
        // The leading colons select the free function; without them the name would find this
        // method.
        result.emplace(::ImportFile(FileName, Options, host, MData, MLen));
        // Only a completed import counts as a change of the readings.
        return result->ok() && result->value().Status == isImported;
    });
    const TResult<TImportResult>& r = *result;
    if (!r) {
        ErrorDialog(r.error());
        return false;
    }
    switch (r->Status) {
    case isNoData:
        ErrorDialog(QStringLiteral("Strovia"), QLatin1String(NoDataText));
        return false;
    case isDuplicate:
        ErrorDialog(QStringLiteral("Strovia"), QLatin1String(DuplicateText));
        return false;
    case isImported:
        break;
    }
    // Another program wrote the month meanwhile: the same readings go into its file.
    const auto reapply = [&](TMonthState& now) -> TResult<bool> {
        const TResult<TTimeSpan> span = ReadTimeSpan(FileName, Options);
        if (!span) return TError{span.error()};
        // Works on the records and mode of the state passed in, not on the document's, but keeps
        // the sensor from the start of the import.
        const TResult<TImportResult> again =
            ImportSpan(FileName, Options, span.value(), overwrite, host.Sensor, now.dm, Doc->ADt(),
                       now.MData, now.MLen);
        if (!again) return TError{again.error()};
        // False means the file gave nothing to import this time; a read failure is returned as an
        // error instead.
        return again->Status == isImported;
    };
    // The callback refers to local variables of this method, so it may be used only until this
    // call returns.
    return SaveMonthFile(true, reapply); // shows what the file holds now
}
