// The file chooser: folder combo box, a file list filtered by type, back navigation.
#include "ShellFileDlg.h"

#include <QComboBox>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include "controls/ModalSeam.h"
#include "controls/MsgBoxes.h"
#include "controls/ShellCombo.h"
#include "controls/ShellList.h"
#include "controls/ShellRoots.h"
#include "platform/IniFile.h"

// Lets the user pick a file by list, keyboard or typed name and hands the text of the name box
// back through Execute. The folder combo box leads: navigation sets its path, and its change
// handler passes the folder on to the list and records the way back. The list in turn fills the
// name box when a file is clicked or highlighted. Folders load in the background, so a name that
// cannot be selected yet waits in FPendingName until a load brings it. BuildForm has to run first,
// since the filter, the sizes and the INI state all use its widgets.
TShellFileDialog::TShellFileDialog(QWidget* parent) : TShellDialogBase(parent) {
    setObjectName(QStringLiteral("ShellFileDialog"));
    BuildForm();
    resize(585, 367);
    ShellListView->SetColumnWidthsX({30, 12, 15, 18});
    SetFilter(QStringLiteral("Alle Dateien (*.*)|*.*"));
    CentreOnScreen();
}

// Saving belongs here and not in the base class: HistoryBox and WriteIniState still resolve to
// this class, and the child widgets are not destroyed until the base destructors run.
TShellFileDialog::~TShellFileDialog() {
    SaveToIni();
}

// Widgets made without a parent are adopted by the dialog once their layout is placed in it, so
// none is deleted by hand.
void TShellFileDialog::BuildForm() {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    pnlTop = new QWidget;
    pnlTop->setObjectName(QStringLiteral("pnlTop"));
    pnlTop->setFixedHeight(41);
    auto* top = new QHBoxLayout(pnlTop);
    top->setContentsMargins(8, 4, 8, 4);
    Label2 = new QLabel(QStringLiteral("Verzeichnis:"));
    Label2->setObjectName(QStringLiteral("Label2"));
    ShellComboBox = new TShellComboBox;
    ShellComboBox->setObjectName(QStringLiteral("ShellComboBox"));
    ShellComboBox->SetShowHidden(true);
    spbLast = MakeToolButton(QStringLiteral("spbLast"), QStyle::SP_ArrowBack,
                             QStringLiteral("Zum zuletzt angezeigten Ordner wechseln"));
    top->addWidget(Label2);
    top->addWidget(ShellComboBox, 1);
    top->addWidget(spbLast);
    AddNavButtons(top, spbHome, spbUp, spbNew);
    outer->addWidget(pnlTop);

    auto* middle = new QHBoxLayout;
    middle->setSpacing(0);
    pnlLeft = new QWidget;
    pnlLeft->setObjectName(QStringLiteral("pnlLeft"));
    pnlLeft->setFixedWidth(106);
    auto* places = new QVBoxLayout(pnlLeft);
    places->setContentsMargins(1, 1, 1, 1);
    places->setSpacing(0);
    AddPlaceButtons(places, QSize(104, 56));
    middle->addWidget(pnlLeft);
    ShellListView = new TShellListView(true);
    ShellListView->setObjectName(QStringLiteral("ShellListView"));
    middle->addWidget(ShellListView, 1);
    outer->addLayout(middle, 1);

    pnlBottom = new QWidget;
    pnlBottom->setObjectName(QStringLiteral("pnlBottom"));
    pnlBottom->setFixedHeight(76);
    auto* grid = new QGridLayout(pnlBottom);
    grid->setContentsMargins(8, 6, 8, 6);
    Label1 = new QLabel(QStringLiteral("Dateiname:"));
    Label1->setObjectName(QStringLiteral("Label1"));
    cbSelectedFile = new QComboBox;
    cbSelectedFile->setObjectName(QStringLiteral("cbSelectedFile"));
    cbSelectedFile->setEditable(true);
    // Without this the combo box would add typed text by itself on Enter; entries are to come only
    // through AddToHistory and the INI file.
    cbSelectedFile->setInsertPolicy(QComboBox::NoInsert);
    // What is typed is what is taken: no completion from the history.
    cbSelectedFile->setCompleter(nullptr);
    Label3 = new QLabel(QStringLiteral("Datei-Typ:"));
    Label3->setObjectName(QStringLiteral("Label3"));
    cbFilter = new QComboBox;
    cbFilter->setObjectName(QStringLiteral("cbFilter"));
    MakeOkCancel(btbOK, btbCancel);
    // Makes Enter in the name box press OK.
    btbOK->setDefault(true);
    grid->addWidget(Label1, 0, 0);
    grid->addWidget(cbSelectedFile, 0, 1);
    grid->addWidget(btbOK, 0, 2);
    grid->addWidget(Label3, 1, 0);
    grid->addWidget(cbFilter, 1, 1);
    grid->addWidget(btbCancel, 1, 2);
    grid->setColumnStretch(1, 1);
    outer->addWidget(pnlBottom);

    // Refresh shares the filter's handler, which applies the mask again, rereads the folder and
    // selects the typed name once more.
    PopupMenu = MakePopupMenu([this] { spbNewClick(); }, [this] { itmDeleteClick(); },
                              [this] { cbFilterChange(); });

    connect(spbLast, &QToolButton::clicked, this, &TShellFileDialog::spbLastClick);
    connect(spbHome, &QToolButton::clicked, this, &TShellFileDialog::spbHomeClick);
    connect(spbUp, &QToolButton::clicked, this, &TShellFileDialog::spbUpClick);
    connect(spbNew, &QToolButton::clicked, this, &TShellFileDialog::spbNewClick);
    // activated fires only on a choice by the user, so the setCurrentIndex in SetFilter does not
    // start cbFilterChange.
    connect(cbFilter, qOverload<int>(&QComboBox::activated), this,
            &TShellFileDialog::cbFilterChange);
    connect(ShellComboBox, &TShellComboBox::Changed, this, &TShellFileDialog::ShellComboBoxChange);
    connect(ShellListView, &QAbstractItemView::clicked, this,
            &TShellFileDialog::ShellListViewClick);
    connect(ShellListView, &QAbstractItemView::doubleClicked, this,
            &TShellFileDialog::ShellListViewDblClick);
    connect(ShellListView, &QWidget::customContextMenuRequested, this,
            &TShellFileDialog::ShellListViewPopup);
    connect(ShellListView, &TShellListView::Highlighted, this,
            &TShellFileDialog::ShellListViewHighlight);
    ShellListView->installEventFilter(this);
    // Tried after each load; the name is forgotten only once it has been found, so a load that
    // lacks it leaves the wait in place.
    connect(ShellListView, &TShellListView::FolderLoaded, this, [this] {
        if (!FPendingName.isEmpty() && ShellListView->SelectFileNamed(FPendingName))
            FPendingName.clear();
    });
    connect(btbOK, &QPushButton::clicked, this, &TShellFileDialog::btbOKClick);
}

