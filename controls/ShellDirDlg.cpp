// The folder chooser: a folder tree below a named root, a file list beside it and a history.
#include "ShellDirDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include "controls/ButtonKeys.h"
#include "controls/ModalSeam.h"
#include "controls/MsgBoxes.h"
#include "controls/ShellList.h"
#include "controls/ShellRoots.h"
#include "controls/ShellTree.h"
#include "platform/IniFile.h"
#include "util/FileUtils.h"
#include "util/WinShell.h"

// Lets the user pick a folder from a tree, a history or by typing, with an optional file list
// beside the tree. BuildForm creates and connects the controls; Execute sets the start folder,
// runs the dialog and returns the text of the path box. A change in the tree goes through
// ShellTreeViewChange to the path box and, while FLinked is set, to the file list. ShowFiles
// switches the list on and off, and FLeftWidth and FRightWidth remember the pane widths across
// that, across hiding and in the ini file.
TShellDirDialog::TShellDirDialog(QWidget* parent) : TShellDialogBase(parent) {
    setObjectName(QStringLiteral("ShellDirDialog"));
    setWindowTitle(QStringLiteral("Verzeichnis auswählen"));
    BuildForm();
    resize(799, 326);
    ShellListView->SetColumnWidthsX({20, 10, 15, 15});
    CentreOnScreen();
}

// Saving has to happen here: in a base class destructor, virtual calls would no longer reach this
// class.
TShellDirDialog::~TShellDirDialog() {
    SaveToIni();
}

