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
