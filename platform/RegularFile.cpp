// Opening a file for reading only when it is a plain file, POSIX and Windows forms.
#include "RegularFile.h"

#include "SystemError.h"

#ifdef _WIN32
#include <io.h>
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

TStatus CannotOpen(QFile& file) {
    // Qt words the reason in the user's language.
    if (file.open(QIODevice::ReadOnly)) file.close();
    QString error = FileErrorText(file);
    if (error.isEmpty() || file.error() == QFileDevice::NoError)
        error = QStringLiteral("Die Datei kann nicht geöffnet werden.");
    return TError{error};
}

} // namespace

#ifdef _WIN32

// Windows has no FIFOs in the file system, but a name may stand for a device ("CON", "NUL",
// "\\.\COM1") or a pipe: the type of what was opened tells.
TStatus OpenRegularFile(QFile& file) {
    const std::wstring name = file.fileName().toStdWString();
    const DWORD attributes = GetFileAttributesW(name.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
        return TError{QStringLiteral("Das ist ein Ordner, keine Datei.")};
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) return CannotOpen(file);
    const HANDLE h = HANDLE(_get_osfhandle(file.handle()));
    if (h == INVALID_HANDLE_VALUE || GetFileType(h) != FILE_TYPE_DISK) {
        file.close();
        return TError{QStringLiteral("Das ist keine gewöhnliche Datei.")};
    }
    return {};
}

TStatus ExpectRegularFile(const QString& path) {
    const std::wstring name = path.toStdWString();
    const DWORD attributes = GetFileAttributesW(name.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return TError{QStringLiteral("Datei nicht gefunden: ") + path};
    if (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE))
        return TError{QStringLiteral("Keine gewöhnliche Datei: ") + path};
    return {};
}

#else

TStatus OpenRegularFile(QFile& file) {
    const QByteArray path = QFile::encodeName(file.fileName());
    // Non-blocking, so that a FIFO without a writer does not stall the open itself.
    const int fd = ::open(path.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return CannotOpen(file);
    struct stat st {};
    // The test runs on what was opened, not on the name, so nothing can be swapped in between.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        const bool folder = S_ISDIR(st.st_mode);
        ::close(fd);
        return TError{folder ? QStringLiteral("Das ist ein Ordner, keine Datei.")
                             : QStringLiteral("Das ist keine gewöhnliche Datei.")};
    }
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    if (!file.open(fd, QIODevice::ReadOnly | QIODevice::Unbuffered, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return TError{FileErrorText(file)};
    }
    return {};
}

TStatus ExpectRegularFile(const QString& path) {
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return TError{QStringLiteral("Datei nicht gefunden: ") + path};
    if (!S_ISREG(st.st_mode)) return TError{QStringLiteral("Keine gewöhnliche Datei: ") + path};
    return {};
}

#endif
