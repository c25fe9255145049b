// Printing and print preview of the page on display, chart files and the month report.
#include "app/PaintBox.h"
#include "app/SzMain.h"
#include "controls/ModalSeam.h"
#include "controls/MsgBoxes.h"
#include "controls/NumberEd.h"
#include "logic/ChartOutput.h"
#include "logic/MonthReport.h"
#include "logic/MonthTable.h"
#include "logic/ReadingsPrint.h"
#include "logic/YearChart.h"
#include "util/FileUtils.h"
#include "util/WinShell.h"

#include <QAction>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPageLayout>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRegularExpression>
#include <QTabWidget>
#include <QToolButton>

namespace {

// Outputs the page on display on paper, in a preview or as a chart file, and writes the month
// report, which does not depend on the page. ChartOnDisplay collects the settings of the
// consumption or power chart and returns nothing for the table and the year page, so callers test
// for tsJahr themselves. PaintOnPrinter chooses between year sheet, chart and list for printing
// and preview alike. SetupOutput needs the menu actions to exist. ParseSize turns text such as
// 800x600 into a size, and returns an invalid one when the text does not match.
QSize ParseSize(const QString& text) {
    // At most five digits a side keep toInt from overflowing. "800 x 600" matches, while "800" and
    // "123456x10" do not.
    static const QRegularExpression re(
        QStringLiteral("^\\s*(\\d{1,5})\\s*[xX×]\\s*(\\d{1,5})\\s*$"));
    const auto m = re.match(text);
    return m.hasMatch() ? QSize(m.captured(1).toInt(), m.captured(2).toInt()) : QSize();
}

void PreparePrinter(QPrinter& printer, bool chart) {
    printer.setPageOrientation(chart ? QPageLayout::Landscape : QPageLayout::Portrait);
    printer.setPageMargins(QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter);
    printer.setDocName(QStringLiteral("Strovia"));
}

} // namespace

void TfrmMain::SetupOutput() {
    const std::pair<QAction*, void (TfrmMain::*)()> items[] = {
        {itmPrint, &TfrmMain::itmPrintClick},
        {itmPrintPreview, &TfrmMain::itmPrintPreviewClick},
        {itmSaveChart, &TfrmMain::itmSaveChartClick},
        {itmReport, &TfrmMain::itmReportClick}};
    // The handler is copied into the lambda, which is called long after this local table is gone.
    // The lambda also drops the checked flag that triggered carries.
    for (const auto& [item, handler] : items)
        connect(item, &QAction::triggered, this, [this, h = handler] { (this->*h)(); });
}

std::optional<TChartView> TfrmMain::ChartOnDisplay() const {
    if (PageControl->currentWidget() == tsTabelle || PageControl->currentWidget() == tsJahr)
        return std::nullopt;
    TChartView view;
    view.Consumption = PageControl->currentWidget() == tsVerbrauch;
    view.Mode = Doc->dm();
    view.Sensor = Sensor();
    view.MonStart = Doc->MonStart();
    view.Power.Mode = Doc->dm();
    view.Power.ADt = Doc->ADt();
    view.Power.EDt = Doc->EDt();
    view.Power.FullScale = Chart->edtYRange->Value();
    view.Power.TimeMark = Chart->btnFix->isChecked();
    view.Power.FDt = FDt;
    return view;
}

void TfrmMain::PaintOnPrinter(QPrinter* printer) {
    // The year page comes first: ChartOnDisplay is empty for it as for the table, and without this
    // branch the readings list would be printed instead.
    if (PageControl->currentWidget() == tsJahr) {
        QPainter painter;
        if (!painter.begin(printer)) return;
        // Width and height are the printable area in device pixels. They are asked for at this
        // point because the dialog or the preview may have changed paper or orientation.
        PaintChartSheetPage(painter, QSize(printer->width(), printer->height()), YearPage->Sheet());
        return;
    }
    if (const auto view = ChartOnDisplay()) {
        // The painter ends with this block and so finishes the document before itmPrintClick looks
        // at the printer's state.
        QPainter painter;
        if (!painter.begin(printer)) return;
        PaintChartPage(painter, QSize(printer->width(), printer->height()), Doc->MData(), *view);
        return;
    }
    TReadingsPrintInput in;
    in.Data = &Doc->MData();
    in.MLen = Doc->MLen();
    in.OnlySelected = AnyRecordSelected(Doc->MData(), Doc->MLen());
    in.Mode = Doc->dm();
    in.Heading = MonthCaption(QFileInfo(Doc->DataName()).fileName());
    PrintReadings(*printer, in);
}

