// The named roots of the folder and file choosers and their start-folder rule.
#include "ShellRoots.h"

#include <algorithm>

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include "platform/PathStyle.h"
#include "platform/ShellPlaces.h"
#include "platform/SpecialFolders.h"
#include "util/FileUtils.h"

namespace ShellRoots {

QString NetworkFolder() {
    QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (runtime.isEmpty()) return {};
    const QString gvfs = AddPathDelim(runtime) + QStringLiteral("gvfs");
    return QFileInfo(gvfs).isDir() ? gvfs : QString();
}

QString FolderOf(const QString& root) {
    if (root == Desktop) {
        // Without a desktop folder the place is empty: showing the home folder instead would
        // offer it to the delete command under another name.
        const QString d = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
        return QFileInfo(d).isDir() ? Clean(d) : QString();
    }
    if (root == Personal) return Clean(SpecialFolderPath(CSIDL_PERSONAL));
    if (root == MyComputer) return RootOf(QDir::rootPath());
    if (root == Network) return NetworkFolder();
    return Clean(root);
}

bool IsNetworkPath(const QString& path) {
    return path.startsWith(QLatin1String("//"));
}

QString Clean(const QString& path) {
    QString p = path;
    const qsizetype root = std::max<qsizetype>(1, PathRootLength(p, NativePathStyle()));
    while (p.size() > root && p.endsWith(QLatin1Char('/'))) p.chop(1);
    return p;
}

QString RootOf(const QString& path) {
    const QString root = PathRootIn(path, NativePathStyle());
    return root.isEmpty() ? PathRootIn(QDir::rootPath(), NativePathStyle()) : root;
}

bool IsRoot(const QString& path) {
    const QString root = PathRootIn(path, NativePathStyle());
    return !root.isEmpty() && Clean(path).compare(Clean(root), PathCaseIn(NativePathStyle())) == 0;
}

bool Contains(const QString& folder, const QString& path) {
    return PathContainsIn(folder, path, NativePathStyle());
}

QString ParentOf(const QString& path) {
    return PathParentIn(path, NativePathStyle());
}

namespace {

// A path as written and as it really is.
QStringList Forms(const QString& path) {
    QStringList forms{Clean(QDir::cleanPath(path))};
    const QString real = QFileInfo(path).canonicalFilePath();
    if (!real.isEmpty() && !forms.contains(real)) forms << real;
    return forms;
}

} // namespace

bool HoldsKeptPlace(const QString& path, const QStringList& kept) {
    if (path.isEmpty()) return false;
    QStringList places = SystemFolders();
    places << HomeFolder() << FolderOf(Desktop) << FolderOf(Personal) << NetworkFolder();
    places += kept;
    for (const QString& p : Forms(path))
        for (const QString& place : places)
            if (!place.isEmpty())
                for (const QString& k : Forms(place))
                    if (Contains(p, k)) return true;
    return false;
}

TStart StartFolder(const QString& given, const QString& home) {
    const QString d = given.isEmpty() ? home : given;
    if (d.isEmpty() || !QFileInfo(d).isDir()) {
        const QString docs = SpecialFolderPath(CSIDL_PERSONAL);
        if (!docs.isEmpty() && QFileInfo(docs).isDir()) return {Clean(docs), Personal};
        // Without a documents folder (a fresh account, the demonstration's own home) the home
        // folder shows, never an empty list.
        if (QFileInfo(QDir::homePath()).isDir()) return {Clean(QDir::homePath()), MyComputer};
        return {QDir::currentPath(), MyComputer};
    }
    return {Clean(d), IsNetworkPath(d) ? Network : MyComputer};
}

} // namespace ShellRoots
