#pragma once
// The folder of the running program, known before the application object exists.
#include <QString>

QString ProgramFolder();
// The file name of the program `path` (without suffix) on this system: "path.exe" on Windows.
QString ExecutableFileName(const QString& path);
