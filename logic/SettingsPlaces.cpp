// Where the settings file and the data folder are: one rule for the window and the tool.
#include "logic/ProgramSettings.h"

#include "util/FileUtils.h"
#include "util/WinShell.h"

#include <QDir>
#include <QFileInfo>

QString SettingsFileName(const QString& programFolder, const QString& programName, bool create) {
    const QString beside = MakeFilename(programFolder, programName, QStringLiteral("ini"));
    const QString config = GetSpecialFolder(26);
    if (config.isEmpty()) return beside;
    const QString folder = AddPathDelim(config) + QStringLiteral("Tarnwick");
    const QString inFolder = MakeFilename(folder, programName, QStringLiteral("ini"));
    if (create) return QDir().mkpath(folder) ? inFolder : beside;
    // Without the folder the window either never ran (no file anywhere: the defaults) or
    // could not make it and keeps the file beside the program.
    if (QFileInfo(folder).isDir() || !QFileInfo::exists(beside)) return inFolder;
    return beside;
}

QString DefaultDataPath() {
    return AddPathDelim(GetSpecialFolder(5)) + QStringLiteral("Strovia");
}

TDataFolder SettleDataFolder(const QString& stored) {
    if (!stored.isEmpty() && QDir().mkpath(stored)) return {stored, QString()};
    return {GetSpecialFolder(5), stored};
}
