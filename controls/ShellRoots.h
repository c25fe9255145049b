#pragma once
// The named roots of the folder and file choosers and the start-folder rule they share.
#include <QString>
#include <QStringList>

namespace ShellRoots {

inline const QString Desktop = QStringLiteral("rfDesktop");
inline const QString Personal = QStringLiteral("rfPersonal");
inline const QString MyComputer = QStringLiteral("rfMyComputer");
inline const QString Network = QStringLiteral("rfNetwork");

// The folder a root stands for; "" when the root has no folder here (no desktop folder, no
// network mounts). Any other root text is taken as a folder path.
QString FolderOf(const QString& root);
// The folder where the desktop mounts network shares, or "".
QString NetworkFolder();
// True for paths written as network paths ("//server/share").
bool IsNetworkPath(const QString& path);
// Path without trailing delimiter ("/" and "C:/" stay as they are).
QString Clean(const QString& path);
// The root of the file system that holds path ("/"; on Windows "C:/" or "//server/share/").
QString RootOf(const QString& path);
// True for the root of a file system.
bool IsRoot(const QString& path);
// True when path is folder itself or lies below it (without regard to case on Windows).
bool Contains(const QString& folder, const QString& path);
// Folder above path, or "" for the file-system root.
QString ParentOf(const QString& path);
// True when path is, or lies above, a place a delete command must leave alone: the system's
// folders ("/"; on Windows the drives' roots, the Windows and program folders), the home
// folder, the desktop, documents and network folders or one of kept, each also under its real
// path (links resolved).
bool HoldsKeptPlace(const QString& path, const QStringList& kept);

struct TStart {
    QString Dir;
    QString Root;
};
// Where a chooser opens: the given folder, else the home folder; a missing one falls back to
// the documents folder (root rfPersonal), failing that the current folder (rfMyComputer).
TStart StartFolder(const QString& given, const QString& home);

} // namespace ShellRoots
