// The system's folders that are never deleted, on Windows: the drives' roots and the shell's
// folders of the system.
#include "ShellPlaces.h"

#include <QDir>
#include <QFileInfo>

#include <shlobj.h>

namespace {

QString ShellFolder(int csidl) {
    wchar_t buffer[MAX_PATH];
    if (SHGetFolderPathW(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, buffer) != S_OK)
        return QString();
    return QDir::fromNativeSeparators(QString::fromWCharArray(buffer));
}

} // namespace

QStringList SystemFolders() {
    QStringList folders;
    for (const QFileInfo& drive : QDir::drives()) folders << drive.absoluteFilePath();
    for (int csidl : {CSIDL_WINDOWS, CSIDL_SYSTEM, CSIDL_PROGRAM_FILES, CSIDL_PROGRAM_FILESX86,
                      CSIDL_COMMON_APPDATA}) {
        const QString f = ShellFolder(csidl);
        if (!f.isEmpty()) folders << f;
    }
    // The folder of the profiles: the one above the user's own.
    const QString profile = ShellFolder(CSIDL_PROFILE);
    if (!profile.isEmpty()) folders << QFileInfo(profile).absolutePath();
    folders.removeDuplicates();
    return folders;
}
