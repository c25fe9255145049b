#pragma once
// The folder chooser: a folder tree below a named root, an optional file list beside it and a
// path box with a history.
#include "controls/ShellDlgBase.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QMenu;
class QPushButton;
class QSplitter;
class QToolButton;
class TShellListView;
class TShellTreeView;

class TShellDirDialog : public TShellDialogBase {
    Q_OBJECT
public:
    explicit TShellDirDialog(QWidget* parent = nullptr);
    ~TShellDirDialog() override;

    // True when closed with OK; Dir then holds the chosen (or typed) folder with a trailing
    // delimiter. Hidden also shows hidden folders and files; FileView offers the file list.
    bool Execute(const QString& ATitle, bool Hidden, bool FileView, const QString& HomeDir,
                 QString& Dir);

    void ShowFiles(bool show);
    TShellTreeView* Tree() const { return ShellTreeView; }

    // Handlers.
    void spbHomeClick();
    void spbUpClick();
    void spbNewClick();
    void itmDeleteClick();
    void itmUpdateClick();
    void cbxFilesClick();
    void btbOKClick();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void SetPlaceRoot(const QString& root) override;
    QComboBox* HistoryBox() const override;
    void ReadIniState(const TIniFile& ini) override;
    void WriteIniState(TIniFile& ini) override;
    bool AcceptIni(const QString& IniName, const QString& Section) const override;

private:
    void BuildForm();
    void ShellTreeViewChange(const QString& path);
    void ShellTreeViewPopup(const QPoint& pos);
    void UpdateHistoryLook();
    // Moves the selection one level up; false when there is nowhere to go.
    void GoUp();
    void DeleteToTrash(const QString& p);
    void DeleteFinally(const QString& p);

    QWidget* PanelLeft;
    QWidget* panRoot;
    TShellTreeView* ShellTreeView;
    QWidget* Panel1;
    QLabel* Label1;
    QCheckBox* cbxFiles;
    QToolButton* spbHome;
    QToolButton* spbUp;
    QToolButton* spbNew;
    QComboBox* cbxSelectedDir;
    QPushButton* btbOK;
    QPushButton* btbCancel;
    QSplitter* Splitter;
    QWidget* PanelRight;
    TShellListView* ShellListView;
    QMenu* PopupMenu;
    // Takes the panel widths from the splitter while the window is on screen.
    void TakeWidths(bool shown);
    bool FLinked = false;
    int FLeftWidth = 405;
    int FRightWidth = 390;
};
