// Layout of the main window: top bar, menu, page control and the chart page's bottom panel.
#include "app/DateTyping.h"
#include "app/PaintBox.h"
#include "app/SzMain.h"
#include "controls/Named.h"
#include "controls/NumberEd.h"
#include "util/MonthNames.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStyle>
#include <QTabWidget>
#include <QTimeEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

QToolButton* IconButton(QWidget* parent, const char* name, QStyle::StandardPixmap icon,
                        const QString& hint) {
    auto* b = Named(new QToolButton(parent), name);
    b->setIcon(parent->style()->standardIcon(icon));
    b->setToolTip(hint);
    b->setAutoRaise(false);
    b->setFixedSize(24, 24);
    return b;
}

QToolButton* ArrowButton(QWidget* parent, const char* name, Qt::ArrowType arrow,
                         const QString& hint) {
    auto* b = Named(new QToolButton(parent), name);
    b->setArrowType(arrow);
    b->setToolTip(hint);
    b->setFixedSize(16, 11);
    return b;
}

// Two small arrow buttons stacked, as beside the pickers and the scale box.
QWidget* UpDown(QWidget* parent, QToolButton* up, QToolButton* down) {
    auto* box = new QWidget(parent);
    auto* l = new QVBoxLayout(box);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    up->setParent(box);
    down->setParent(box);
    l->addWidget(up);
    l->addWidget(down);
    return box;
}

} // namespace

void TfrmMain::BuildTopBar() {
    Panel2 = Named(new QWidget(this), "Panel2");
    Panel2->setFixedHeight(41);
    auto* l = new QHBoxLayout(Panel2);
    // Everything fits the design width of 786 pixels with a few to spare.
    l->setContentsMargins(4, 0, 4, 0);
    l->setSpacing(3);

    Label1 = Named(new QLabel(QStringLiteral("Sensor:"), Panel2), "Label1");
    edtSensor = Named(new QSpinBox(Panel2), "edtSensor");
    edtSensor->setRange(1, 23);
    edtSensor->setValue(1);
    edtSensor->setFixedWidth(44);
    rbS = Named(new QRadioButton(QStringLiteral("Strom"), Panel2), "rbS");
    rbG = Named(new QRadioButton(QStringLiteral("Gas"), Panel2), "rbG");
    rbW = Named(new QRadioButton(QStringLiteral("Wasser"), Panel2), "rbW");
    rbS->setChecked(true);

    btnFirstMonth = IconButton(Panel2, "btnFirstMonth", QStyle::SP_MediaSkipBackward,
                               QStringLiteral("auf Januar"));
    btnPriorMonth = IconButton(Panel2, "btnPriorMonth", QStyle::SP_ArrowLeft,
                               QStringLiteral("ein Monat zurück"));
    cbxMonth = Named(new QComboBox(Panel2), "cbxMonth");
    cbxMonth->addItems(GermanMonthNames());
    cbxMonth->setMaxVisibleItems(12);
    cbxMonth->setToolTip(QStringLiteral("Monat auswählen"));
    cbxMonth->setFixedWidth(88);
    btnNextMonth =
        IconButton(Panel2, "btnNextMonth", QStyle::SP_ArrowRight, QStringLiteral("ein Monat vor"));
    btnLastMonth = IconButton(Panel2, "btnLastMonth", QStyle::SP_MediaSkipForward,
                              QStringLiteral("auf Dezember"));
    btnPriorYear = IconButton(Panel2, "btnPriorYear", QStyle::SP_MediaSeekBackward,
                              QStringLiteral("ein Jahr zurück"));
    edtYear = Named(new TRangeEdit(Panel2), "edtYear");
    edtYear->SetMinValue(1900);
    edtYear->SetMaxValue(2100);
    edtYear->SetDigits(4);
    edtYear->setMaxLength(4);
    edtYear->setAlignment(Qt::AlignCenter);
    edtYear->SetValue(2000);
    edtYear->setFixedWidth(44);
    btnNextYear = IconButton(Panel2, "btnNextYear", QStyle::SP_MediaSeekForward,
                             QStringLiteral("ein Jahr vor"));

    btnUpdate =
        IconButton(Panel2, "btnUpdate", QStyle::SP_BrowserReload, QStringLiteral("Aktualisieren"));
    btnToday = Named(new QPushButton(QStringLiteral("Heute"), Panel2), "btnToday");
    btnImport = Named(new QPushButton(QStringLiteral("Daten importieren"), Panel2), "btnImport");
    btnClose = IconButton(Panel2, "btnClose", QStyle::SP_DialogCloseButton, QStringLiteral("Ende"));
    for (QPushButton* b : {btnToday, btnImport}) b->setFixedHeight(25);
    btnToday->setFixedWidth(48);

    l->addWidget(Label1);
    l->addWidget(edtSensor);
    l->addSpacing(4);
    l->addWidget(rbS);
    l->addWidget(rbG);
    l->addWidget(rbW);
    l->addSpacing(4);
    for (QWidget* w : std::initializer_list<QWidget*>{btnFirstMonth, btnPriorMonth, cbxMonth,
                                                      btnNextMonth, btnLastMonth})
        l->addWidget(w);
    l->addSpacing(4);
    l->addWidget(btnPriorYear);
    l->addWidget(edtYear);
    l->addWidget(btnNextYear);
    l->addStretch(1);
    l->addWidget(btnUpdate);
    l->addWidget(btnToday);
    l->addWidget(btnImport);
    l->addWidget(btnClose);
}

