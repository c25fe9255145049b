// Whole-file writes through a temporary file of our own name, and the clean-up of such files
// that a killed write left.
#include "FileWrite.h"

#include "FileLock.h"
#include "SystemError.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <algorithm>
#include <cerrno>
#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

const QString kTempTag = QStringLiteral(".strovia-");
constexpr int64_t kLeftoverAgeMs = 60'000;
constexpr int kMaxLinks = 40;

#ifdef _WIN32

// MinGW runs the destructors of a DLL's thread_local objects after their storage is gone. Qt's
// regular expressions keep a JIT stack in one for every thread that matched (QDir's name
// filters do), so the end of a worker thread that listed a folder crashed the process. Without
// the JIT there is no such stack. Here, because every program that writes links this file.
[[maybe_unused]] const bool kRegexJitOff = qputenv("QT_ENABLE_REGEXP_JIT", "0");

std::wstring Wide(const QString& path) {
    return QDir::toNativeSeparators(path).toStdWString();
}

int ErrnoOf(DWORD e) {
    switch (e) {
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return ENOSPC;
    case ERROR_ACCESS_DENIED:
        return EACCES;
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
        return ENOENT;
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
        return EBUSY;
    case ERROR_WRITE_PROTECT:
        return EROFS;
    case ERROR_FILENAME_EXCED_RANGE:
        return ENAMETOOLONG;
    default:
        return EIO;
    }
}

QString LastErrorText() {
    return GermanErrnoText(ErrnoOf(GetLastError()));
}

QString FollowLinks(const QString& fileName) {
    QString path = fileName;
    for (int i = 0; i < kMaxLinks; ++i) {
        const QFileInfo fi(path);
        if (!fi.isSymLink()) return path;
        path = fi.symLinkTarget();
        if (path.isEmpty()) return QString();
    }
    return QString();
}

