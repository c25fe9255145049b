// The folder chooser's tree: the file-system model below one named root.
#include "ShellTree.h"

#include "controls/ShellModel.h"
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QSortFilterProxyModel>

#include "controls/ShellRoots.h"

// Keeps the root folder's ancestors (so the view can hang below its parent), the root folder
// itself and everything below it; siblings of the way down are dropped.
class TShellRootProxy : public QSortFilterProxyModel {
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;
    void SetRootFolder(const QString& folder) {
        FFolder = folder;
        invalidateFilter();
    }

protected:
    bool filterAcceptsRow(int row, const QModelIndex& parent) const override {
        auto* fs = static_cast<QFileSystemModel*>(sourceModel());
        const QString p = fs->filePath(fs->index(row, 0, parent));
        if (FFolder.isEmpty()) return false;
        return ShellRoots::Contains(p, FFolder) || ShellRoots::Contains(FFolder, p);
    }

private:
    QString FFolder;
};

TShellTreeView::TShellTreeView(QWidget* parent) : QTreeView(parent) {
    FProxy = new TShellRootProxy(this);
    setModel(FProxy);
    setHeaderHidden(true);
    setRootIsDecorated(true);
    setUniformRowHeights(true);
    setContextMenuPolicy(Qt::CustomContextMenu);
    Build();
    // The view keeps the proxy, so its selection model lives as long as the view.
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& cur) { Q_EMIT PathChanged(PathOf(cur)); });
    FRoot = ShellRoots::MyComputer;
    ApplyRoot();
}

void TShellTreeView::Build() {
    auto* old = FModel;
    FModel = new TShellFileModel(this);
    FModel->setOption(QFileSystemModel::DontUseCustomDirectoryIcons);
    QDir::Filters f = QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives;
    if (FHidden) f |= QDir::Hidden | QDir::System;
    FModel->setFilter(f);
    FModel->setRootPath(QStringLiteral("/"));
    FProxy->setSourceModel(FModel);
    // Folders are read in the background: keep the selection in sight while its way loads.
    connect(FModel, &QFileSystemModel::directoryLoaded, this, [this](const QString& dir) {
        if (ShellRoots::Contains(dir, Path())) MakeSelectedVisible();
    });
    for (int c = 1; c < FModel->columnCount(); ++c) hideColumn(c);
    delete old;
}

void TShellTreeView::SetRoot(const QString& root) {
    FRoot = root;
    ApplyRoot();
}

void TShellTreeView::ApplyRoot() {
    FRootFolder = ShellRoots::FolderOf(FRoot);
    FProxy->SetRootFolder(FRootFolder);
    if (FRootFolder.isEmpty()) {
        setRootIndex(QModelIndex());
        setCurrentIndex(QModelIndex());
        // The rows filtered away may have moved the selection elsewhere first: say it is gone.
        Q_EMIT PathChanged(QString());
        return;
    }
    const QString up = ShellRoots::ParentOf(FRootFolder);
    const QModelIndex top = FProxy->mapFromSource(FModel->index(FRootFolder));
    setRootIndex(up.isEmpty() ? QModelIndex() : FProxy->mapFromSource(FModel->index(up)));
    setCurrentIndex(top);
    expand(top);
}

QString TShellTreeView::PathOf(const QModelIndex& proxyIndex) const {
    if (!proxyIndex.isValid()) return {};
    return FModel->filePath(FProxy->mapToSource(proxyIndex));
}

QString TShellTreeView::Path() const {
    return PathOf(currentIndex());
}

bool TShellTreeView::SetPath(const QString& path) {
    const QString p = QDir::cleanPath(path);
    if (p.isEmpty() || !QFileInfo(p).isDir()) return false;
    if (!ShellRoots::Contains(FRootFolder, p)) {
        // A folder outside the root (a network path below "/", another drive) is shown from the
        // top.
        FRootFolder = ShellRoots::RootOf(p);
        FProxy->SetRootFolder(FRootFolder);
        setRootIndex(QModelIndex());
    }
    const QModelIndex idx = FProxy->mapFromSource(FModel->index(p));
    if (!idx.isValid()) return false;
    setCurrentIndex(idx);
    scrollTo(idx);
    return true;
}

int TShellTreeView::Level() const {
    const QString p = Path();
    if (p.isEmpty()) return -1;
    int level = 0;
    for (QString q = p; q != FRootFolder && !q.isEmpty(); q = ShellRoots::ParentOf(q)) ++level;
    return level;
}

bool TShellTreeView::SelectedIsFileSystem() const {
    const QString p = Path();
    if (p.isEmpty() || !QFileInfo(p).isDir()) return false;
    // The network overview lists the mounts; it is no place of its own.
    return !(FRoot == ShellRoots::Network && p == FRootFolder);
}

bool TShellTreeView::SelectedIsLink() const {
    const QString p = Path();
    return !p.isEmpty() && QFileInfo(p).isSymLink();
}

void TShellTreeView::SetShowHidden(bool hidden) {
    if (hidden == FHidden) return;
    FHidden = hidden;
    Refresh();
}

void TShellTreeView::Refresh() {
    const QString keep = Path();
    const QString folder = FRootFolder;
    Build();
    FRootFolder = folder;
    FProxy->SetRootFolder(FRootFolder);
    const QString up = ShellRoots::ParentOf(FRootFolder);
    setRootIndex(up.isEmpty() || FRootFolder.isEmpty() ? QModelIndex()
                                                       : FProxy->mapFromSource(FModel->index(up)));
    // The selection falls back to the nearest folder that is still there.
    QString p = keep;
    while (!p.isEmpty() && !QFileInfo(p).isDir()) p = ShellRoots::ParentOf(p);
    if (!p.isEmpty() && ShellRoots::Contains(FRootFolder, p))
        SetPath(p);
    else
        ApplyRoot();
}

void TShellTreeView::MakeSelectedVisible() {
    if (currentIndex().isValid()) scrollTo(currentIndex());
}