// Takes pairs of caption and mask parted by "|": "Text|*.txt|Alle|*.*" splits into four parts and
// gives two entries, with "*.txt" as the active mask. A last part without a partner is ignored.
// With no pair at all the index is -1 and the mask is empty.
void TShellFileDialog::SetFilter(const QString& typeFilter) {
    cbFilter->clear();
    const QStringList parts = typeFilter.split(QLatin1Char('|'));
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) cbFilter->addItem(parts[i], parts[i + 1]);
    cbFilter->setCurrentIndex(cbFilter->count() > 0 ? 0 : -1);
    ShellListView->SetMask(cbFilter->currentData().toString());
}

// Filename is both the preset and the result; on cancel it keeps the caller's value. The dialog
// object can be run again, so filter, folder and back path are set anew on each call.
bool TShellFileDialog::Execute(const QString& ATitle, const QString& TypeFilter,
                               const QString& InitialDir, const QString& DefaultDir,
                               TOpenOptions Options, QString& Filename) {
    setWindowTitle(ATitle);
    FDefaultDir = DefaultDir;
    SetFilter(TypeFilter);
    FOptions = Options;
    const ShellRoots::TStart start = ShellRoots::StartFolder(InitialDir, DefaultDir);
    ShellComboBox->SetRootPath(start.Root, start.Dir);
    // Read afresh: a file may have changed since the chooser last listed its folder.
    ShellListView->Refresh();
    // Cleared after the start folder is set, so that reaching it leaves no step to go back to.
    FLastPaths.clear();
    FLastPath = start.Dir;
    spbLast->setEnabled(false);
    // Without a default folder there is no home to go to.
    spbHome->setEnabled(!FDefaultDir.isEmpty());
    SelectNamed(Filename);
    // Follows SelectNamed so that the box ends up with Filename exactly as passed, whatever the
    // selection may have written there.
    cbSelectedFile->setEditText(Filename);
    // Typing goes into the name box from the start.
    cbSelectedFile->setFocus();
    if (ModalSeam::Exec(this) != QDialog::Accepted) return false;
    Filename = cbSelectedFile->currentText();
    return true;
}

// Only the name part counts: "C:/data/a.txt" looks for "a.txt" in the folder shown. Dropping the
// old pending name first keeps an earlier request from selecting something in a later load.
void TShellFileDialog::SelectNamed(const QString& fileName) {
    const QString name = QFileInfo(fileName).fileName();
    ShellListView->setCurrentIndex(QModelIndex());
    FPendingName.clear();
    // The folder is read in the background: the entry may come later.
    if (!name.isEmpty() && !ShellListView->SelectFileNamed(name)) FPendingName = name;
}

// The name is selected last, because a new mask and a reread can change which entries the list
// holds.
void TShellFileDialog::cbFilterChange() {
    ShellListView->SetMask(cbFilter->currentData().toString());
    ShellListView->Refresh();
    SelectNamed(cbSelectedFile->currentText());
}

