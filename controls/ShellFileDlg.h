#pragma once
// The file chooser: a folder combo box, a file list filtered by a type list, back navigation
// and the file name box with its history.
#include "controls/ShellDlgBase.h"

class QComboBox;
class QLabel;
class QMenu;
class QPushButton;
class QToolButton;
class TShellComboBox;
class TShellListView;

// Open options of the caller; kept with the dialog, without effect.
using TOpenOptions = unsigned int;

class TShellFileDialog : public TShellDialogBase {
    Q_OBJECT
public:
    explicit TShellFileDialog(QWidget* parent = nullptr);
    ~TShellFileDialog() override;

    // TypeFilter: pairs of description and mask separated by "|", e.g.
    // "CSV-Dateien|*.csv|alle|*.*". True when closed with OK; Filename then holds the text of
    // the file name box.
    bool Execute(const QString& ATitle, const QString& TypeFilter, const QString& InitialDir,
                 const QString& DefaultDir, TOpenOptions Options, QString& Filename);

    TShellComboBox* Combo() const { return ShellComboBox; }
    TShellListView* List() const { return ShellListView; }
    QString LastPath() const { return FLastPath; }
    QStringList LastPaths() const { return FLastPaths; }
    TOpenOptions Options() const { return FOptions; }

    // Handlers.
    void spbLastClick();
    void spbHomeClick();
    void spbUpClick();
    void spbNewClick();
    void itmDeleteClick();
    void cbFilterChange();
    void ShellComboBoxChange();
    void ShellListViewClick(const QModelIndex& index);
    void ShellListViewDblClick(const QModelIndex& index);
    void btbOKClick();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void SetPlaceRoot(const QString& root) override;
    QComboBox* HistoryBox() const override;
    void ReadIniState(const TIniFile& ini) override;
    void WriteIniState(TIniFile& ini) override;
    bool AcceptIni(const QString& IniName, const QString& Section) const override;

private:
    void BuildForm();
    void SetFilter(const QString& typeFilter);
    void RecordLastPath();
    void GoUp();
    void SelectNamed(const QString& fileName);
    void ShellListViewPopup(const QPoint& pos);
    void ShellListViewHighlight(const QModelIndex& index);
    // The file the name box points at: relative to the folder shown, "~" for the home folder;
    // "" for an empty box.
    QString ChosenPath(const QString& typed) const;
    // Puts the chosen file into the name box and returns true; a chosen folder is opened
    // instead (false), as is an empty box left alone.
    bool TakeTypedName();

    QWidget* pnlTop;
    QLabel* Label2;
    TShellComboBox* ShellComboBox;
    QToolButton* spbLast;
    QToolButton* spbHome;
    QToolButton* spbUp;
    QToolButton* spbNew;
    QWidget* pnlLeft;
    TShellListView* ShellListView;
    QWidget* pnlBottom;
    QLabel* Label1;
    QComboBox* cbSelectedFile;
    QLabel* Label3;
    QComboBox* cbFilter;
    QPushButton* btbOK;
    QPushButton* btbCancel;
    QMenu* PopupMenu;

    QString FLastPath;
    QStringList FLastPaths;
    TOpenOptions FOptions = 0;
    bool GoingBack = false;
    QString FPendingName; // entry to select once the folder has been read
};
