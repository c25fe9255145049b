// Single writes into an INI file, each replacing the file at once.
#include "IniFileUtils.h"

#include "platform/IniFile.h"

// The change goes into a TIniFile that lives only for this call, and the result is whatever
// UpdateFile() reports. The integer and Boolean writers end here too, with their value turned into
// text.
bool WriteIniString(const QString& iniName, const QString& section, const QString& key,
                    const QString& value) {
    TIniFile ini(iniName);
    ini.WriteString(section, key, value);
    return ini.UpdateFile();
}

bool WriteIniInteger(const QString& iniName, const QString& section, const QString& key,
                     int value) {
    return WriteIniString(iniName, section, key, QString::number(value));
}

bool WriteIniBool(const QString& iniName, const QString& section, const QString& key, bool value) {
    return WriteIniString(iniName, section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

bool EraseIniSection(const QString& iniName, const QString& section) {
    TIniFile ini(iniName);
    ini.EraseSection(section);
    return ini.UpdateFile();
}

// No TIniFile outlives a write here, so nothing is held back; the name is not even looked at.
bool FlushIni(const QString& iniName) {
    Q_UNUSED(iniName);
    return true;
}
