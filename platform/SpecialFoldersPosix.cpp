// The special folders on freedesktop systems, through Qt's standard locations.
#include "SpecialFolders.h"

#include <QStandardPaths>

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
        loc = QStandardPaths::GenericConfigLocation;
        break;
    default:
        return QString();
    }
    return QStandardPaths::writableLocation(loc);
}
