#pragma once
// File list of the choosers: one folder of the file-system model in report view.
#include <QTreeView>

class QFileSystemModel;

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

private:
    // A fresh model on the folder: one that showed another folder lets that folder through its
    // filters.
    void Build();
    void ApplyFilters();
    void ApplyColumnWidths();

    QFileSystemModel* FModel = nullptr;
    QString FFolder;
    QString FMask;
    QList<int> FWidths;
    bool FFolders;
    bool FHidden = false;
    bool FByProgram = false;
};
