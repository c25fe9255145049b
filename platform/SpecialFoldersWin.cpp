// The special folders on Windows, from the shell by their own numbers.
#include <QDir>
#include <QString>

#include <shlobj.h>

// Declared in SpecialFolders.h, whose names shlobj.h defines as macros.
QString SpecialFolderPath(int csidl);
bool IsTrashLocation(const QString& where);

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
    // The desktop as a place of the shell is the folder behind it.
    if (csidl == CSIDL_DESKTOP) csidl = CSIDL_DESKTOPDIRECTORY;
    wchar_t buffer[MAX_PATH];
    if (SHGetFolderPathW(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, buffer) != S_OK)
        return QString();
    return QDir::fromNativeSeparators(QString::fromWCharArray(buffer));
}

// The recycle bin keeps deleted entries in "$Recycle.Bin" of their drive.
bool IsTrashLocation(const QString& where) {
    const QStringList parts = QDir::fromNativeSeparators(where).split(QLatin1Char('/'));
    for (const QString& p : parts)
        if (p.compare(QLatin1String("$Recycle.Bin"), Qt::CaseInsensitive) == 0) return true;
    return false;
}