// All folder changes made through the combo box arrive here, which keeps list, tooltip and back
// path in step. Navigation should therefore set the combo box and not the list.
void TShellFileDialog::ShellComboBoxChange() {
    const QString p = ShellComboBox->Path();
    ShellComboBox->setToolTip(p);
    ShellListView->SetFolder(p);
    RecordLastPath();
}

// Writes the full path, not just the name. A click on a folder leaves the name box alone, so a
// typed name survives browsing.
void TShellFileDialog::ShellListViewClick(const QModelIndex& index) {
    const QFileSystemModel* m = ShellListView->FileModel();
    if (index.isValid() && !m->isDir(index)) cbSelectedFile->setEditText(m->filePath(index));
}

void TShellFileDialog::ShellListViewHighlight(const QModelIndex& index) {
    // Moving through the list with the keys picks as a click does.
    ShellListViewClick(index);
}

bool TShellFileDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == ShellListView && event->type() == QEvent::KeyPress) {
        const auto* k = static_cast<QKeyEvent*>(event);
        const QModelIndex current = ShellListView->currentIndex();
        // Enter on a highlighted folder opens it; on a file it reaches the OK button.
        if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && current.isValid() &&
            ShellListView->FileModel()->isDir(current)) {
            ShellListViewDblClick(current);
            // The key is used up here; passed on, it could also reach the default button and
            // trigger OK.
            return true;
        }
    }
    return TShellDialogBase::eventFilter(watched, event);
}

// A folder moves the combo box and keeps the dialog open. A file closes the dialog directly
// without going through btbOKClick, so the history entry is made here too.
void TShellFileDialog::ShellListViewDblClick(const QModelIndex& index) {
    const QFileSystemModel* m = ShellListView->FileModel();
    if (!index.isValid()) return;
    const QString path = m->filePath(index);
    if (m->isDir(index)) {
        ShellComboBox->SetRootPath(ShellRoots::MyComputer, path);
        return;
    }
    cbSelectedFile->setEditText(path);
    AddToHistory(cbSelectedFile, path);
    accept();
}

// When TakeTypedName returns false the dialog stays open. The box is read after that call, and
// Execute reads the same text once accept has ended the dialog.
void TShellFileDialog::btbOKClick() {
    // An empty name is no answer; a folder is opened rather than returned.
    if (!TakeTypedName()) return;
    AddToHistory(cbSelectedFile, cbSelectedFile->currentText());
    accept();
}

// Runs on every show, so the desktop button follows the present state of the desktop folder.
// Execute selects the preset file before the window is visible; the scroll is repeated here, when
// the list has its real size.
void TShellFileDialog::showEvent(QShowEvent* event) {
    TShellDialogBase::showEvent(event);
    FitFormToWorkArea(this);
    UpdatePlaceButtons();
    if (ShellListView->currentIndex().isValid())
        ShellListView->scrollTo(ShellListView->currentIndex());
}

void TShellFileDialog::ShellListViewPopup(const QPoint& pos) {
    // A right click picks the entry under the mouse; on empty space the folder shown is meant.
    const QModelIndex idx = ShellListView->indexAt(pos);
    if (idx.isValid()) {
        ShellListView->setCurrentIndex(idx);
    } else {
        // Selection and current index are separate in Qt; both are cleared so that no entry still
        // counts as picked.
        ShellListView->clearSelection();
        ShellListView->setCurrentIndex(QModelIndex());
    }
    // indexAt and pos use viewport coordinates, so the viewport does the mapping. popup returns at
    // once and the chosen action runs later.
    PopupMenu->popup(ShellListView->viewport()->mapToGlobal(pos));
}

QComboBox* TShellFileDialog::HistoryBox() const {
    return cbSelectedFile;
}

// Two non-empty names are enough; the file itself is not checked, and ReadIniState copes with
// missing keys.
bool TShellFileDialog::AcceptIni(const QString& IniName, const QString& Section) const {
    return !IniName.isEmpty() && !Section.isEmpty();
}

// The present geometry serves as the default, so a missing key changes nothing: without "Width" a
// freshly built dialog stays 585 wide.
void TShellFileDialog::ReadIniState(const TIniFile& ini) {
    const QString s = FIniSection;
    const int t = ini.ReadInteger(s, QStringLiteral("Top"), y());
    const int l = ini.ReadInteger(s, QStringLiteral("Left"), x());
    const int w = ini.ReadInteger(s, QStringLiteral("Width"), width());
    const int h = ini.ReadInteger(s, QStringLiteral("Height"), height());
    move(l, t);
    resize(w, h);
}

// Only the size is written, since SaveToIni has stored Top and Left. width and height leave out
// the window frame, just as resize does, so the size does not grow from one session to the next.
void TShellFileDialog::WriteIniState(TIniFile& ini) {
    ini.WriteInteger(FIniSection, QStringLiteral("Width"), width());
    ini.WriteInteger(FIniSection, QStringLiteral("Height"), height());
}
