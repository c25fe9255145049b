// Writing a file whole through a temporary file that replaces it once flushed to the disk.
#include "FileWrite.h"

#include "SystemError.h"

#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#ifdef _WIN32
#include <io.h>
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace {

#ifdef _WIN32

// Through Qt (a descriptor of Qt's handle would be in text mode and turn LF into CR LF), then
// written through to the disk before the rename.
QString WriteAll(QSaveFile& f, const QByteArray& bytes) {
    if (f.write(bytes) != bytes.size()) {
        const QString reason = FileErrorText(f);
        return reason.isEmpty() ? GermanErrnoText(ENOSPC) : reason;
    }
    const HANDLE h = HANDLE(_get_osfhandle(f.handle()));
    if (h != INVALID_HANDLE_VALUE && !FlushFileBuffers(h)) {
        const DWORD e = GetLastError();
        if (e == ERROR_DISK_FULL || e == ERROR_HANDLE_DISK_FULL) return GermanErrnoText(ENOSPC);
        if (e != ERROR_INVALID_FUNCTION && e != ERROR_ACCESS_DENIED) return GermanErrnoText(EIO);
    }
    return QString();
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

QString WriteAll(QSaveFile& f, const QByteArray& bytes) {
    return WriteAll(f.handle(), bytes);
}

#endif

} // namespace

TStatus WriteWholeFile(const QString& fileName, const QByteArray& bytes) {
    const bool existed = QFileInfo(fileName).isFile();
    QSaveFile f(fileName);
    QString reason;
    if (!f.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        reason = FileErrorText(f);
    } else if (reason = WriteAll(f, bytes); !reason.isEmpty()) {
        f.cancelWriting();
    } else if (f.commit()) {
        return {};
    } else {
        reason = FileErrorText(f);
    }
    if (reason.isEmpty()) reason = QStringLiteral("Unbekannter Fehler.");
    QString message =
        QStringLiteral("Die Datei %1 konnte nicht geschrieben werden: %2").arg(fileName, reason);
    if (existed) message += QStringLiteral("\nDie bisherige Datei ist unverändert.");
    return TError{message};
}