void TShellDirDialog::BuildForm() {
    Splitter = new QSplitter(Qt::Horizontal, this);
    Splitter->setObjectName(QStringLiteral("Splitter"));
    // Neither pane can be dragged down to nothing, so a width of 0 does not come from the user.
    Splitter->setChildrenCollapsible(false);
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(Splitter);

    PanelLeft = new QWidget;
    PanelLeft->setObjectName(QStringLiteral("PanelLeft"));
    // An explicit minimum overrides the one the layout would demand, so the splitter can make the
    // pane narrower than its contents ask for.
    PanelLeft->setMinimumWidth(1);
    auto* left = new QVBoxLayout(PanelLeft);
    left->setContentsMargins(0, 0, 0, 0);
    left->setSpacing(0);
    auto* top = new QHBoxLayout;
    top->setSpacing(0);
    left->addLayout(top, 1);

    panRoot = new QWidget;
    panRoot->setObjectName(QStringLiteral("panRoot"));
    panRoot->setFixedWidth(88);
    auto* places = new QVBoxLayout(panRoot);
    places->setContentsMargins(2, 2, 2, 2);
    places->setSpacing(0);
    AddPlaceButtons(places, QSize(84, 56));
    top->addWidget(panRoot);

    ShellTreeView = new TShellTreeView;
    ShellTreeView->setObjectName(QStringLiteral("ShellTreeView"));
    top->addWidget(ShellTreeView, 1);

    Panel1 = new QWidget;
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFixedHeight(91);
    auto* bottom = new QVBoxLayout(Panel1);
    bottom->setContentsMargins(8, 6, 8, 6);
    auto* row1 = new QHBoxLayout;
    Label1 = new QLabel(QStringLiteral("Verzeichnis:"));
    Label1->setObjectName(QStringLiteral("Label1"));
    cbxFiles = new QCheckBox(QStringLiteral("Dateien anzeigen"));
    cbxFiles->setObjectName(QStringLiteral("cbxFiles"));
    row1->addWidget(Label1);
    row1->addStretch(1);
    row1->addWidget(cbxFiles);
    AddNavButtons(row1, spbHome, spbUp, spbNew);
    bottom->addLayout(row1);
    cbxSelectedDir = new QComboBox;
    cbxSelectedDir->setObjectName(QStringLiteral("cbxSelectedDir"));
    cbxSelectedDir->setEditable(true);
    // Otherwise Enter in the box would add the typed text to the list; the history is meant to
    // grow through btbOKClick.
    cbxSelectedDir->setInsertPolicy(QComboBox::NoInsert);
    // What is typed is what is taken: no completion from the history.
    cbxSelectedDir->setCompleter(nullptr);
    cbxSelectedDir->setMinimumWidth(200);
    cbxSelectedDir->setMaximumWidth(391);
    bottom->addWidget(cbxSelectedDir);
    auto* row3 = new QHBoxLayout;
    row3->addStretch(1);
    MakeOkCancel(btbOK, btbCancel);
    btbOK->setAutoDefault(false);
    row3->addWidget(btbOK);
    row3->addWidget(btbCancel);
    bottom->addLayout(row3);
    left->addWidget(Panel1);
    Splitter->addWidget(PanelLeft);

    PanelRight = new QWidget;
    PanelRight->setObjectName(QStringLiteral("PanelRight"));
    PanelRight->setMinimumWidth(1);
    auto* right = new QVBoxLayout(PanelRight);
    right->setContentsMargins(0, 0, 0, 0);
    ShellListView = new TShellListView(false);
    ShellListView->setObjectName(QStringLiteral("ShellListView"));
    ShellListView->SetShowHidden(true);
    right->addWidget(ShellListView);
    Splitter->addWidget(PanelRight);
    // Extra width goes to the tree side when the dialog is resized, and the file list keeps its
    // width.
    Splitter->setStretchFactor(0, 1);
    Splitter->setStretchFactor(1, 0);
    Splitter->setSizes({FLeftWidth, FRightWidth});

    PopupMenu = MakePopupMenu([this] { spbNewClick(); }, [this] { itmDeleteClick(); },
                              [this] { itmUpdateClick(); });

    connect(spbHome, &QToolButton::clicked, this, &TShellDirDialog::spbHomeClick);
    connect(spbUp, &QToolButton::clicked, this, &TShellDirDialog::spbUpClick);
    connect(spbNew, &QToolButton::clicked, this, &TShellDirDialog::spbNewClick);
    // Connected to clicked, not toggled, so that setChecked in ReadIniState does not resize the
    // dialog through ShowFiles.
    connect(cbxFiles, &QCheckBox::clicked, this, &TShellDirDialog::cbxFilesClick);
    connect(btbOK, &QPushButton::clicked, this, &TShellDirDialog::btbOKClick);
    connect(ShellTreeView, &TShellTreeView::PathChanged, this,
            &TShellDirDialog::ShellTreeViewChange);
    connect(ShellTreeView, &QWidget::customContextMenuRequested, this,
            &TShellDirDialog::ShellTreeViewPopup);
    // The form sees F5 and Enter before its controls.
    for (QObject* o : {static_cast<QObject*>(ShellTreeView), static_cast<QObject*>(cbxSelectedDir),
                       static_cast<QObject*>(cbxSelectedDir->lineEdit()),
                       static_cast<QObject*>(ShellListView), static_cast<QObject*>(this)})
        o->installEventFilter(this);
}

bool TShellDirDialog::Execute(const QString& ATitle, bool Hidden, bool FileView,
                              const QString& HomeDir, QString& Dir) {
    setWindowTitle(ATitle);
    FDefaultDir = HomeDir;
    const ShellRoots::TStart start = ShellRoots::StartFolder(Dir, HomeDir);
    ShellTreeView->SetShowHidden(Hidden);
    ShellListView->SetShowHidden(Hidden);
    ShellTreeView->SetRoot(start.Root);
    ShellTreeView->SetPath(start.Dir);
    ShellTreeView->expand(ShellTreeView->currentIndex());
    // Must come before ShowFiles, which sends the tree to the folder named in this box; text left
    // from an earlier run would lead it astray.
    cbxSelectedDir->setEditText(ShellTreeView->Path());
    // Without FileView the list stays off whatever the check box says, but its state is kept for a
    // later run.
    cbxFiles->setVisible(FileView);
    ShowFiles(FileView && cbxFiles->isChecked());
    if (ModalSeam::Exec(this) != QDialog::Accepted) return false;
    // The answer is the box's text and not the tree's path, so a typed folder or a link's target
    // is returned, ending in a slash: /data becomes /data/. On cancel, Dir is left untouched.
    Dir = AddPathDelim(cbxSelectedDir->currentText());
    return true;
}

