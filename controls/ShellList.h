#pragma once
// File list of the choosers: one folder of the file-system model in report view.
#include <QTimer>
#include <QTreeView>

class QFileSystemModel;
class QFileSystemWatcher;

class TShellListView : public QTreeView {
    Q_OBJECT
public:
    // With folders the list shows sub-folders before the files (file chooser); without, only
    // files (the folder chooser's view beside the tree).
    TShellListView(bool folders, QWidget* parent = nullptr);

    QString Folder() const { return FFolder; }
    void SetFolder(const QString& folder);
    void SetShowHidden(bool hidden);
    // Masks such as "*.csv" or "*.csv;*.txt"; "*.*" and "" list every file. Folders always pass.
    void SetMask(const QString& mask);
    QString Mask() const { return FMask; }
    // Reads the folder afresh.
    void Refresh();
    // Reads the folder afresh behind the scenes and then shows it, keeping the highlighted
    // entry and the scroll position; changes to the folder while it is shown come this way.
    void Reload();

    int Count() const;
    QString NameAt(int row) const;
    bool IsFolderAt(int row) const;
    int ItemIndex() const;
    void SetItemIndex(int row);
    // Selects the file (not folder) named name, ignoring case; false when there is none.
    bool SelectFileNamed(const QString& name);
    // The folder entry the user has highlighted (selected, not merely framed), or "".
    QString SelectedFolder() const;
    // Column widths in widths of the letter "X"; they hold for every folder shown, and widths
    // the user drags hold likewise.
    void SetColumnWidthsX(std::initializer_list<int> widths);
    QFileSystemModel* FileModel() const { return FModel; }

Q_SIGNALS:
    void FolderLoaded();
    // The user moved the highlight onto this entry (click or keys), not the program.
    void Highlighted(const QModelIndex& index);

protected:
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    // A fresh model on the folder: one that showed another folder lets that folder through its
    // filters.
    void Build();
    void ApplyFilters();
    void ApplyFilters(QFileSystemModel* model);
    void ApplyColumnWidths();
    QFileSystemModel* MakeModel();
    // Puts the model read by Reload in place of the one shown.
    void TakeReloaded();
    // Watches the folder shown and its files while the list is visible.
    void Watch();
    void Changed();

    QFileSystemModel* FModel = nullptr;
    QFileSystemModel* FReloading = nullptr;
    QFileSystemWatcher* FWatcher = nullptr;
    // A burst of changes (a file being copied) reads the folder once per interval.
    QTimer FSettle;
    bool FReloadAgain = false;
    bool FMissed = false; // hidden since the folder was last read
    QString FFolder;
    QString FMask;
    QList<int> FWidths;
    bool FFolders;
    bool FHidden = false;
    bool FByProgram = false;
};
