// Opening a file for reading only when it is a plain file (not a FIFO, device or folder).
#include "RegularFile.h"

#include "SystemError.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

TStatus OpenRegularFile(QFile& file) {
    const QByteArray path = QFile::encodeName(file.fileName());
    // Non-blocking, so that a FIFO without a writer does not stall the open itself.
    const int fd = ::open(path.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        // Qt words the reason in the user's language.
        if (file.open(QIODevice::ReadOnly)) file.close();
        QString error = FileErrorText(file);
        if (error.isEmpty() || file.error() == QFileDevice::NoError)
            error = QStringLiteral("Die Datei kann nicht geöffnet werden.");
        return TError{error};
    }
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
