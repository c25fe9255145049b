#include "ShellRoots.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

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
        const QString d = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
        return QFileInfo(d).isDir() ? d : QDir::homePath();
    }
    if (root == Personal) return Clean(SpecialFolderPath(CSIDL_PERSONAL));
    if (root == MyComputer) return QStringLiteral("/");
    if (root == Network) return NetworkFolder();
    return Clean(root);
}

bool IsNetworkPath(const QString& path) {
    return path.startsWith(QLatin1String("//"));
}

QString Clean(const QString& path) {
    QString p = path;
    while (p.size() > 1 && p.endsWith(QLatin1Char('/'))) p.chop(1);
    return p;
}

bool Contains(const QString& folder, const QString& path) {
    if (folder.isEmpty() || path.isEmpty()) return false;
    const QString f = Clean(folder), p = Clean(path);
    if (f == p) return true;
    return p.startsWith(f.endsWith(QLatin1Char('/')) ? f : f + QLatin1Char('/'));
}

QString ParentOf(const QString& path) {
    const QString p = Clean(path);
    if (p.isEmpty() || p == QLatin1String("/")) return {};
    const qsizetype cut = p.lastIndexOf(QLatin1Char('/'));
    if (cut < 0) return {};
    return cut == 0 ? QStringLiteral("/") : p.left(cut);
}

TStart StartFolder(const QString& given, const QString& home) {
    const QString d = given.isEmpty() ? home : given;
    if (d.isEmpty() || !QFileInfo(d).isDir()) {
        const QString docs = SpecialFolderPath(CSIDL_PERSONAL);
        if (!docs.isEmpty()) return {Clean(docs), Personal};
        return {QDir::currentPath(), MyComputer};
    }
    return {Clean(d), IsNetworkPath(d) ? Network : MyComputer};
}

} // namespace ShellRoots
