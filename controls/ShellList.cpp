// The choosers' file list: one folder of the file-system model in report view.
#include "ShellList.h"

#include "controls/ShellModel.h"
#include <QDir>
#include <QHeaderView>
#include <QScreen>
#include <utility>

// Shows one folder through a file-system model that is replaced, not redirected, when the folder
// changes or is read afresh. Build makes the model and points the view at it; the rows arrive
// later, and directoryLoaded then either swaps in a reloaded model or starts watching the files
// and emits FolderLoaded. FByProgram marks changes made by the code itself, so that they neither
// overwrite the user's column widths nor count as a pick.
TShellListView::TShellListView(bool folders, QWidget* parent)
    : QTreeView(parent), FFolders(folders) {
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    setSortingEnabled(true);
    sortByColumn(0, Qt::AscendingOrder);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setContextMenuPolicy(Qt::CustomContextMenu);
    // Columns keep the widths they are given, as in a report view.
    header()->setStretchLastSection(false);
    // Remembers widths the user drags. Resizes caused by swapping models run under FByProgram and
    // are ignored, and columns beyond FWidths are not tracked.
    connect(header(), &QHeaderView::sectionResized, this, [this](int c, int, int w) {
        if (!FByProgram && model() && c < FWidths.size()) FWidths[c] = w;
    });
    Build();
}

QFileSystemModel* TShellListView::MakeModel() {
    auto* m = new TShellFileModel(this);
    m->setOption(QFileSystemModel::DontUseCustomDirectoryIcons);
    // The list follows the folder itself (Reload): the model's own watching misses files that
    // grow.
    m->setOption(QFileSystemModel::DontWatchForChanges);
    // Files that miss the masks are hidden instead of shown greyed out.
    m->setNameFilterDisables(false);
    ApplyFilters(m);
    connect(m, &QFileSystemModel::directoryLoaded, this, [this, m](const QString& path) {
        // FFolder is stored in cleaned form, so the reported path must be cleaned as well before
        // the two can match.
        if (QDir::cleanPath(path) != FFolder) return;
        if (m == FReloading) {
            TakeReloaded();
        } else if (m == FModel) {
            Watch();
            Q_EMIT FolderLoaded();
        }
    });
    return m;
}

void TShellListView::Build() {
    // A reload still under way was started for the previous state of the list; its result must not
    // replace the model built here.
    delete std::exchange(FReloading, nullptr);
    FReloadAgain = false;
    FMissed = false;
    auto* old = FModel;
    FModel = MakeModel();
    FByProgram = true;
    // The view leaves the old model before that is deleted. With no folder it gets no model, as an
    // unset root would show the top of the file system.
    setModel(FFolder.isEmpty() ? nullptr : FModel);
    delete old;
    if (!FFolder.isEmpty()) setRootIndex(FModel->setRootPath(FFolder));
    FByProgram = false;
    ApplyColumnWidths();
    Watch();
}

void TShellListView::ApplyColumnWidths() {
    if (!model()) return;
    FByProgram = true;
    for (int c = 0; c < FWidths.size(); ++c) setColumnWidth(c, FWidths[c]);
    FByProgram = false;
}

void TShellListView::ApplyFilters() {
    ApplyFilters(FModel);
    // The model being read needs the same filters, or the swap would bring the old ones back.
    if (FReloading) ApplyFilters(FReloading);
}

void TShellListView::ApplyFilters(QFileSystemModel* model) {
    QDir::Filters f = QDir::Files | QDir::NoDotAndDotDot;
    // AllDirs lists folders without applying the name masks to them.
    if (FFolders) f |= QDir::AllDirs;
    if (FHidden) f |= QDir::Hidden | QDir::System;
    model->setFilter(f);
    QStringList masks;
    // "*.csv; *.txt" gives two masks. "*.csv;*.*" drops the first again and ends with none, which
    // lets every file through.
    for (const QString& m : FMask.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QString t = m.trimmed();
        // "*.*" means every file, also those without a dot.
        if (t == QLatin1String("*.*") || t == QLatin1String("*")) {
            masks.clear();
            break;
        }
        masks << t;
    }
    model->setNameFilters(masks);
}

void TShellListView::SetFolder(const QString& folder) {
    const QString f = folder.isEmpty() ? QString() : QDir::cleanPath(folder);
    // The same folder is built again if Reload has taken the model from the view because the
    // folder had vanished.
    if (f == FFolder && (f.isEmpty() || model() == FModel)) return;
    FFolder = f;
    // A place without a folder (no network mounts) shows an empty list.
    Build();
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
    Build();
}

int TShellListView::Count() const {
    // Without these checks an invalid root index would count the top level of the model.
    return FFolder.isEmpty() || model() != FModel ? 0 : FModel->rowCount(rootIndex());
}

QString TShellListView::NameAt(int row) const {
    return FModel->fileName(FModel->index(row, 0, rootIndex()));
}

bool TShellListView::IsFolderAt(int row) const {
    return FModel->isDir(FModel->index(row, 0, rootIndex()));
}

int TShellListView::ItemIndex() const {
    const QModelIndex c = currentIndex();
    return c.isValid() && c.parent() == rootIndex() ? c.row() : -1;
}

void TShellListView::SetItemIndex(int row) {
    // A row out of range clears the highlight; currentChanged ignores the invalid index, so
    // Highlighted is not emitted.
    if (row < 0 || row >= Count()) {
        setCurrentIndex(QModelIndex());
        return;
    }
    const QModelIndex idx = FModel->index(row, 0, rootIndex());
    FByProgram = true;
    setCurrentIndex(idx);
    FByProgram = false;
    scrollTo(idx);
}

bool TShellListView::SelectFileNamed(const QString& name) {
    if (name.isEmpty()) return false;
    // Searches only rows already read: before FolderLoaded a file that exists can still give
    // false.
    for (int r = 0; r < Count(); ++r)
        if (!IsFolderAt(r) && NameAt(r).compare(name, Qt::CaseInsensitive) == 0) {
            SetItemIndex(r);
            return true;
        }
    return false;
}

QString TShellListView::SelectedFolder() const {
    const QModelIndex c = currentIndex();
    if (!c.isValid() || !selectionModel() || !selectionModel()->isSelected(c)) return {};
    return FModel->isDir(c) ? FModel->filePath(c) : QString();
}

void TShellListView::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QTreeView::currentChanged(current, previous);
    // Reaching the list by Tab frames an entry without selecting it: no pick yet.
    if (!FByProgram && current.isValid() && selectionModel()->isSelected(current))
        Q_EMIT Highlighted(current);
}

void TShellListView::SetColumnWidthsX(std::initializer_list<int> widths) {
    const qreal scale = logicalDpiX() / 96.0;
    const int x = fontMetrics().horizontalAdvance(QLatin1Char('X'));
    FWidths.clear();
    // With an "X" 8 pixels wide, a width of 20 gives 160 at 96 dpi and 200 at 120 dpi.
    for (int w : widths) FWidths << qRound(w * x * scale);
    ApplyColumnWidths();
}
