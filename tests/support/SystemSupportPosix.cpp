// The test helpers' system forms on Linux: mkfifo, openpty, fork, mounts, rlimits.
#include "tests/support/SystemSupport.h"

#include <QFile>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <linux/fs.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

namespace testutil {

namespace {

// Reads errno, so it has to be called straight after the failing system call, before another call
// can overwrite the value.
QString Errno(const char* what) {
    return QString::fromUtf8(what) + QStringLiteral(": ") +
           QString::fromLocal8Bit(std::strerror(errno));
}

} // namespace

QString MakeFifo(const QString& path) {
    return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0 ? QString() : Errno("mkfifo");
}

// Opening a FIFO for reading blocks until a writer comes, which is what makes the entry
// unreadable. An entry that already exists at path makes mkfifo fail, and the reason lands in
// FUnavailable. FHandle stays -1 here, and the FIFO itself outlives the object.
TUnreadableFile::TUnreadableFile(const QString& path) : FUnavailable(MakeFifo(path)) {}

TUnreadableFile::~TUnreadableFile() = default;

QString SetAge(const QString& path, int seconds) {
    // Element 0 is the access time and element 1 the modification time; both get the same value.
    // lutimes does not follow a link at path.
    struct timeval t[2];
    gettimeofday(&t[0], nullptr);
    t[0].tv_sec -= seconds;
    t[1] = t[0];
    return ::lutimes(QFile::encodeName(path).constData(), t) == 0 ? QString() : Errno("lutimes");
}

// Root passes the permission checks of files and folders, so only another effective user is
// stopped by them.
bool PermissionsApply() {
    return geteuid() != 0;
}

QString SetUndeletable(const QString& path, bool on) {
    // Read-only is enough to change the flags, and an immutable file could not be opened for
    // writing when the flag is to be taken off again.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY);
    if (fd < 0) return Errno("open");
    int flags = 0;
    // The present flags are read first so that only the immutable bit changes and the file's other
    // flags survive. If reading fails, the second ioctl is not reached and errno still tells of
    // the first.
    bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
    ok = ok && ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    // The message is built before close, which could change errno.
    const QString why = ok ? QString() : Errno("no immutable files here");
    ::close(fd);
    return why;
}

QString MountAt(const QString& from, const QString& target, bool bind) {
    const QByteArray t = QFile::encodeName(target);
    // With bind, the folder from appears at target as well; otherwise from is ignored and an empty
    // tmpfs of at most 1 MB is mounted.
    const int r = bind ? ::mount(QFile::encodeName(from).constData(), t.constData(), nullptr,
                                 MS_BIND, nullptr)
                       : ::mount("none", t.constData(), "tmpfs", 0, "size=1m");
    return r == 0 ? QString() : Errno("mounting needs root (CAP_SYS_ADMIN)");
}

// MNT_DETACH takes the mount out of the tree at once, even while files on it are still open.
void UnmountAt(const QString& target) {
    ::umount2(QFile::encodeName(target).constData(), MNT_DETACH);
}

TFileSizeLimit::TFileSizeLimit(int64_t bytes) {
    rlimit saved;
    if (getrlimit(RLIMIT_FSIZE, &saved) != 0) {
        FUnavailable = Errno("getrlimit");
        return;
    }
    FSaved = uint64_t(saved.rlim_cur);
    // Set before the signal handler and the limit are touched, so the destructor puts both back
    // even when setrlimit fails below.
    FSet = true;
    // The write past the limit fails with EFBIG instead of ending the process.
    FHandler = std::signal(SIGXFSZ, SIG_IGN);
    // Only the soft limit is lowered. The hard limit stays as it was, because a process without
    // privileges could not raise it again afterwards.
    rlimit small = saved;
    small.rlim_cur = rlim_t(bytes);
    if (setrlimit(RLIMIT_FSIZE, &small) != 0) FUnavailable = Errno("setrlimit");
}

TFileSizeLimit::~TFileSizeLimit() {
    if (!FSet) return;
    rlimit saved;
    getrlimit(RLIMIT_FSIZE, &saved);
    saved.rlim_cur = rlim_t(FSaved);
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, FHandler);
}

