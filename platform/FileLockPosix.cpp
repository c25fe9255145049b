// The POSIX form of the writers' locks: open file description locks (fcntl F_OFD_SETLK).
//
// Why these: they belong to the open file, not to the process, so two threads of one bulk
// import exclude each other as two processes do, and closing some other descriptor of the
// same file does not drop them (as it does with classic fcntl locks). Unlike flock they lock
// byte ranges, so one lock file per folder serves all its month files, and NFS carries them
// to the server. The kernel drops them when the process ends, however it ends.
#include "FileLock.h"

#include <QFile>
#include <QThread>

#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr int kPollMs = 5;

bool SetRegion(int fd, uint64_t offset, short type) {
    struct flock fl {};
    fl.l_type = type;
    fl.l_whence = SEEK_SET;
    fl.l_start = off_t(offset);
    fl.l_len = 1;
    fl.l_pid = 0;
    for (;;) {
        if (::fcntl(fd, F_OFD_SETLK, &fl) == 0) return true;
        if (errno != EINTR) return false;
    }
}

bool Busy(int error) {
    return error == EAGAIN || error == EACCES;
}

} // namespace

TFileLock::TFileLock(TFileLock&& other) noexcept : FHandle(other.FHandle), FState(other.FState) {
    other.FHandle = -1;
    other.FState = lsUnavailable;
}

TFileLock& TFileLock::operator=(TFileLock&& other) noexcept {
    if (this != &other) {
        Release();
        FHandle = other.FHandle;
        FState = other.FState;
        other.FHandle = -1;
        other.FState = lsUnavailable;
    }
    return *this;
}

void TFileLock::Release() {
    // Closing the only descriptor of the open file description drops its lock.
    if (FHandle >= 0) ::close(int(FHandle));
    FHandle = -1;
    FState = lsUnavailable;
}

TFileLock LockRegion(const QString& file, uint64_t offset, int waitMs,
                     const std::function<void()>& waiting) {
    TFileLock lock;
    const QByteArray name = QFile::encodeName(file);
    const int fd = ::open(name.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0666);
    if (fd < 0) return lock;
    lock.FHandle = fd;
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
    bool told = false;
    for (;;) {
        if (SetRegion(fd, offset, F_WRLCK)) {
            lock.FState = lsHeld;
            return lock;
        }
        if (!Busy(errno)) { // ENOLCK, EINVAL, EOPNOTSUPP: no locks on this file system
            lock.Release();
            return lock;
        }
        if (std::chrono::steady_clock::now() >= until) {
            lock.Release();
            lock.FState = lsBusy;
            return lock;
        }
        if (!told && waiting) waiting();
        told = true;
        // Polled: a blocking F_OFD_SETLKW cannot be given a time limit.
        QThread::msleep(kPollMs);
    }
}

bool RegionHeldElsewhere(const QString& file, uint64_t offset) {
    const QByteArray name = QFile::encodeName(file);
    const int fd = ::open(name.constData(), O_RDWR | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) return true;
    // Taken and dropped again with the close: only another holder makes it fail as busy.
    const bool held = !SetRegion(fd, offset, F_WRLCK) && Busy(errno);
    ::close(fd);
    return held;
}
