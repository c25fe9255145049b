#pragma once
// Folders of the system that the choosers' delete command must leave alone whatever they hold,
// in the system's own form; the user's own places (home, desktop, documents) come on top.
#include <QStringList>

// "/" on Linux; on Windows the root of every drive, the Windows and the program folders,
// the programs' common data and the folder of the users' profiles.
QStringList SystemFolders();
