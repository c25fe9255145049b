#pragma once
// Single writes into an INI file; each replaces the file at once and is true on success.
#include <QString>

bool WriteIniString(const QString& iniName, const QString& section, const QString& key,
                    const QString& value);
bool WriteIniInteger(const QString& iniName, const QString& section, const QString& key, int value);
bool WriteIniBool(const QString& iniName, const QString& section, const QString& key,
                  bool value); // "0" or "1"
bool EraseIniSection(const QString& iniName, const QString& section);
// Every write above is on disk when it returns; kept for the callers that ask for it.
bool FlushIni(const QString& iniName);
