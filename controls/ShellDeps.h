#pragma once
// Temporary stand-ins for helpers that other areas deliver; replaced by their headers.
#include <QPoint>
#include <QString>
#include <QStringList>
#include <cstdint>

#include "controls/MsgBoxes.h"
#include "controls/SelectDlg.h"

QString AddPathDelim(const QString& Path);
void DeleteTree(const QString& Base, const QString& Sub, bool DeleteRoot, int& Folders, int& Files,
                int& Errors);
bool DeleteDirectory(const QString& Folder, bool DeleteRoot);
int CountFiles(const QString& Folder, bool Recurse, const QString& Mask);
QString GetSpecialFolder(int Csidl);

// INI access.
class TIniFile {
public:
    explicit TIniFile(const QString& name);
    QString ReadString(const QString& section, const QString& key, const QString& def) const;
    int ReadInteger(const QString& section, const QString& key, int def) const;
    bool ReadBool(const QString& section, const QString& key, bool def) const;

private:
    QString FName;
};
bool WriteIniString(const QString& IniName, const QString& Section, const QString& Key,
                    const QString& Value);
bool WriteIniInteger(const QString& IniName, const QString& Section, const QString& Key, int Value);
bool WriteIniBool(const QString& IniName, const QString& Section, const QString& Key, bool Value);
bool EraseIniSection(const QString& IniName, const QString& Section);
bool FlushIni(const QString& IniName);