// Shared for deletion, so that the in-use lock may be held on it and it may be renamed.
HANDLE CreateTemporary(const QString& temp) {
    for (int attempt = 0; attempt < 2; ++attempt) {
        const HANDLE h = CreateFileW(Wide(temp).c_str(), GENERIC_WRITE,
                                     FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                     nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (h != INVALID_HANDLE_VALUE || GetLastError() != ERROR_FILE_EXISTS) return h;
        const QFileInfo fi(temp);
        if (!fi.isFile() || fi.isSymLink() || RegionHeldElsewhere(temp, TemporaryInUseRegion) ||
            !DeleteFileW(Wide(temp).c_str())) {
            SetLastError(ERROR_SHARING_VIOLATION);
            return INVALID_HANDLE_VALUE;
        }
    }
    SetLastError(ERROR_FILE_EXISTS);
    return INVALID_HANDLE_VALUE;
}

QString WriteAll(HANDLE h, const QByteArray& bytes) {
    const char* p = bytes.constData();
    qint64 left = bytes.size();
    while (left > 0) {
        DWORD n = 0;
        const DWORD chunk = DWORD(std::min<qint64>(left, 1 << 30));
        if (!WriteFile(h, p, chunk, &n, nullptr)) return LastErrorText();
        if (n == 0) return GermanErrnoText(ENOSPC);
        p += n;
        left -= n;
    }
    // Through to the disk before the rename makes the new bytes the file.
    if (!FlushFileBuffers(h)) return LastErrorText();
    return QString();
}

QString WriteAndRename(const QString& target, const QByteArray& bytes, bool /*existed*/) {
    const QString temp = TemporaryFileName(target);
    const HANDLE h = CreateTemporary(temp);
    if (h == INVALID_HANDLE_VALUE) return LastErrorText();
    const TFileLock inUse = LockRegion(temp, TemporaryInUseRegion, 0);
    QString reason = WriteAll(h, bytes);
    CloseHandle(h);
    if (reason.isEmpty() && !MoveFileExW(Wide(temp).c_str(), Wide(target).c_str(),
                                         MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        reason = LastErrorText();
    if (!reason.isEmpty()) DeleteFileW(Wide(temp).c_str());
    return reason;
}

// The modification time of a plain file that is no link; false for anything else.
bool PlainFileModifiedMs(const QString& path, int64_t& ms) {
    const QFileInfo fi(path);
    if (!fi.isFile() || fi.isSymLink()) return false;
    ms = fi.lastModified().toMSecsSinceEpoch();
    return true;
}

void RemoveFile(const QString& path) {
    DeleteFileW(Wide(path).c_str());
}

#else

// Writes through the descriptor: Qt reports a short write (a disk that fills up half way)
// without a reason, while the system says why.
QString WriteAll(int fd, const QByteArray& bytes) {
    const char* p = bytes.constData();
    qint64 left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, size_t(left));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return GermanErrnoText(n < 0 ? errno : ENOSPC);
        p += n;
        left -= n;
    }
    // Some file systems report a full disk only when the data reach it.
    if (::fsync(fd) != 0 && errno != EINVAL && errno != EROFS) return GermanErrnoText(errno);
    return QString();
}

QByteArray Native(const QString& path) {
    return QFile::encodeName(path);
}

// The file a chain of symbolic links ends at (the name itself when it is none); empty when
// the chain does not end.
QString FollowLinks(const QString& fileName) {
    QString path = fileName;
    for (int i = 0; i < kMaxLinks; ++i) {
        const QFileInfo fi(path);
        if (!fi.isSymLink()) return path;
        const QByteArray native = Native(path);
        char buf[4096];
        const ssize_t n = ::readlink(native.constData(), buf, sizeof buf);
        if (n <= 0 || size_t(n) >= sizeof buf) return QString();
        const QString to = QFile::decodeName(QByteArray(buf, n));
        path = QDir::isAbsolutePath(to) ? to : fi.dir().filePath(to);
    }
    return QString();
}

// Creates the temporary file, exclusively; a leftover of an earlier process with our id is
// replaced once nobody writes it. -1 with errno on failure.
int CreateTemporary(const QString& temp) {
    const QByteArray native = Native(temp);
    for (int attempt = 0; attempt < 2; ++attempt) {
        const int fd =
            ::open(native.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
        struct stat st {};
        if (::lstat(native.constData(), &st) != 0 || !S_ISREG(st.st_mode) ||
            RegionHeldElsewhere(temp, TemporaryInUseRegion) || ::unlink(native.constData()) != 0) {
            errno = EBUSY;
            return -1;
        }
    }
    errno = EEXIST;
    return -1;
}

// Writes bytes to a new temporary file beside target and renames it over target; the reason
// on failure, empty on success. A target that existed gives the new file its permissions.
QString WriteAndRename(const QString& target, const QByteArray& bytes, bool existed) {
    const QString temp = TemporaryFileName(target);
    const int fd = CreateTemporary(temp);
    if (fd < 0) return GermanErrnoText(errno);
    // Held until the file has its final name: a clean-up elsewhere leaves it alone.
    const TFileLock inUse = LockRegion(temp, TemporaryInUseRegion, 0);
    struct stat old {};
    if (existed && ::stat(Native(target).constData(), &old) == 0 && S_ISREG(old.st_mode))
        ::fchmod(fd, old.st_mode & 07777);
    QString reason = WriteAll(fd, bytes);
    if (::close(fd) != 0 && reason.isEmpty() && errno != EINTR) reason = GermanErrnoText(errno);
    if (reason.isEmpty() && ::rename(Native(temp).constData(), Native(target).constData()) != 0)
        reason = GermanErrnoText(errno);
    if (!reason.isEmpty()) ::unlink(Native(temp).constData());
    return reason;
}

bool PlainFileModifiedMs(const QString& path, int64_t& ms) {
    struct stat st {};
    if (::lstat(Native(path).constData(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    ms = int64_t(st.st_mtim.tv_sec) * 1000 + st.st_mtim.tv_nsec / 1000000;
    return true;
}

void RemoveFile(const QString& path) {
    ::unlink(Native(path).constData());
}

#endif

} // namespace

QString TemporaryFileName(const QString& fileName) {
    const QFileInfo fi(fileName);
    return fi.dir().filePath(QLatin1Char('.') + fi.fileName() + kTempTag +
                             QString::number(QCoreApplication::applicationPid()));
}

bool IsTemporaryNameOf(const QString& entry, const QString& target) {
    const QString prefix = QLatin1Char('.') + target + kTempTag;
    if (!entry.startsWith(prefix)) return false;
    const QStringView pid = QStringView(entry).mid(prefix.size());
    if (pid.isEmpty() || pid.size() > 10) return false;
    for (const QChar c : pid)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
    return true;
}

namespace {

// Removes entry of folder (already known to have the pattern) when it is a leftover.
void RemoveIfLeftover(const QDir& folder, const QString& entry, int64_t now) {
    const QString path = folder.filePath(entry);
    int64_t modifiedMs = 0;
    if (!PlainFileModifiedMs(path, modifiedMs)) return;
    if (now - modifiedMs < kLeftoverAgeMs) return; // a write may just have begun
    if (RegionHeldElsewhere(path, TemporaryInUseRegion)) return;
    RemoveFile(path);
}

} // namespace

void RemoveLeftovers(const QString& fileName) {
    const QFileInfo target(fileName);
    const QDir folder = target.dir();
    const QString name = target.fileName();
    const QStringList entries =
        folder.entryList({QLatin1Char('.') + name + kTempTag + QLatin1Char('*')},
                         QDir::Files | QDir::Hidden | QDir::System);
    const int64_t now = QDateTime::currentMSecsSinceEpoch();
    for (const QString& entry : entries)
        if (IsTemporaryNameOf(entry, name)) RemoveIfLeftover(folder, entry, now);
}

void RemoveLeftoversOf(const QString& folder, const QStringList& targets) {
    const QDir dir(folder);
    const QSet<QString> names(targets.begin(), targets.end());
    const QStringList entries = dir.entryList({QStringLiteral(".*") + kTempTag + QLatin1Char('*')},
                                              QDir::Files | QDir::Hidden | QDir::System);
    const int64_t now = QDateTime::currentMSecsSinceEpoch();
    for (const QString& entry : entries) {
        const qsizetype tag = entry.lastIndexOf(kTempTag);
        if (tag <= 1) continue;
        const QString target = entry.mid(1, tag - 1);
        if (names.contains(target) && IsTemporaryNameOf(entry, target))
            RemoveIfLeftover(dir, entry, now);
    }
}

TStatus WriteWholeFile(const QString& fileName, const QByteArray& bytes, TLinkRule links,
                       bool leftovers) {
    const QString target = links == lrFollow ? FollowLinks(fileName) : fileName;
    // One look at the target (a missing one is looked at again for every question): a bulk
    // import writes thousands.
    const QFileInfo info(target);
    const bool exists = !target.isEmpty() && info.exists();
    const bool existed = exists && info.isFile();
    QString reason;
    if (target.isEmpty()) {
        reason = GermanErrnoText(ELOOP);
    } else if (exists && info.isDir()) {
        reason = GermanErrnoText(EISDIR);
    } else {
        if (leftovers) RemoveLeftovers(target);
        reason = WriteAndRename(target, bytes, existed);
        if (reason.isEmpty()) return {};
    }
    QString message =
        QStringLiteral("Die Datei %1 konnte nicht geschrieben werden: %2").arg(fileName, reason);
    if (existed) message += QStringLiteral("\nDie bisherige Datei ist unverändert.");
    return TError{message};
}
