#pragma once
// The folder of the running program, known before the application object exists.
#include <QString>

QString ProgramFolder();
