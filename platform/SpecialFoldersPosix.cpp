// The special folders on freedesktop systems, through Qt's standard locations.
#include "SpecialFolders.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

// Maps the shell's folder numbers to Qt's standard locations and recognises trash paths by their
// directory names alone, keeping no state between calls.
QString HomeFolder() {
    return QDir::homePath();
}

QString SpecialFolderPath(int csidl) {
    QStandardPaths::StandardLocation loc;
    switch (csidl) {
    case CSIDL_DESKTOP:
    case CSIDL_DESKTOPDIRECTORY:
        loc = QStandardPaths::DesktopLocation;
        break;
    case CSIDL_PERSONAL:
        loc = QStandardPaths::DocumentsLocation;
        break;
    case CSIDL_APPDATA:
        // The generic location is the shared configuration root, without the application's name
        // appended.
        loc = QStandardPaths::GenericConfigLocation;
        break;
    default:
        return QString();
    }
    return QStandardPaths::writableLocation(loc);
}

// Where the freedesktop trash keeps its files: ".../Trash/files", ".Trash-<uid>/files" or
// ".Trash/<uid>/files".
bool IsTrashLocation(const QString& where) {
    const QFileInfo fi(where);
    QDir files = fi.dir();
    if (files.dirName() != QLatin1String("files")) return false;
    QDir trash(files);
    // For "/mnt/.Trash/1000/files/a.txt", this climbs from "files" to "1000". That name matches
    // neither form below, so the last line climbs once more and finds ".Trash".
    if (!trash.cdUp()) return false;
    const QString name = trash.dirName();
    if (name == QLatin1String("Trash") || name.startsWith(QLatin1String(".Trash-"))) return true;
    return trash.cdUp() && trash.dirName() == QLatin1String(".Trash");
}