void TfrmMain::itmPrintClick() {
    // No return here: without a printer the dialog can still write a PDF file.
    if (QPrinterInfo::availablePrinters().isEmpty())
        InfoDialog(QStringLiteral("Es ist kein Drucker eingerichtet: gedruckt werden kann nur in "
                                  "eine PDF-Datei."));
    QPrinter printer(QPrinter::HighResolution);
    PreparePrinter(printer, ChartOnDisplay().has_value() || PageControl->currentWidget() == tsJahr);
    QPrintDialog dlg(&printer, this);
    dlg.setObjectName(QStringLiteral("PrintDialog"));
    if (ModalSeam::Exec(&dlg) != QDialog::Accepted) return;
    if (printer.outputFormat() == QPrinter::PdfFormat && printer.outputFileName().isEmpty()) {
        ErrorDialog(QStringLiteral("Keine Ausgabedatei für den Druck angegeben."));
        return;
    }
    PaintOnPrinter(&printer);
    if (printer.printerState() == QPrinter::Error)
        ErrorDialog(QStringLiteral("Der Druck ist fehlgeschlagen."));
}

void TfrmMain::itmPrintPreviewClick() {
    QPrinter printer(QPrinter::HighResolution);
    PreparePrinter(printer, ChartOnDisplay().has_value() || PageControl->currentWidget() == tsJahr);
    QPrintPreviewDialog dlg(&printer, this);
    dlg.setObjectName(QStringLiteral("PrintPreview"));
    dlg.setWindowTitle(QStringLiteral("Druckvorschau"));
    // The preview asks for a repaint whenever its page setup changes, so PaintOnPrinter may run
    // several times and must leave the document unchanged.
    connect(&dlg, &QPrintPreviewDialog::paintRequested, this,
            [this](QPrinter* p) { PaintOnPrinter(p); });
    ModalSeam::Exec(&dlg);
}

