// What the folder and the file chooser share: places, navigation, history and INI state.
#include "ShellDlgBase.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QDir>
#include <QGuiApplication>
#include <QInputDialog>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QToolButton>

#include "controls/ButtonKeys.h"
#include "controls/ModalSeam.h"
#include "controls/MsgBoxes.h"
#include "controls/ShellRoots.h"
#include "platform/IniFile.h"
#include "util/FileUtils.h"

namespace {
// Supplies the parts that both choosers build on and keeps their state in one INI section.
// LoadFromIni remembers file and section, fills the history box and then lets the derived class
// read its own keys; SaveToIni writes everything back to the same place. The derived class comes
// in through virtual methods such as HistoryBox and SetPlaceRoot, so its widgets must exist before
// the INI state is loaded or saved. This limit makes loading look at the keys History0 to
// History14.
constexpr int HistoryKeys = 15;
QString HistoryKey(int i) {
    return QStringLiteral("History%1").arg(i);
}
} // namespace

TShellDialogBase::TShellDialogBase(QWidget* parent) : QDialog(parent) {
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    UseButtonKeys(this);
}

// The comparison is case sensitive, so "C:\Data" and "c:\data" are two entries. Adding the first
// item to an empty combo box makes it current and overwrites the edit field, which is why the
// typed text is saved and put back.
void TShellDialogBase::AddToHistory(QComboBox* box, const QString& text) {
    if (box->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive) >= 0) return;
    const QString keep = box->currentText();
    box->addItem(text);
    box->setEditText(keep);
}

// Does nothing when the text is not held. When the last entry goes there is no first one to
// select, so the text that stood in the edit field is restored.
void TShellDialogBase::RemoveFromHistory(QComboBox* box, const QString& text) {
    const int i = box->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (i < 0) return;
    const QString keep = box->currentText();
    box->removeItem(i);
    if (box->count() > 0)
        box->setCurrentIndex(0);
    else
        box->setEditText(keep);
}

void TShellDialogBase::AddPlaceButtons(QBoxLayout* layout, QSize size) {
    struct Place {
        const char* name;
        const char* caption;
        QStyle::StandardPixmap icon;
        QString root;
    };
    const Place places[] = {
        {"spbDesktop", "Desktop", QStyle::SP_DesktopIcon, ShellRoots::Desktop},
        {"spbMyFiles", "Dokumente", QStyle::SP_DirHomeIcon, ShellRoots::Personal},
        {"spbComputer", "Computer", QStyle::SP_ComputerIcon, ShellRoots::MyComputer},
        {"spbNetwork", "Netzwerk", QStyle::SP_DriveNetIcon, ShellRoots::Network},
    };
    for (const Place& p : places) {
        auto* b = new QToolButton(this);
        // The name is more than a label: UpdatePlaceButtons finds the desktop button by
        // "spbDesktop".
        b->setObjectName(QString::fromLatin1(p.name));
        b->setText(QString::fromUtf8(p.caption));
        b->setIcon(style()->standardIcon(p.icon));
        b->setIconSize(QSize(32, 32));
        b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        b->setAutoRaise(true);
        b->setFixedSize(size);
        // A copy for the lambda, which runs long after the local table is gone.
        const QString root = p.root;
        connect(b, &QToolButton::clicked, this, [this, root] { SetPlaceRoot(root); });
        layout->addWidget(b);
    }
    layout->addStretch(1);
}

QToolButton* TShellDialogBase::MakeToolButton(const QString& name, int icon, const QString& hint) {
    auto* b = new QToolButton(this);
    b->setObjectName(name);
    b->setIcon(style()->standardIcon(static_cast<QStyle::StandardPixmap>(icon)));
    b->setToolTip(hint);
    b->setAutoRaise(true);
    b->setFixedSize(26, 26);
    return b;
}

// The three pointers are passed by reference so that the caller's members are set; the buttons
// have no action until the caller connects them.
void TShellDialogBase::AddNavButtons(QBoxLayout* layout, QToolButton*& home, QToolButton*& up,
                                     QToolButton*& make) {
    home = MakeToolButton(QStringLiteral("spbHome"), QStyle::SP_DirHomeIcon,
                          QStringLiteral("Standardverzeichnis"));
    up = MakeToolButton(QStringLiteral("spbUp"), QStyle::SP_FileDialogToParent,
                        QStringLiteral("Eine Ebene nach oben"));
    make = MakeToolButton(QStringLiteral("spbNew"), QStyle::SP_FileDialogNewFolder,
                          QStringLiteral("Neues Verzeichnis erstellen"));
    for (QToolButton* b : {home, up, make}) layout->addWidget(b);
}