TPseudoTerminal::TPseudoTerminal() {
    char name[256];
    // Raw from the start, as a read head's device: what comes before the program opens it is
    // neither echoed nor held as a line.
    termios raw{};
    ::cfmakeraw(&raw);
    // Both ends stay open for the object's life: the slave end kept here lets Pending ask for its
    // queue, and the terminal does not hang up when the program closes its own descriptor.
    if (::openpty(&FMaster, &FSlave, name, &raw, nullptr) != 0) {
        FUnavailable = Errno("openpty");
        FMaster = FSlave = -1;
        return;
    }
    ::fcntl(FMaster, F_SETFL, O_NONBLOCK);
    FName = QString::fromLocal8Bit(name);
}

TPseudoTerminal::~TPseudoTerminal() {
    if (FMaster >= 0) ::close(FMaster), ::close(FSlave);
}

bool TPseudoTerminal::Write(const QByteArray& b) {
    // A partial write counts as a failure, although the bytes that went through stay queued.
    return FMaster >= 0 && ::write(FMaster, b.constData(), size_t(b.size())) == b.size();
}

QByteArray TPseudoTerminal::Read() {
    QByteArray got;
    char buf[256];
    // The master is non-blocking, so the loop ends with an error from read once nothing is left,
    // instead of waiting for more.
    for (ssize_t r; FMaster >= 0 && (r = ::read(FMaster, buf, sizeof buf)) > 0;) got.append(buf, r);
    return got;
}

int TPseudoTerminal::Pending() const {
    int n = 0;
    if (FSlave >= 0) ::ioctl(FSlave, FIONREAD, &n);
    return n;
}

TLockHolder::TLockHolder(const QString& file, uint64_t offset) {
    if (::pipe(FPipe) != 0) return;
    // Encoded before the fork, since allocating memory in the child could deadlock on a lock that
    // another thread held at that moment.
    const QByteArray native = QFile::encodeName(file);
    const pid_t child = fork();
    if (child < 0) return;
    if (child == 0) {
        // Only system calls after the fork of a process with threads.
        struct flock fl {};
        fl.l_type = F_WRLCK;
        fl.l_whence = SEEK_SET;
        fl.l_start = off_t(offset);
        fl.l_len = 1;
        const int fd = ::open(native.constData(), O_RDWR);
        // F_OFD_SETLK does not wait: a byte already locked elsewhere gives '0' at once. The lock
        // belongs to the open file description, so it lasts while the child keeps fd open, which
        // pause below ensures.
        const char c = fd >= 0 && ::fcntl(fd, F_OFD_SETLK, &fl) == 0 ? '1' : '0';
        if (::write(FPipe[1], &c, 1) != 1) _exit(1);
        pause();
        _exit(0);
    }
    FProcess = child;
    char c = 0;
    // Blocks until the child has reported, so the lock is already taken, or refused, when the
    // constructor returns.
    FHeld = ::read(FPipe[0], &c, 1) == 1 && c == '1';
}

TLockHolder::~TLockHolder() {
    Kill();
    for (int fd : FPipe)
        if (fd >= 0) ::close(fd);
}

void TLockHolder::Kill() {
    // Makes a second call harmless and keeps -1 away from kill, where it would mean every process
    // that may be signalled. Waiting for the child afterwards reaps it, so its lock is gone on
    // return.
    if (FProcess <= 0) return;
    ::kill(pid_t(FProcess), SIGKILL);
    ::waitpid(pid_t(FProcess), nullptr, 0);
    FProcess = -1;
}

// The lock holder is forked directly here, so no executable is started in a helper role and
// RunTests goes on to the tests.
int RunHelperRole() {
    return -1;
}

} // namespace testutil
