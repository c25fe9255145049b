// The version record compiled into the program and the text of the version box.
#include "logic/VersionInfo.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace {

// Two steps are needed because # turns its argument into text unexpanded; passing through
// STROVIA_STR first expands it, so a macro defined as 3 gives "3" and not its own name.
#define STROVIA_STR2(x) #x
#define STROVIA_STR(x) STROVIA_STR2(x)

const char* const kVersion =
    STROVIA_STR(STROVIA_VERSION_MAJOR) "." STROVIA_STR(STROVIA_VERSION_MINOR) "." STROVIA_STR(
        STROVIA_VERSION_PATCH) "." STROVIA_STR(STROVIA_VERSION_TWEAK);

// Canonical paths make a link or a relative spelling of the program count as the program itself.
// The existence test comes first because canonicalFilePath is empty for a missing file.
bool IsRunningProgram(const QString& fileName) {
    const QFileInfo file(fileName);
    if (!file.exists()) return false;
    const QFileInfo self(QCoreApplication::applicationFilePath());
    return file.canonicalFilePath() == self.canonicalFilePath();
}

} // namespace

bool ReadVersionInfo(const QString& FileName, TFileVersionInfo& Info) {
    if (!IsRunningProgram(FileName)) return false;
    // Clears what an earlier use left, such as Comments, which is not set below. On a false return
    // Info stays untouched.
    Info = TFileVersionInfo();
    Info.Company = QStringLiteral("Tarnwick");
    Info.Description = QStringLiteral("Strovia – Messwerte des EM1000");
    Info.Version = QString::fromLatin1(kVersion);
    Info.InternalName = QStringLiteral("Strovia");
    Info.Copyright = QStringLiteral("© 2026 Tarnwick");
    return true;
}

QString GetVersionText(const QString& FileName, const QString& FallbackName,
                       const QString& FallbackVersion) {
    TFileVersionInfo info;
    if (!ReadVersionInfo(FileName, info))
        return FallbackName + QStringLiteral(" (Vers. ") + FallbackVersion + QLatin1Char(')');
    QString v = info.Version;
    const int dot = v.lastIndexOf(QLatin1Char('.'));
    if (dot >= 0) v.truncate(dot);
    return info.InternalName + QStringLiteral(" (Vers. ") + v + QLatin1Char(')');
}

QString VersionLines(const QString& programName) {
    TFileVersionInfo info;
    if (!ReadVersionInfo(QCoreApplication::applicationFilePath(), info)) return QString();
    QString v = info.Version;
    const int dot = v.lastIndexOf(QLatin1Char('.'));
    if (dot >= 0) v.truncate(dot);
    // One arg call with several texts replaces in a single pass, so a "%2" inside programName
    // stays as it is.
    return QStringLiteral("%1 (%2) %3\n%4\n%5\n")
        .arg(programName, info.InternalName, v, info.Description, info.Copyright);
}