void TfrmMain::itmSaveChartClick() {
    const auto view = ChartOnDisplay();
    const bool year = PageControl->currentWidget() == tsJahr;
    if (!view && !year) {
        InfoDialog(QStringLiteral("Bitte zuerst die Seite \"Zeitverlauf\", \"Verbrauch\" oder "
                                  "\"Jahresübersicht\" wählen: die Tabelle ist kein Diagramm."));
        return;
    }
    // Past the check above, view is set unless the year page is showing; that is why year is
    // tested before view is read.
    const QWidget* box = year                ? static_cast<QWidget*>(YearPage->pbJahr)
                         : view->Consumption ? pbVerbrauch
                                             : pbLeistung;
    QFileDialog dlg(this, QStringLiteral("Diagramm speichern"));
    dlg.setObjectName(QStringLiteral("SaveChartDialog"));
    dlg.setAcceptMode(QFileDialog::AcceptSave);
    dlg.setFileMode(QFileDialog::AnyFile);
    // The size row is added to the dialog's Qt layout, which a native dialog does not offer.
    dlg.setOption(QFileDialog::DontUseNativeDialog);
    const QStringList filters{QStringLiteral("PNG-Bild (*.png)"),
                              QStringLiteral("SVG-Grafik (*.svg)"),
                              QStringLiteral("PDF-Dokument (*.pdf)")};
    dlg.setNameFilters(filters);
    dlg.setDefaultSuffix(QStringLiteral("png"));
    // Qt appends the default suffix to a name typed without one, so it has to follow the chosen
    // format. A filter not in the list gives index -1 and falls back to png.
    connect(&dlg, &QFileDialog::filterSelected, &dlg, [&dlg, &filters](const QString& f) {
        const int i = int(filters.indexOf(f));
        dlg.setDefaultSuffix(i == 1   ? QStringLiteral("svg")
                             : i == 2 ? QStringLiteral("pdf")
                                      : QStringLiteral("png"));
    });
    // The image size, in pixels, for PNG and SVG; the paint box's own size unless changed.
    auto* sizeEdit = new QLineEdit(QStringLiteral("%1x%2").arg(box->width()).arg(box->height()));
    sizeEdit->setObjectName(QStringLiteral("edtImageSize"));
    if (auto* grid = qobject_cast<QGridLayout*>(dlg.layout())) {
        // Rows count from zero, so rowCount() is the first free one. Adding the widgets to the
        // grid makes the dialog their owner.
        const int row = grid->rowCount();
        grid->addWidget(new QLabel(QStringLiteral("Bildgröße (Pixel):")), row, 0);
        grid->addWidget(sizeEdit, row, 1);
    }
    dlg.setDirectory(ExpName.isEmpty() ? GetSpecialFolder(5) : QFileInfo(ExpName).absolutePath());
    // Sensor 7 and the year 2026 give EM07-2026, then the year page's suffix and .png. Otherwise
    // the month file's name is taken with its ending replaced.
    dlg.selectFile(year ? QStringLiteral("EM%1-%2%3.png")
                              .arg(Sensor(), 2, 10, QLatin1Char('0'))
                              .arg(YearPageYear())
                              .arg(YearPage->ViewFileSuffix())
                        : QFileInfo(ReplaceExt(Doc->DataName(), QStringLiteral("png"))).fileName());
    if (ModalSeam::Exec(&dlg) != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return;

    const QString name = dlg.selectedFiles().constFirst();
    const QSize size = ParseSize(sizeEdit->text());
    // A text that did not match is invalid, but 0x600 passes both the pattern and isValid(), since
    // QSize accepts zero; hence the tests against 1. The check applies to PDF as well.
    if (!size.isValid() || size.width() < 1 || size.height() < 1) {
        ErrorDialog(QStringLiteral("Ungültige Bildgröße: %1 (erwartet z. B. 800x600)")
                        .arg(sizeEdit->text()));
        return;
    }
    const TStatus st = year ? SaveChartSheetFile(name, size, YearPage->Sheet())
                            : SaveChartFile(name, size, Doc->MData(), *view);
    if (!st) ErrorDialog(st.error());
}

void TfrmMain::itmReportClick() {
    QFileDialog dlg(this, QStringLiteral("Monatsbericht speichern"));
    dlg.setObjectName(QStringLiteral("SaveReportDialog"));
    dlg.setAcceptMode(QFileDialog::AcceptSave);
    dlg.setFileMode(QFileDialog::AnyFile);
    dlg.setOption(QFileDialog::DontUseNativeDialog);
    dlg.setNameFilters({QStringLiteral("PDF-Dokument (*.pdf)")});
    dlg.setDefaultSuffix(QStringLiteral("pdf"));
    const QString proposed = MonthReportFileName(Doc->DataName());
    dlg.setDirectory(QFileInfo(proposed).absolutePath());
    dlg.selectFile(QFileInfo(proposed).fileName());
    if (ModalSeam::Exec(&dlg) != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return;

    TMonthReportInput in;
    // The input holds pointers to the document's readings and the tariffs, not copies, so both
    // must stay in place until WriteMonthReport returns.
    in.Data = &Doc->MData();
    in.MLen = Doc->MLen();
    in.MonStart = Doc->MonStart();
    in.Sensor = Sensor();
    in.DataName = Doc->DataName();
    in.ReportDate = Now();
    in.Tariffs = &Tariffs;
    if (const TStatus st = WriteMonthReport(dlg.selectedFiles().constFirst(), in); !st)
        ErrorDialog(st.error());
}