void TShellDialogBase::MakeOkCancel(QPushButton*& ok, QPushButton*& cancel) {
    // Made in the dialog: a default button set before it has its dialog is forgotten as soon
    // as the focus passes over it.
    ok = new QPushButton(style()->standardIcon(QStyle::SP_DialogOkButton), QStringLiteral("OK"),
                         this);
    ok->setObjectName(QStringLiteral("btbOK"));
    cancel = new QPushButton(style()->standardIcon(QStyle::SP_DialogCancelButton),
                             QStringLiteral("Abbrechen"), this);
    cancel->setObjectName(QStringLiteral("btbCancel"));
    // Push buttons in a dialog are auto-default; without this, Enter would cancel whenever the
    // focus is on this button.
    cancel->setAutoDefault(false);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

QMenu* TShellDialogBase::MakePopupMenu(const std::function<void()>& onNew,
                                       const std::function<void()>& onDelete,
                                       const std::function<void()>& onUpdate) {
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("PopupMenu"));
    auto item = [menu](const char* name, const QString& text, const std::function<void()>& run) {
        QAction* a = menu->addAction(text);
        a->setObjectName(QString::fromLatin1(name));
        // An entry without a handler, such as itmCancel, just closes the menu.
        if (run) connect(a, &QAction::triggered, menu, run);
    };
    item("itmNew", QStringLiteral("Verzeichnis &erstellen"), onNew);
    item("itmDelete", QStringLiteral("Verzeichnis &löschen"), onDelete);
    menu->addSeparator();
    item("itmUpdate", QStringLiteral("A&ktualisieren"), onUpdate);
    item("itmCancel", QStringLiteral("&Abbrechen"), {});
    return menu;
}

QString TShellDialogBase::AskNewFolder(const QString& current) {
    QInputDialog ask(this);
    ask.setObjectName(QStringLiteral("dlgNewFolder"));
    ask.setWindowTitle(current);
    ask.setLabelText(QStringLiteral("Neues Unterverzeichnis:"));
    ask.setTextValue(QString());
    ask.setOkButtonText(QStringLiteral("OK"));
    ask.setCancelButtonText(QStringLiteral("Abbrechen"));
    if (ModalSeam::Exec(&ask) != QDialog::Accepted) return {};
    const QString name = ask.textValue();
    if (name.isEmpty()) return {};
    const QString n = AddPathDelim(current) + name;
    // mkpath also succeeds when the folder exists already, so an existing name is returned like a
    // new one. A name such as "a/b" creates both levels.
    if (!QDir().mkpath(n)) {
        ErrorDialog(
            QStringLiteral("Das Verzeichnis:\r\n%1\r\nkonnte nicht erstellt werden!").arg(n));
        return {};
    }
    return n;
}

// The message comes first and the entry goes afterwards; only an entry with exactly the text of
// FDefaultDir is removed.
void TShellDialogBase::ReportMissingHome(QComboBox* history) {
    ErrorDialog(QStringLiteral("Verzeichnis nicht gefunden:\r\n%1!").arg(FDefaultDir));
    RemoveFromHistory(history, FDefaultDir);
}

bool TShellDialogBase::RefuseDelete(const QString& path) {
    // Calling an empty std::function throws, so a dialog without SetKeptFolders passes an empty
    // list and HoldsKeptPlace judges by the path alone.
    const QStringList kept = FKeptFolders ? FKeptFolders() : QStringList();
    if (!ShellRoots::HoldsKeptPlace(path, kept)) return false;
    ErrorDialog(QStringLiteral("Das Verzeichnis:\r\n%1\r\ndarf nicht gelöscht werden!").arg(path));
    return true;
}

void TShellDialogBase::UpdatePlaceButtons() {
    if (auto* b = findChild<QToolButton*>(QStringLiteral("spbDesktop")))
        b->setEnabled(!ShellRoots::FolderOf(ShellRoots::Desktop).isEmpty());
}

void TShellDialogBase::LoadFromIni(const QString& IniName, const QString& Section) {
    // Stored before AcceptIni is asked: even when loading is refused, SaveToIni knows where to
    // write. ReadIniState also relies on FIniSection being set.
    FIniName = IniName;
    FIniSection = Section;
    QComboBox* box = HistoryBox();
    box->clear();
    if (!AcceptIni(IniName, Section)) return;
    const TIniFile ini(IniName);
    for (int i = 0; i < HistoryKeys; ++i) {
        const QString h = ini.ReadString(Section, HistoryKey(i), QString());
        if (!h.isEmpty()) box->addItem(h);
    }
    // The first addItem made its entry current and showed it; the edit field is to start empty.
    box->setEditText(QString());
    ReadIniState(ini);
}

// Calls virtual methods, so a derived class has to call it from its own destructor; in the base
// destructor the derived part would already be gone.
void TShellDialogBase::SaveToIni() {
    if (FIniName.isEmpty() || FIniSection.isEmpty()) return;
    TIniFile ini(FIniName);
    // Erasing first keeps old entries from surviving: if five were stored and three remain,
    // History3 and History4 would otherwise come back. WriteIniState must therefore run after this
    // and write all its keys each time.
    ini.EraseSection(FIniSection);
    const QComboBox* box = HistoryBox();
    for (int i = 0; i < box->count(); ++i)
        ini.WriteString(FIniSection, HistoryKey(i), box->itemText(i));
    ini.WriteInteger(FIniSection, QStringLiteral("Top"), y());
    ini.WriteInteger(FIniSection, QStringLiteral("Left"), x());
    WriteIniState(ini);
    ini.UpdateFile();
}

void TShellDialogBase::ResetPosition() {
    move(50, 50);
}

// Uses the size of the moment, so call it after resize. With a work area of 1920 x 1040 at 0,0 and
// a window of 585 x 367, the centre is 959,519 and the window goes to 667,336.
void TShellDialogBase::CentreOnScreen() {
    const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
    if (!s) return;
    const QRect r = s->availableGeometry();
    const QSize f = frameGeometry().size();
    move(r.center().x() - f.width() / 2, r.center().y() - f.height() / 2);
}