void TfrmMain::BuildMenu() {
    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("MainMenu"));
    auto item = [this](QMenu* menu, const QString& text, const char* name,
                       QKeySequence key = QKeySequence()) {
        QAction* a = menu->addAction(text);
        a->setObjectName(QLatin1String(name));
        a->setShortcut(key);
        a->setShortcutContext(Qt::WindowShortcut);
        return a;
    };
    mnuDaten = Named(bar->addMenu(QStringLiteral("&Daten")), "mnuDaten");
    itmPath = item(mnuDaten, QStringLiteral("&Verzeichnis .."), "itmPath", Qt::Key_F4);
    mnuImport = Named(mnuDaten->addMenu(QStringLiteral("&Importieren")), "mnuImport");
    itmCsv = item(mnuImport, QStringLiteral("aus SLK oder CSV .."), "itmCsv", Qt::Key_F5);
    itmCsvAll = item(mnuImport, QStringLiteral("Alle Sensoren aus SLK oder CSV .."), "itmCsvAll",
                     Qt::SHIFT | Qt::Key_F5);
    itmEnProf =
        item(mnuImport, QStringLiteral("von EnergyProfessional .."), "itmEnProf", Qt::Key_F6);
    mnuExport = Named(mnuDaten->addMenu(QStringLiteral("&Exportieren")), "mnuExport");
    itmExportData = item(mnuExport, QStringLiteral("&Starten .."), "itmExportData", Qt::Key_F2);
    itmExpOptions = item(mnuExport, QStringLiteral("&Einstellungen .."), "itmExpOptions");
    mnuDaten->addSeparator();
    itmPrint = item(mnuDaten, QStringLiteral("&Drucken .."), "itmPrint", Qt::CTRL | Qt::Key_P);
    itmPrintPreview = item(mnuDaten, QStringLiteral("Druckvors&chau .."), "itmPrintPreview");
    itmSaveChart = item(mnuDaten, QStringLiteral("Diagramm &speichern .."), "itmSaveChart");
    itmReport = item(mnuDaten, QStringLiteral("&Monatsbericht .."), "itmReport");
    mnuDaten->addSeparator();
    itmEnde = item(mnuDaten, QStringLiteral("&Ende"), "itmEnde");
    mnuInfo = Named(bar->addMenu(QStringLiteral("&Info")), "mnuInfo");
    itmHelp = item(mnuInfo, QStringLiteral("&Hilfe"), "itmHelp", Qt::Key_F1);
    itmVersion = item(mnuInfo, QStringLiteral("&Version"), "itmVersion");
}

