#pragma once
// The user's special folders, named by the original shell's numbers.
#include <QString>

constexpr int CSIDL_DESKTOP = 0;
constexpr int CSIDL_PERSONAL = 5; // documents
constexpr int CSIDL_DESKTOPDIRECTORY = 16;
constexpr int CSIDL_APPDATA = 26; // per-user application data: the configuration folder

// The user's home folder: the profile folder on Windows (%USERPROFILE%, as the environment
// names it), $HOME elsewhere.
QString HomeFolder();

// The folder's path without a trailing delimiter, or "" for a number without a folder here.
QString SpecialFolderPath(int csidl);

// Whether `where` (as QFile::moveToTrash reports it) lies in the user's trash: the freedesktop
// trash's files folder, or the Windows recycle bin.
bool IsTrashLocation(const QString& where);
