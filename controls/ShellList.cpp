#include "ShellList.h"

#include "controls/ShellModel.h"
#include <QDir>
#include <QHeaderView>
#include <QScreen>

TShellListView::TShellListView(bool folders, QWidget* parent)
    : QTreeView(parent), FFolders(folders) {
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    setSortingEnabled(true);
    sortByColumn(0, Qt::AscendingOrder);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setContextMenuPolicy(Qt::CustomContextMenu);
    Build();
}

void TShellListView::Build() {
    auto* old = FModel;
    FModel = new TShellFileModel(this);
    FModel->setOption(QFileSystemModel::DontUseCustomDirectoryIcons);
    FModel->setNameFilterDisables(false);
    connect(FModel, &QFileSystemModel::directoryLoaded, this, [this](const QString& path) {
        if (QDir::cleanPath(path) == FFolder) Q_EMIT FolderLoaded();
    });
    ApplyFilters();
    if (!FFolder.isEmpty()) setModel(FModel);
    delete old;
    if (!FFolder.isEmpty()) setRootIndex(FModel->setRootPath(FFolder));
}

void TShellListView::ApplyFilters() {
    QDir::Filters f = QDir::Files | QDir::NoDotAndDotDot;
    if (FFolders) f |= QDir::AllDirs;
    if (FHidden) f |= QDir::Hidden | QDir::System;
    FModel->setFilter(f);
    QStringList masks;
    for (const QString& m : FMask.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QString t = m.trimmed();
        // "*.*" means every file, also those without a dot.
        if (t == QLatin1String("*.*") || t == QLatin1String("*")) {
            masks.clear();
            break;
        }
        masks << t;
    }
    FModel->setNameFilters(masks);
}

void TShellListView::SetFolder(const QString& folder) {
    FFolder = folder.isEmpty() ? QString() : QDir::cleanPath(folder);
    // A place without a folder (no network mounts) shows an empty list.
    if (FFolder.isEmpty()) {
        setModel(nullptr);
        return;
    }
    if (model() != FModel) setModel(FModel);
    setRootIndex(FModel->setRootPath(FFolder));
}

void TShellListView::SetShowHidden(bool hidden) {
    FHidden = hidden;
    ApplyFilters();
}

void TShellListView::SetMask(const QString& mask) {
    FMask = mask;
    ApplyFilters();
}

void TShellListView::Refresh() {
    const QList<int> widths = [this] {
        QList<int> w;
        for (int c = 0; c < header()->count(); ++c) w << columnWidth(c);
        return w;
    }();
    Build();
    for (int c = 0; c < widths.size(); ++c) setColumnWidth(c, widths[c]);
}

int TShellListView::Count() const {
    return FFolder.isEmpty() ? 0 : FModel->rowCount(rootIndex());
}

QString TShellListView::NameAt(int row) const {
    return FModel->fileName(FModel->index(row, 0, rootIndex()));
}

QString TShellListView::PathAt(int row) const {
    return FModel->filePath(FModel->index(row, 0, rootIndex()));
}

bool TShellListView::IsFolderAt(int row) const {
    return FModel->isDir(FModel->index(row, 0, rootIndex()));
}

int TShellListView::ItemIndex() const {
    const QModelIndex c = currentIndex();
    return c.isValid() && c.parent() == rootIndex() ? c.row() : -1;
}

void TShellListView::SetItemIndex(int row) {
    if (row < 0 || row >= Count()) {
        setCurrentIndex(QModelIndex());
        return;
    }
    const QModelIndex idx = FModel->index(row, 0, rootIndex());
    setCurrentIndex(idx);
    scrollTo(idx);
}

bool TShellListView::SelectFileNamed(const QString& name) {
    if (name.isEmpty()) return false;
    for (int r = 0; r < Count(); ++r)
        if (!IsFolderAt(r) && NameAt(r).compare(name, Qt::CaseInsensitive) == 0) {
            SetItemIndex(r);
            return true;
        }
    return false;
}

void TShellListView::SetColumnWidthsX(std::initializer_list<int> widths) {
    const qreal scale = logicalDpiX() / 96.0;
    const int x = fontMetrics().horizontalAdvance(QLatin1Char('X'));
    int c = 0;
    for (int w : widths) setColumnWidth(c++, qRound(w * x * scale));
}