// Remembers the current pane widths, but only when the caller knows that the splitter has been
// laid out. A size of 0 is skipped, and the right pane counts only while it is switched on, so its
// last useful width survives a run without files.
void TShellDirDialog::TakeWidths(bool shown) {
    if (!shown) return;
    const QList<int> sizes = Splitter->sizes();
    if (sizes.size() == 2 && sizes[0] > 0) FLeftWidth = sizes[0];
    if (sizes.size() == 2 && !PanelRight->isHidden() && sizes[1] > 0) FRightWidth = sizes[1];
}

void TShellDirDialog::ShowFiles(bool show) {
    // Has to run before the right pane changes its visibility, since the splitter then
    // redistributes the widths.
    TakeWidths(isVisible());
    PanelRight->setVisible(show);
    FLinked = show;
    if (show) {
        Splitter->setSizes({FLeftWidth, FRightWidth});
        // The dialog grows by the pane instead of squeezing the tree: widths of 500 and 300 with a
        // handle of 5 give 805. Switching off shrinks it back to the left width.
        resize(FLeftWidth + Splitter->handleWidth() + FRightWidth, height());
        if (!cbxSelectedDir->currentText().isEmpty())
            ShellTreeView->SetPath(cbxSelectedDir->currentText());
        // Set directly, so that the list is filled even if the tree already stood on this folder
        // and had no change to report.
        ShellListView->SetFolder(ShellTreeView->Path());
    } else {
        ShellListView->SetFolder(QString());
        resize(FLeftWidth, height());
    }
    cbxSelectedDir->setEditText(ShellTreeView->Path());
}

void TShellDirDialog::cbxFilesClick() {
    ShowFiles(cbxFiles->isChecked());
}

// Keeps the OK button, path box and file list in step with the tree. For a link the box shows the
// target, while the list is still given the link's own path; if the link cannot be read, the box
// shows that path too.
void TShellDirDialog::ShellTreeViewChange(const QString& path) {
    btbOK->setEnabled(ShellTreeView->SelectedIsFileSystem());
    QString shown = path;
    // A folder that is a symbolic link stands for its target.
    QString target, arguments, workingDir, description;
    bool runAsAdmin = false;
    if (ShellTreeView->SelectedIsLink() &&
        ReadShellLink(path, target, arguments, workingDir, description, runAsAdmin))
        shown = target;
    cbxSelectedDir->setEditText(shown);
    if (FLinked) ShellListView->SetFolder(path);
}

void TShellDirDialog::btbOKClick() {
    // The history takes the text here only; closing with Enter goes straight to accept.
    AddToHistory(cbxSelectedDir, cbxSelectedDir->currentText());
    accept();
}

void TShellDirDialog::UpdateHistoryLook() {
    // Without history the path box is a plain edit field.
    cbxSelectedDir->setStyleSheet(cbxSelectedDir->count() == 0
                                      ? QStringLiteral("QComboBox::drop-down{width:0px;border:0px}")
                                      : QString());
}

// Runs at each showing because the home folder, which Execute sets beforehand, and the history may
// differ from the last time. The selected folder is scrolled into view here, after the size has
// been fitted.
void TShellDirDialog::showEvent(QShowEvent* event) {
    TShellDialogBase::showEvent(event);
    FitFormToWorkArea(this);
    UpdatePlaceButtons();
    spbHome->setVisible(!FDefaultDir.isEmpty());
    spbHome->setToolTip(QStringLiteral("Standard: ") + FDefaultDir);
    UpdateHistoryLook();
    ShellTreeView->MakeSelectedVisible();
    ShellTreeView->setFocus();
}

void TShellDirDialog::hideEvent(QHideEvent* event) {
    // Qt sends this event when the dialog already counts as hidden, so isVisible() would be false.
    // The widths taken here are the ones the destructor saves later.
    TakeWidths(true);
    TShellDialogBase::hideEvent(event);
}