void TfrmMain::BuildChartPanel(QWidget* page) {
    Panel3 = Named(new QWidget(page), "Panel3");
    auto* l = new QHBoxLayout(Panel3);
    l->setContentsMargins(4, 4, 4, 4);
    l->setSpacing(2);

    Label4 = Named(new QLabel(QStringLiteral("Anfang:"), Panel3), "Label4");
    dtpDAnfang = Named(new QDateEdit(Panel3), "dtpDAnfang");
    dtpZAnfang = Named(new QTimeEdit(Panel3), "dtpZAnfang");
    sbAnfUp = ArrowButton(Panel3, "sbAnfUp", Qt::UpArrow, QStringLiteral("ein Tag später"));
    sbAnfDn = ArrowButton(Panel3, "sbAnfDn", Qt::DownArrow, QStringLiteral("ein Tag früher"));
    Label5 = Named(new QLabel(QStringLiteral("Ende:"), Panel3), "Label5");
    dtpDEnde = Named(new QDateEdit(Panel3), "dtpDEnde");
    dtpZEnde = Named(new QTimeEdit(Panel3), "dtpZEnde");
    sbEndUp = ArrowButton(Panel3, "sbEndUp", Qt::UpArrow, QStringLiteral("ein Tag später"));
    sbEndDn = ArrowButton(Panel3, "sbEndDn", Qt::DownArrow, QStringLiteral("ein Tag früher"));
    for (QDateEdit* d : {dtpDAnfang, dtpDEnde}) {
        d->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
        d->setCalendarPopup(true);
        new TDateTyping(d);
    }
    for (QTimeEdit* t : {dtpZAnfang, dtpZEnde}) {
        t->setDisplayFormat(QStringLiteral("HH:mm"));
        t->setButtonSymbols(QAbstractSpinBox::NoButtons);
        new TDateTyping(t);
    }
    Label6 = Named(new QLabel(QStringLiteral("Bereich:"), Panel3), "Label6");
    edtYRange = Named(new TFloatRangeEdit(Panel3), "edtYRange");
    edtYRange->SetDigits(5);
    edtYRange->SetDecimal(1);
    edtYRange->SetMinValue(0.1);
    edtYRange->SetMaxValue(1000);
    edtYRange->SetValue(1);
    edtYRange->setAlignment(Qt::AlignCenter);
    edtYRange->setFixedWidth(52);
    sbScaleUp = ArrowButton(Panel3, "sbScaleUp", Qt::UpArrow, QString());
    sbScaleDn = ArrowButton(Panel3, "sbScaleDn", Qt::DownArrow, QString());
    lblUnit1 = Named(new QLabel(QStringLiteral("kW"), Panel3), "lblUnit1");
    lblUnit1->setMinimumWidth(26);
    Label2 = Named(new QLabel(QStringLiteral("Summe:"), Panel3), "Label2");
    edtSum = Named(new QLineEdit(Panel3), "edtSum");
    edtSum->setReadOnly(true);
    edtSum->setFocusPolicy(Qt::ClickFocus);
    edtSum->setAlignment(Qt::AlignRight);
    edtSum->setFixedWidth(62);
    lblUnit2 = Named(new QLabel(QStringLiteral("kWh"), Panel3), "lblUnit2");
    lblUnit2->setMinimumWidth(26);
    btnFix = Named(new QToolButton(Panel3), "btnFix");
    btnFix->setText(QStringLiteral("Zeitmarke"));
    btnFix->setCheckable(true);
    // As wide as the time mark's caption, so that pressing it never widens the panel.
    btnFix->setFixedWidth(
        btnFix->fontMetrics().horizontalAdvance(QStringLiteral("00.00.00 00:00")) + 12);

    l->addWidget(Label4);
    l->addWidget(dtpDAnfang);
    l->addWidget(dtpZAnfang);
    l->addWidget(UpDown(Panel3, sbAnfUp, sbAnfDn));
    l->addSpacing(4);
    l->addWidget(Label5);
    l->addWidget(dtpDEnde);
    l->addWidget(dtpZEnde);
    l->addWidget(UpDown(Panel3, sbEndUp, sbEndDn));
    l->addSpacing(4);
    l->addWidget(Label6);
    l->addWidget(edtYRange);
    l->addWidget(UpDown(Panel3, sbScaleUp, sbScaleDn));
    l->addWidget(lblUnit1);
    l->addStretch(1);
    l->addWidget(Label2);
    l->addWidget(edtSum);
    l->addWidget(lblUnit2);
    l->addSpacing(6);
    l->addWidget(btnFix);
}

void TfrmMain::BuildPages() {
    PageControl = Named(new QTabWidget(this), "PageControl");

    tsDiagramm = Named(new QWidget, "tsDiagramm");
    auto* dl = new QVBoxLayout(tsDiagramm);
    dl->setContentsMargins(0, 0, 0, 0);
    dl->setSpacing(0);
    pbLeistung = Named(new TPaintBox(tsDiagramm), "pbLeistung");
    pbLeistung->OnPaint = [this] { pbLeistungPaint(); };
    BuildChartPanel(tsDiagramm);
    dl->addWidget(pbLeistung, 1);
    dl->addWidget(Panel3);

    tsVerbrauch = Named(new QWidget, "tsVerbrauch");
    auto* vl = new QVBoxLayout(tsVerbrauch);
    vl->setContentsMargins(0, 0, 0, 0);
    vl->setSpacing(0);
    pnlVerbrauch = Named(new QFrame(tsVerbrauch), "pnlVerbrauch");
    pnlVerbrauch->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    pnlVerbrauch->setLineWidth(1);
    auto* pl = new QVBoxLayout(pnlVerbrauch);
    pl->setContentsMargins(1, 1, 1, 1);
    pbVerbrauch = Named(new TPaintBox(pnlVerbrauch), "pbVerbrauch");
    pbVerbrauch->OnPaint = [this] { pbVerbrauchPaint(); };
    pl->addWidget(pbVerbrauch);
    Panel4 = Named(new QWidget(tsVerbrauch), "Panel4");
    Panel4->setFixedHeight(6);
    vl->addWidget(pnlVerbrauch, 1);
    vl->addWidget(Panel4);

    tsTabelle = Named(new QWidget, "tsTabelle");
    lblUnit3 = Named(new QLabel(QStringLiteral("kWh"), tsTabelle), "lblUnit3");
    lblUnit4 = Named(new QLabel(QStringLiteral("kW"), tsTabelle), "lblUnit4");
    lblUnit5 = Named(new QLabel(QStringLiteral("kWh"), tsTabelle), "lblUnit5");
    lblUnit6 = Named(new QLabel(QStringLiteral("kWh"), tsTabelle), "lblUnit6");
    lblLastCol = Named(new QLabel(QStringLiteral("Max.Leistung:"), tsTabelle), "lblLastCol");
    BuildTablePage();

    PageControl->addTab(tsDiagramm, QStringLiteral("Zeitverlauf"));
    PageControl->addTab(tsVerbrauch, QStringLiteral("Verbrauch"));
    PageControl->addTab(tsTabelle, QStringLiteral("Messwerte-Tabelle"));
}
