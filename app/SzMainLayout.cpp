// Layout of the main window: top bar, menu and page control.
#include "app/PaintBox.h"
#include "app/SzMain.h"
#include "controls/Named.h"
#include "controls/NumberEd.h"
#include "util/MonthNames.h"

#include <QAction>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Creates the widgets of the main window and stores them in members that the window's handlers
// read and change. BuildTopBar makes the row of controls, BuildMenu the actions with their
// shortcuts, and BuildPages three tabs. Apart from the two paint callbacks in BuildPages, no
// signal is connected here, so code that connects the actions, such as SetupOutput, has to run
// after BuildMenu. BuildPages dereferences Doc, which must exist by then. IconButton takes its
// picture from the parent's style and fixes the button at 24 by 24 pixels.
QToolButton* IconButton(QWidget* parent, const char* name, QStyle::StandardPixmap icon,
                        const QString& hint) {
    auto* b = Named(new QToolButton(parent), name);
    b->setIcon(parent->style()->standardIcon(icon));
    b->setToolTip(hint);
    b->setAutoRaise(false);
    b->setFixedSize(24, 24);
    return b;
}

} // namespace

void TfrmMain::BuildTopBar() {
    Panel2 = Named(new QWidget(this), "Panel2");
    Panel2->setFixedHeight(41);
    auto* l = new QHBoxLayout(Panel2);
    // Everything fits the design width of 786 pixels with a few to spare.
    l->setContentsMargins(4, 0, 4, 0);
    l->setSpacing(3);

    // Widgets are created in the order in which they are laid out below. Qt derives the Tab order
    // from creation, so a control created at another place in this sequence would be reached out
    // of turn.
    Label1 = Named(new QLabel(QStringLiteral("Sensor:"), Panel2), "Label1");
    edtSensor = Named(new QSpinBox(Panel2), "edtSensor");
    // The spin box clamps what is set from outside: a sensor number of 30 read from the settings
    // or a month file ends up as 23, and 0 as 1.
    edtSensor->setRange(1, 23);
    edtSensor->setValue(1);
    edtSensor->setFixedWidth(44);
    rbS = Named(new QRadioButton(QStringLiteral("Strom"), Panel2), "rbS");
    rbG = Named(new QRadioButton(QStringLiteral("Gas"), Panel2), "rbG");
    rbW = Named(new QRadioButton(QStringLiteral("Wasser"), Panel2), "rbW");
    // Radio buttons with the same parent exclude one another. Checking one here starts the group
    // with a defined kind of meter, and ApplyUnits later needs to check just the new one.
    rbS->setChecked(true);

    btnFirstMonth = IconButton(Panel2, "btnFirstMonth", QStyle::SP_MediaSkipBackward,
                               QStringLiteral("auf Januar"));
    btnPriorMonth = IconButton(Panel2, "btnPriorMonth", QStyle::SP_ArrowLeft,
                               QStringLiteral("ein Monat zurück"));
    cbxMonth = Named(new QComboBox(Panel2), "cbxMonth");
    // The index in the list is the month minus one: ShowMonth selects MonthOf - 1 and
    // cbxMonthCloseUp adds 1, so index 2 means March. The list must start with January and have no
    // extra entry.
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
    // The list type is spelled out because tool buttons and a combo box have different pointer
    // types, from which a plain braced list could not be deduced.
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
    // Entries without a key get an empty sequence, which means no shortcut. With
    // Qt::WindowShortcut a key works wherever the focus is in this window. Two entries must not
    // share a key, as Qt then reports an ambiguity and triggers neither; F5 and Shift+F5 count as
    // different.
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

void TfrmMain::BuildPages() {
    PageControl = Named(new QTabWidget(this), "PageControl");

    // The pages start without this tab widget as parent; addTab at the end hands them over, and
    // the tab widget then owns them.
    tsDiagramm = Named(new QWidget, "tsDiagramm");
    auto* dl = new QVBoxLayout(tsDiagramm);
    dl->setContentsMargins(0, 0, 0, 0);
    dl->setSpacing(0);
    pbLeistung = Named(new TPaintBox(tsDiagramm), "pbLeistung");
    pbLeistung->OnPaint = [this] { pbLeistungPaint(); };
    Chart = new TChartPanel(*Doc, FDt, *this, tsDiagramm);
    dl->addWidget(pbLeistung, 1);
    dl->addWidget(Chart);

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

    // One widget under two pointers: tsTabelle is compared with the current page, Table gives
    // access to the table's own methods.
    tsTabelle = Table = new TTablePage(*Doc, *this);

    // The first tab added becomes the current one, so the time chart is in front until another
    // page is selected.
    PageControl->addTab(tsDiagramm, QStringLiteral("Zeitverlauf"));
    PageControl->addTab(tsVerbrauch, QStringLiteral("Verbrauch"));
    PageControl->addTab(tsTabelle, QStringLiteral("Messwerte-Tabelle"));
}
