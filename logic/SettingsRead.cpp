/*
 * Takes the export and import options, the data folder and the meter interval out of a settings
 * file that is already loaded. Each reader hands TIniFile its own default for a key and keeps no
 * state, so they can be called in any order. Separators stand in the file as character codes and
 * are turned into characters here. The column list goes through ReadColumns, and only the meter
 * interval is checked against a range.
 */
#include "SettingsRead.h"

#include "logic/SettingsText.h"
#include "platform/FormatSettings.h"
#include "util/FileUtils.h"
#include "util/WinShell.h"

namespace {

const QString kConfig = QStringLiteral("Config");
const QString kExport = QStringLiteral("Export");
const QString kImport = QStringLiteral("Import");

// Code 59 gives ";" and 44 gives ",".
QChar CharOf(int code) {
    return QChar(char16_t(code));
}

} // namespace

TExportFormat ReadExportSettings(const TIniFile& ini) {
    TExportFormat f;
    f.Sep = CharOf(ini.ReadInteger(kExport, QStringLiteral("Separator"), 44));
    f.CWidth = ini.ReadInteger(kExport, QStringLiteral("Colwidth"), 20);
    f.Fill = ini.ReadBool(kExport, QStringLiteral("Fill"), false);
    f.Enclose = ini.ReadBool(kExport, QStringLiteral("Enclose"), true);
    return f;
}

TImportSettings ReadImportSettings(const TIniFile& ini) {
    TImportSettings s;
    s.ColSep = CharOf(ini.ReadInteger(kImport, QStringLiteral("ColSeparator"), 59));
    s.QuoteChar = CharOf(ini.ReadInteger(kImport, QStringLiteral("QuoteCharacter"), 34));
    s.DecSep = CharOf(ini.ReadInteger(kImport, QStringLiteral("DecSeparator"),
                                      FormatSettings().DecimalSeparator.unicode()));
    s.FirstLine = ini.ReadInteger(kImport, QStringLiteral("FirstLine"), 1);
    s.Columns =
        ReadColumns(ini.ReadString(kImport, QStringLiteral("Columns"), QStringLiteral("1,2,3,4")));
    return s;
}

QString DefaultDataPath() {
    return AddPathDelim(GetSpecialFolder(5)) + QStringLiteral("Strovia");
}

QString ReadDataPath(const TIniFile& ini, const QString& def) {
    return ini.ReadString(kConfig, QStringLiteral("Path"), def);
}

int ReadMeterInterval(const TIniFile& ini) {
    const int iv =
        ini.ReadInteger(QStringLiteral("Meter"), QStringLiteral("Iv"), kMeterIntervalDefault);
    // A value out of range becomes the default, not the nearest bound: 90 gives 5, not 60.
    return iv >= 1 && iv <= 60 ? iv : kMeterIntervalDefault;
}
