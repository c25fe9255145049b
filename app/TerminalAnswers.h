#pragma once
// What the program answers on the terminal instead of opening its window: --help and --version
// work without a display, as a shell user expects of every program.
#include <QStringList>

// Whether the arguments (without the program name) ask for an answer instead of the window.
bool AsksTerminalAnswer(const QStringList& arguments);
// "--help"/"-h" give the usage, "--version"/"-v" the version lines of the running program's
// version record (a QCoreApplication must exist).
QString TerminalAnswer(const QStringList& arguments);
