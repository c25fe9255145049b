// The small disk on Windows: not to be had without an administrator's virtual disk.
#include "SmallDisk.h"

TSmallDisk::TSmallDisk(int) {
    FUnavailable = QStringLiteral("a small file system needs a mounted virtual disk (an "
                                  "administrator's right) on Windows");
}

TSmallDisk::~TSmallDisk() = default;

QString TSmallDisk::Path(const QString& name) const {
    return FDir.filePath(name);
}

void TSmallDisk::Fill(int) {}
