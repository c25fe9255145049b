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
    QString PathAt(int row) const;
    bool IsFolderAt(int row) const;
    int ItemIndex() const;
    void SetItemIndex(int row);
    // Selects the file (not folder) named name, ignoring case; false when there is none.
    bool SelectFileNamed(const QString& name);
    // Column widths in widths of the letter "X".
    void SetColumnWidthsX(std::initializer_list<int> widths);
    QFileSystemModel* FileModel() const { return FModel; }

Q_SIGNALS:
    void FolderLoaded();

private:
    void Build();
    void ApplyFilters();

    QFileSystemModel* FModel = nullptr;
    QString FFolder;
    QString FMask;
    bool FFolders;
    bool FHidden = false;
};
