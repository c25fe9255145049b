// The special folders on Windows, from the shell by their own numbers.
#include <QDir>
#include <QString>

#include <shlobj.h>

// Declared in SpecialFolders.h, whose names shlobj.h defines as macros.
QString HomeFolder();
QString SpecialFolderPath(int csidl);
bool IsTrashLocation(const QString& where);

namespace {

QString ShellFolder(int csidl) {
    wchar_t buffer[MAX_PATH];
    if (SHGetFolderPathW(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, buffer) != S_OK)
        return QString();
    return QDir::fromNativeSeparators(QString::fromWCharArray(buffer));
}

// An absolute folder named by an environment variable, or "".
QString FolderVariable(const char* name) {
    const QString v = QDir::fromNativeSeparators(qEnvironmentVariable(name));
    return QDir::isAbsolutePath(v) ? QDir::cleanPath(v) : QString();
}

} // namespace

// Qt takes the home folder from the process's token; the environment's profile comes first
// here, so that a moved profile moves home along with the folders in it.
QString HomeFolder() {
    const QString env = FolderVariable("USERPROFILE");
    return env.isEmpty() ? QDir::homePath() : env;
}

// %APPDATA% and %USERPROFILE% are the shell's folders unless the environment moved them (a
// portable start, the tests): then the application data and the folders in the profile move
// along, as the home folder does for Qt.
QString SpecialFolderPath(int csidl) {
    switch (csidl) {
    case CSIDL_DESKTOP:
    case CSIDL_DESKTOPDIRECTORY:
    case CSIDL_PERSONAL:
    case CSIDL_APPDATA:
        break;
    default:
        return QString();
    }
    if (csidl == CSIDL_APPDATA) {
        const QString env = FolderVariable("APPDATA");
        return env.isEmpty() ? ShellFolder(CSIDL_APPDATA) : env;
    }
    // The desktop as a place of the shell is the folder behind it.
    if (csidl == CSIDL_DESKTOP) csidl = CSIDL_DESKTOPDIRECTORY;
    const QString path = ShellFolder(csidl);
    const QString profile = ShellFolder(CSIDL_PROFILE);
    const QString moved = FolderVariable("USERPROFILE");
    if (path.isEmpty() || profile.isEmpty() || moved.isEmpty() ||
        moved.compare(profile, Qt::CaseInsensitive) == 0 ||
        !path.startsWith(profile + QLatin1Char('/'), Qt::CaseInsensitive))
        return path;
    return moved + path.mid(profile.size());
}

// The recycle bin keeps deleted entries in "$Recycle.Bin" of their drive.
bool IsTrashLocation(const QString& where) {
    const QStringList parts = QDir::fromNativeSeparators(where).split(QLatin1Char('/'));
    for (const QString& p : parts)
        if (p.compare(QLatin1String("$Recycle.Bin"), Qt::CaseInsensitive) == 0) return true;
    return false;
}
