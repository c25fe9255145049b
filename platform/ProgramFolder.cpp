// The folder of the running program, from the system rather than from the application object.
#include "platform/ProgramFolder.h"

#include <QFileInfo>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

QString ProgramFolder() {
#ifdef Q_OS_WIN
    wchar_t buffer[32768];
    const DWORD n = GetModuleFileNameW(nullptr, buffer, DWORD(std::size(buffer)));
    return QFileInfo(QString::fromWCharArray(buffer, int(n))).absolutePath();
#else
    return QFileInfo(QStringLiteral("/proc/self/exe"))
        .canonicalFilePath()
        .section(QLatin1Char('/'), 0, -2);
#endif
}

QString ExecutableFileName(const QString& path) {
#ifdef Q_OS_WIN
    return path + QStringLiteral(".exe");
#else
    return path;
#endif
}