// Sees the keys of the tree, path box and list before they do; returning true keeps a key from
// them. Enter is swallowed even when the path is empty, so no control acts on it in its own way.
bool TShellDirDialog::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(event);
        if (k->key() == Qt::Key_F5 && k->modifiers() == Qt::NoModifier) {
            itmUpdateClick();
            return true;
        }
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            // A focused button takes Enter as a click.
            if (PressFocusedButton(this, k)) return true;
            // Elsewhere Enter closes with OK, without adding to the history; an empty path is no
            // answer.
            if (!cbxSelectedDir->currentText().isEmpty()) accept();
            return true;
        }
    }
    return TShellDialogBase::eventFilter(watched, event);
}

void TShellDirDialog::ShellTreeViewPopup(const QPoint& pos) {
    // A right click selects the folder under the mouse first.
    const QModelIndex idx = ShellTreeView->indexAt(pos);
    if (idx.isValid()) ShellTreeView->setCurrentIndex(idx);
    const QString p = ShellTreeView->Path();
    // The action is looked up by its object name, so MakePopupMenu must give it exactly this one.
    // Deleting is disabled for roots and for entries outside the file system.
    PopupMenu->findChild<QAction*>(QStringLiteral("itmDelete"))
        ->setEnabled(ShellTreeView->SelectedIsFileSystem() && !ShellRoots::IsRoot(p));
    PopupMenu->popup(ShellTreeView->viewport()->mapToGlobal(pos));
}

void TShellDirDialog::SetPlaceRoot(const QString& root) {
    ShellTreeView->SetRoot(root);
    ShellTreeView->setFocus();
}

QComboBox* TShellDirDialog::HistoryBox() const {
    return cbxSelectedDir;
}

// An ini file that does not exist yet is refused, as is an empty section name.
bool TShellDirDialog::AcceptIni(const QString& IniName, const QString& Section) const {
    return QFileInfo::exists(IniName) && !Section.isEmpty();
}

void TShellDirDialog::ReadIniState(const TIniFile& ini) {
    const QString s = FIniSection;
    const int t = ini.ReadInteger(s, QStringLiteral("Top"), 0);
    const int l = ini.ReadInteger(s, QStringLiteral("Left"), x());
    // The stored height includes the frame, while resize() works without it: a frame height of 356
    // and a height of 326 differ by 30, so a stored 400 becomes 370.
    const int frameExtra = frameGeometry().height() - height();
    const int h = ini.ReadInteger(s, QStringLiteral("Height"), frameGeometry().height());
    // Refreshes the two widths first, since they serve as defaults for missing entries.
    TakeWidths(isVisible());
    FLeftWidth = ini.ReadInteger(s, QStringLiteral("DirWidth"), FLeftWidth);
    FRightWidth = ini.ReadInteger(s, QStringLiteral("FileWidth"), FRightWidth);
    Splitter->setSizes({FLeftWidth, FRightWidth});
    resize(FLeftWidth + Splitter->handleWidth() + FRightWidth, h - frameExtra);
    // Sets only the check mark; the pane itself follows when Execute calls ShowFiles.
    cbxFiles->setChecked(ini.ReadBool(s, QStringLiteral("Fileview"), false));
    move(l, t);
    // A missing or zero Top means that no position is known, so the move just made is replaced by
    // centring and Left has no effect.
    if (t == 0) CentreOnScreen();
}

void TShellDirDialog::WriteIniState(TIniFile& ini) {
    ini.WriteInteger(FIniSection, QStringLiteral("Height"), frameGeometry().height());
    // On a hidden dialog this does nothing, and the widths kept by hideEvent are written.
    TakeWidths(isVisible());
    ini.WriteInteger(FIniSection, QStringLiteral("DirWidth"), FLeftWidth);
    ini.WriteInteger(FIniSection, QStringLiteral("FileWidth"), FRightWidth);
    ini.WriteBool(FIniSection, QStringLiteral("Fileview"), cbxFiles->isChecked());
}
