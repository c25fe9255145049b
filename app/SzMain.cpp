// The main window's life: construction, start-up, show, activation and end.
#include "app/SzMain.h"
#include "app/HelpWindow.h"
#include "app/PaintBox.h"
#include "controls/NumberEd.h"
#include "controls/ProgWind.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QFileInfo>
#include <QFont>
#include <QKeyEvent>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QShowEvent>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

TStartInfo TStartInfo::FromApplication() {
    TStartInfo s;
    s.ProgramFile = QCoreApplication::applicationFilePath();
    s.Arguments = QCoreApplication::arguments().mid(1);
    return s;
}

TfrmMain::TfrmMain(const TStartInfo& start, QWidget* parent)
    : QMainWindow(parent), Doc(new TMonthDocument(this)), FStart(start) {
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QStringLiteral("Strovia") + start.TitleNote);
    // The window was laid out for a small sans-serif face; Arial maps to Liberation Sans.
    setFont(QFont(QStringLiteral("Arial"), 8));
    BuildMenu();
    BuildTopBar();
    BuildPages();
    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("Client"));
    auto* l = new QVBoxLayout(client);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    l->addWidget(Panel2);
    l->addWidget(PageControl, 1);
    setCentralWidget(client);
    resize(786, 501 + menuBar()->sizeHint().height());
    ConnectControls();
    ObserveDocument();
    FormCreate();
    // The reusable dialogs follow the window, in this order: import options, database import,
    // progress window, file and folder chooser, export options.
    SetupImport();
    SetupMdb();
    SetupProgress();
    SetupFollower();
    SetupPath();
    SetupExport();
    SetupOutput();
    SetupCheck();
    SetupTariffs();
    SetupYear();
    InstallEnterKey();
}

void TfrmMain::SetupProgress() {
    ProgressWindow = new TProgressWindow(this);
    // A load's brief progress display must not take the keyboard away from the window.
    ProgressWindow->setAttribute(Qt::WA_ShowWithoutActivating);
}

TfrmMain::~TfrmMain() {
    // The controls outlive this class's part of the object and still signal (focus leaves
    // the pickers while the window goes away): their handlers, the window's and the pages',
    // must not run any more.
    for (QObject* child : findChildren<QObject*>())
        for (const QObject* receiver : {static_cast<QObject*>(this), static_cast<QObject*>(Table),
                                        static_cast<QObject*>(Chart)})
            QObject::disconnect(child, nullptr, receiver, nullptr);
    Doc->disconnect();
    FormDestroy();
}

int TfrmMain::Sensor() const {
    return edtSensor->value();
}

void TfrmMain::ConnectControls() {
    connect(edtSensor, &QSpinBox::valueChanged, this, [this] { edtSensorChange(); });
    for (QRadioButton* rb : {rbS, rbG, rbW})
        connect(rb, &QRadioButton::clicked, this, [this] { rbModeClick(); });
    const std::pair<QToolButton*, void (TfrmMain::*)()> buttons[] = {
        {btnFirstMonth, &TfrmMain::btnFirstMonthClick},
        {btnPriorMonth, &TfrmMain::btnPriorMonthClick},
        {btnNextMonth, &TfrmMain::btnNextMonthClick},
        {btnLastMonth, &TfrmMain::btnLastMonthClick},
        {btnPriorYear, &TfrmMain::btnPriorYearClick},
        {btnNextYear, &TfrmMain::btnNextYearClick},
        {btnUpdate, &TfrmMain::btnUpdateClick},
        {btnClose, &TfrmMain::btnCloseClick}};
    for (const auto& [button, handler] : buttons)
        connect(button, &QToolButton::clicked, this, [this, h = handler] { (this->*h)(); });
    connect(btnToday, &QPushButton::clicked, this, [this] { btnTodayClick(); });
    connect(btnImport, &QPushButton::clicked, this, [this] { btnImportClick(); });
    connect(cbxMonth, &QComboBox::activated, this, [this] { cbxMonthCloseUp(); });
    connect(edtYear, &TRangeEdit::Exit, this, [this] { edtYearExit(); });

    const std::pair<QAction*, void (TfrmMain::*)()> items[] = {
        {itmPath, &TfrmMain::itmPathClick},         {itmCsv, &TfrmMain::btnImportClick},
        {itmCsvAll, &TfrmMain::itmCsvAllClick},     {itmEnProf, &TfrmMain::itmEnProfClick},
        {itmExportData, &TfrmMain::itmExportClick}, {itmExpOptions, &TfrmMain::itmExpOptionsClick},
        {itmEnde, &TfrmMain::btnCloseClick},        {itmHelp, &TfrmMain::itmHelpClick},
        {itmVersion, &TfrmMain::itmInfoClick}};
    for (const auto& [item, handler] : items)
        connect(item, &QAction::triggered, this, [this, h = handler] { (this->*h)(); });

    connect(PageControl, &QTabWidget::currentChanged, this, [this] { PageControlChange(); });

    // The next or the previous page from anywhere in the window, as tabbed windows have it; the
    // tab widget alone knows these keys only while it holds the focus.
    const std::pair<QKeyCombination, int> pageKeys[] = {
        {Qt::CTRL | Qt::Key_PageDown, 1},
        {Qt::CTRL | Qt::Key_PageUp, -1},
        {Qt::CTRL | Qt::Key_Tab, 1},
        {Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab, -1}};
    for (const auto& [key, step] : pageKeys) {
        auto* shortcut = new QShortcut(QKeySequence(key), this);
        connect(shortcut, &QShortcut::activated, this, [this, step = step] {
            const int n = PageControl->count();
            PageControl->setCurrentIndex((PageControl->currentIndex() + step + n) % n);
        });
    }
}

// The window sees every key first (key preview): Enter moves the focus on instead of
// reaching the control.
void TfrmMain::InstallEnterKey() {
    for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);
}

bool TfrmMain::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        auto* w = qobject_cast<QWidget*>(watched);
        // The year chart takes Enter itself: it shows the chosen period.
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && w &&
            w->window() == this && !qobject_cast<TYearChartBox*>(w)) {
            focusNextPrevChild(!(key->modifiers() & Qt::ShiftModifier));
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void TfrmMain::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (!event->spontaneous()) FormShow();
}

// The window counts as activated when it is first shown and when it takes over from another
// window of the program (a dialog, a message box): the view is refreshed then. Coming back from
// another program leaves the view, and the table's current record, as the user left them.
void TfrmMain::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (event->type() != QEvent::ActivationChange) return;
    if (!isActiveWindow())
        FActivateOnReturn = QApplication::activeWindow() != nullptr;
    else if (FActivateOnReturn)
        FormActivate();
}

void TfrmMain::FormShow() {
    raise();
    activateWindow();
    PageControl->setCurrentIndex(0);
}

void TfrmMain::FormActivate() {
    SetupPlotFields();
    RefreshView();
}

void TfrmMain::FormDestroy() {
    if (FHelp) {
        FHelp->close();
        delete FHelp;
        FHelp = nullptr;
    }
    WriteSettings();
    FreePlots();
}

void TfrmMain::btnCloseClick() {
    close();
}
