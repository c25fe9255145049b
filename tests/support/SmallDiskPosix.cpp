// A file system of a few pages in a temporary folder, to see how writers meet a full disk.
#include "SmallDisk.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>
#include <vector>

TSmallDisk::TSmallDisk(int kilobytes) {
    if (geteuid() != 0) {
        FUnavailable = QStringLiteral("mounting a small file system needs root");
        return;
    }
    const QByteArray options = "size=" + QByteArray::number(kilobytes) + "k";
    if (::mount("tmpfs", QFile::encodeName(FDir.path()).constData(), "tmpfs", 0,
                options.constData()) != 0) {
        FUnavailable = QStringLiteral("tmpfs cannot be mounted here: ") +
                       QString::fromLocal8Bit(std::strerror(errno));
        return;
    }
    FMounted = true;
}

TSmallDisk::~TSmallDisk() {
    if (FMounted) ::umount2(QFile::encodeName(FDir.path()).constData(), MNT_DETACH);
}

QString TSmallDisk::Path(const QString& name) const {
    return FDir.filePath(name);
}

void TSmallDisk::Fill(int leave) {
    const int fd = ::open(QFile::encodeName(Path(QStringLiteral(".filler"))).constData(),
                          O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0) return;
    const std::vector<char> block(4096, 'f');
    // Whole pages first, then single bytes into the last one.
    while (::write(fd, block.data(), block.size()) > 0) {
    }
    while (::write(fd, block.data(), 1) > 0) {
    }
    const off_t size = ::lseek(fd, 0, SEEK_END);
    if (leave > 0 && size > leave && ::ftruncate(fd, size - leave) != 0) {
    }
    ::close(fd);
}
