// The file chooser's folder combo box: the root, its sub-folders and the way down.
#include "ShellCombo.h"

#include <QDir>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QStyledItemDelegate>

#include "controls/ShellRoots.h"

namespace {

// Shows a folder's surroundings as a flat list that looks like a tree. Fill builds the entries
// from FRootFolder and the current folder and stores path and level in item roles, which the path
// and level queries read back and the delegate turns into an indent. A user's pick and the setters
// all end in Fill followed by Changed, while Refresh only refills. FFilling keeps the index
// changes that Fill itself causes from being taken for a pick.
constexpr int LevelRole = Qt::UserRole + 1;
constexpr int PathRole = Qt::UserRole;

class TIndentDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        QStyleOptionViewItem o = option;
        // Only a copy of the option is shifted, by 14 pixels per level, so a level 2 entry starts
        // 28 pixels further right.
        o.rect.adjust(index.data(LevelRole).toInt() * 14, 0, 0, 0);
        QStyledItemDelegate::paint(painter, o, index);
    }
};

// A path such as "/" has an empty file name, so roots are shown by their full path.
QString DisplayName(const QString& path) {
    if (ShellRoots::IsRoot(path)) return path;
    return QFileInfo(path).fileName();
}

} // namespace

TShellComboBox::TShellComboBox(QWidget* parent) : QComboBox(parent) {
    setItemDelegate(new TIndentDelegate(this));
    setMaxVisibleItems(20);
    connect(this, qOverload<int>(&QComboBox::currentIndexChanged), this, [this](int) {
        // Clearing and refilling the box changes the index as well; without this test Fill would
        // call itself again.
        if (!FFilling) {
            // A pick from the list re-centres the entries on the chosen folder.
            Fill(Path());
            Q_EMIT Changed();
        }
    });
    SetRoot(ShellRoots::Desktop);
}

void TShellComboBox::SetRoot(const QString& root) {
    FRoot = root;
    FRootFolder = ShellRoots::FolderOf(root);
    Fill(FRootFolder);
    Q_EMIT Changed();
}

QString TShellComboBox::Path() const {
    return PathOfIndex(currentIndex());
}

QString TShellComboBox::PathOfIndex(int index) const {
    return index < 0 || index >= count() ? QString() : itemData(index, PathRole).toString();
}

int TShellComboBox::LevelOfIndex(int index) const {
    return index < 0 || index >= count() ? -1 : itemData(index, LevelRole).toInt();
}

int TShellComboBox::Level() const {
    return LevelOfIndex(currentIndex());
}

// An empty path or one that is not an existing folder returns false and changes nothing. Only the
// root folder may switch here; FRoot keeps its name.
bool TShellComboBox::SetPath(const QString& path) {
    const QString p = QDir::cleanPath(path);
    if (p.isEmpty() || !QFileInfo(p).isDir()) return false;
    // A folder outside the root (a network path below "/", another drive) is shown from the top.
    if (!ShellRoots::Contains(FRootFolder, p)) FRootFolder = ShellRoots::RootOf(p);
    Fill(p);
    Q_EMIT Changed();
    return true;
}

bool TShellComboBox::SetRootPath(const QString& root, const QString& path) {
    const QString p = QDir::cleanPath(path);
    // Checked before the root is touched, so that a bad path leaves the old root and entries in
    // place.
    if (p.isEmpty() || !QFileInfo(p).isDir()) return false;
    FRoot = root;
    FRootFolder = ShellRoots::FolderOf(root);
    return SetPath(p);
}

void TShellComboBox::Refresh() {
    Fill(Path());
}

void TShellComboBox::Fill(const QString& current) {
    FFilling = true;
    clear();
    if (!FRootFolder.isEmpty()) {
        // The way from the root folder down to the current folder.
        QStringList chain;
        // Climbs from the current folder and prepends each parent, so the root comes first: root
        // /home/u and current /home/u/a/b give /home/u, /home/u/a, /home/u/a/b.
        for (QString q = current; !q.isEmpty() && ShellRoots::Contains(FRootFolder, q);
             q = ShellRoots::ParentOf(q)) {
            chain.prepend(q);
            if (q == FRootFolder) break;
        }
        // An empty current folder, or one outside the root, falls back to the root itself.
        if (chain.isEmpty()) chain << FRootFolder;
        QDir::Filters f = QDir::Dirs | QDir::NoDotAndDotDot;
        if (FHidden) f |= QDir::Hidden | QDir::System;
        const QFileInfoList subs =
            QDir(FRootFolder).entryInfoList(f, QDir::Name | QDir::IgnoreCase | QDir::LocaleAware);
        QFileIconProvider icons;
        auto add = [&](const QString& path, int level) {
            addItem(icons.icon(QFileInfo(path)), DisplayName(path));
            setItemData(count() - 1, path, PathRole);
            setItemData(count() - 1, level, LevelRole);
            setItemData(count() - 1, path, Qt::ToolTipRole);
        };
        add(chain.first(), 0);
        int currentRow = 0;
        auto addChain = [&] {
            for (int i = 1; i < chain.size(); ++i) add(chain[i], i);
            currentRow = count() - 1;
        };
        bool chainDone = chain.size() == 1;
        for (const QFileInfo& s : subs) {
            const QString sp = s.absoluteFilePath();
            // The way down replaces its own level 1 entry. With sub-folders a and c and the
            // current folder a/b, the rows are root, a, b, c, and currentRow is 2.
            if (!chainDone && sp == chain[1]) {
                addChain();
                chainDone = true;
            } else {
                add(sp, 1);
            }
        }
        // The first step down may be absent from the listing, for instance a hidden folder while
        // FHidden is off; the way is then appended at the end.
        if (!chainDone) addChain();
        setCurrentIndex(currentRow);
    }
    FFilling = false;
}
