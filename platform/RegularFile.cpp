#include "RegularFile.h"

#include "SystemError.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

bool OpenRegularFile(QFile& file, QString& error) {
    const QByteArray path = QFile::encodeName(file.fileName());
    // Non-blocking, so that a FIFO without a writer does not stall the open itself.
    const int fd = ::open(path.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        // Qt words the reason in the user's language.
        if (file.open(QIODevice::ReadOnly)) file.close();
        error = FileErrorText(file);
        if (error.isEmpty() || file.error() == QFileDevice::NoError)
            error = QStringLiteral("Die Datei kann nicht geöffnet werden.");
        return false;
    }
    struct stat st {};
    // The test runs on what was opened, not on the name, so nothing can be swapped in between.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        const bool folder = S_ISDIR(st.st_mode);
        ::close(fd);
        error = folder ? QStringLiteral("Das ist ein Ordner, keine Datei.")
                       : QStringLiteral("Das ist keine gewöhnliche Datei.");
        return false;
    }
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    if (!file.open(fd, QIODevice::ReadOnly | QIODevice::Unbuffered, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        error = FileErrorText(file);
        return false;
    }
    return true;
}
