#pragma once
// Folder tree of the folder chooser: the file-system model below one named root, whose folder
// is shown as the single top node.
#include <QPointer>
#include <QTreeView>

class QFileSystemModel;
class TShellRootProxy;

class TShellTreeView : public QTreeView {
    Q_OBJECT
public:
    explicit TShellTreeView(QWidget* parent = nullptr);

    QString Root() const { return FRoot; }
    void SetRoot(const QString& root);
    // The selected folder's path, "" when nothing is selected.
    QString Path() const;
    // Selects the folder (expanding the way to it); false when it cannot be shown.
    bool SetPath(const QString& path);
    // Level of the selected node below the root node (0), -1 without selection.
    int Level() const;
    // True when the selected node is a real folder (not the network overview).
    bool SelectedIsFileSystem() const;
    bool SelectedIsLink() const;
    void SetShowHidden(bool hidden);
    // Reads the folders afresh, keeping the selection where it still exists.
    void Refresh();
    void MakeSelectedVisible();

Q_SIGNALS:
    void PathChanged(const QString& path);

private:
    void Build();
    void ApplyRoot();
    QString PathOf(const QModelIndex& proxyIndex) const;

    QFileSystemModel* FModel = nullptr;
    TShellRootProxy* FProxy = nullptr;
    QString FRoot;
    QString FRootFolder; // folder shown as the top node
    bool FHidden = false;
};
