// The system's folders that are never deleted, on Linux: the root holds them all.
#include "ShellPlaces.h"

QStringList SystemFolders() {
    return {QStringLiteral("/")};
}
