#pragma once
// What the folder and the file chooser share: the special-place and navigation buttons, the
// history of a combo box, the new-folder question and the INI state.
#include <QDialog>
#include <QStringList>
#include <functional>

class QBoxLayout;
class QMenu;
class QPushButton;
class QComboBox;
class QToolButton;
class TIniFile;

class TShellDialogBase : public QDialog {
    Q_OBJECT
public:
    explicit TShellDialogBase(QWidget* parent = nullptr);

    void LoadFromIni(const QString& IniName, const QString& Section);
    // Writes the state into the INI section named by LoadFromIni; nothing without one.
    // Called on destruction as well.
    void SaveToIni();
    void ResetPosition();

    QString IniName() const { return FIniName; }
    QString IniSection() const { return FIniSection; }
    QString DefaultDir() const { return FDefaultDir; }
    // Folders the delete command refuses besides the fixed places (the program's data folder),
    // asked for at the moment of deleting.
    void SetKeptFolders(std::function<QStringList()> folders) { FKeptFolders = std::move(folders); }

    // History of a combo box: appended unless held already (exact text); removing selects the
    // first entry.
    static void AddToHistory(QComboBox* box, const QString& text);
    static void RemoveFromHistory(QComboBox* box, const QString& text);

protected:
    // The four buttons "Desktop", "Dokumente", "Computer", "Netzwerk", stacked.
    void AddPlaceButtons(QBoxLayout* layout, QSize size);
    // A flat tool button with a standard icon and a hint, named name.
    QToolButton* MakeToolButton(const QString& name, int icon, const QString& hint);
    // spbHome, spbUp and spbNew with their hints, added to layout.
    void AddNavButtons(QBoxLayout* layout, QToolButton*& home, QToolButton*& up,
                       QToolButton*& make);
    // btbOK and btbCancel; cancel closes the dialog, OK is the caller's.
    void MakeOkCancel(QPushButton*& ok, QPushButton*& cancel);
    // The popup menu of both choosers: new folder, delete folder, refresh, and a way out.
    QMenu* MakePopupMenu(const std::function<void()>& onNew, const std::function<void()>& onDelete,
                         const std::function<void()>& onUpdate);
    // Asks for a new sub-folder of current and creates it with its parents. Returns the new
    // folder, or "" when cancelled or failed (the failure has been reported).
    QString AskNewFolder(const QString& current);
    // Shows the error of a missing home folder and drops it from the history box.
    void ReportMissingHome(QComboBox* history);
    // A folder that holds the user's files or the program's data (see HoldsKeptPlace) is never
    // deleted: true, after an error box, for such a folder.
    bool RefuseDelete(const QString& path);
    // The place buttons without a folder behind them (no desktop folder) are disabled.
    void UpdatePlaceButtons();

    virtual void SetPlaceRoot(const QString& root) = 0;
    virtual QComboBox* HistoryBox() const = 0;
    // Dialog specific keys and sizes; history and position are handled here.
    virtual void ReadIniState(const TIniFile& ini) = 0;
    virtual void WriteIniState(TIniFile& ini) = 0;
    // Whether LoadFromIni takes the names (the folder chooser needs an existing file).
    virtual bool AcceptIni(const QString& IniName, const QString& Section) const = 0;
    void CentreOnScreen();

    QString FIniName;
    QString FIniSection;
    QString FDefaultDir;
    std::function<QStringList()> FKeptFolders;
};
