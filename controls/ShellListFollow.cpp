// How the choosers' file list follows its folder: watching it while shown, reading it afresh.
#include "ShellList.h"

#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QFileSystemWatcher>
#include <QScrollBar>
#include <QSet>
#include <utility>

namespace {

// Long enough to take a burst of writes as one change, short enough to feel immediate.
constexpr int SettleMs = 150;

} // namespace

void TShellListView::Changed() {
    // Not restarted by further changes: a long copy shows its growing size as it goes.
    if (!FSettle.isActive()) FSettle.start();
}

void TShellListView::Reload() {
    if (FFolder.isEmpty()) return;
    if (FReloading) {
        FReloadAgain = true;
        return;
    }
    if (!QFileInfo(FFolder).isDir()) {
        // The folder went away: nothing of it is left to pick.
        FByProgram = true;
        setModel(nullptr);
        FByProgram = false;
        Watch();
        return;
    }
    FReloading = MakeModel();
    FReloading->setRootPath(FFolder);
}

void TShellListView::TakeReloaded() {
    QFileSystemModel* fresh = std::exchange(FReloading, nullptr);
    const QModelIndex current = model() == FModel ? currentIndex() : QModelIndex();
    const QString name = current.isValid() ? FModel->fileName(current) : QString();
    const bool selected = current.isValid() && selectionModel()->isSelected(current);
    const int down = verticalScrollBar()->value();
    const int across = horizontalScrollBar()->value();

    FByProgram = true;
    QFileSystemModel* old = std::exchange(FModel, fresh);
    setModel(FModel);
    delete old;
    setRootIndex(FModel->index(FFolder));
    FByProgram = false;
    ApplyColumnWidths();

    FByProgram = true;
    const QModelIndex again =
        name.isEmpty() ? QModelIndex() : FModel->index(QDir(FFolder).filePath(name));
    if (again.isValid() && again.parent() == rootIndex())
        selectionModel()->setCurrentIndex(again, selected ? QItemSelectionModel::ClearAndSelect |
                                                                QItemSelectionModel::Rows
                                                          : QItemSelectionModel::NoUpdate);
    // The scroll range follows the new rows only after a layout.
    doItemsLayout();
    verticalScrollBar()->setValue(down);
    horizontalScrollBar()->setValue(across);
    FByProgram = false;

    FMissed = false;
    Watch();
    Q_EMIT FolderLoaded();
    if (std::exchange(FReloadAgain, false)) Changed();
}

void TShellListView::Watch() {
    if (!FWatcher) {
        FWatcher = new QFileSystemWatcher(this);
        connect(FWatcher, &QFileSystemWatcher::directoryChanged, this, [this] { Changed(); });
        connect(FWatcher, &QFileSystemWatcher::fileChanged, this, [this] { Changed(); });
        FSettle.setSingleShot(true);
        FSettle.setInterval(SettleMs);
        connect(&FSettle, &QTimer::timeout, this, &TShellListView::Reload);
    }
    // The folder for entries that come and go, each file for its size and time.
    QSet<QString> wanted;
    if (isVisible() && !FFolder.isEmpty() && model() == FModel) {
        wanted.insert(FFolder);
        for (int r = 0; r < Count(); ++r)
            if (!IsFolderAt(r)) wanted.insert(FModel->filePath(FModel->index(r, 0, rootIndex())));
    }
    QStringList gone, added;
    for (const QString& p : FWatcher->files() + FWatcher->directories())
        if (!wanted.remove(p)) gone << p;
    added = QStringList(wanted.begin(), wanted.end());
    if (!gone.isEmpty()) FWatcher->removePaths(gone);
    if (!added.isEmpty()) FWatcher->addPaths(added);
}

void TShellListView::showEvent(QShowEvent* event) {
    QTreeView::showEvent(event);
    // What changed while the list was hidden shows at once.
    if (FMissed)
        Reload();
    else
        Watch();
}

void TShellListView::hideEvent(QHideEvent* event) {
    QTreeView::hideEvent(event);
    FSettle.stop();
    FMissed = !FFolder.isEmpty();
    Watch();
}
