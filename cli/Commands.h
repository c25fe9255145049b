#pragma once
// The tool's commands: one file each, all listed in one table.
#include "cli/Cli.h"

#include <QString>
#include <QStringList>
#include <vector>

struct TCommand {
    const char* Name;
    const char* Summary; // one line for the tool's help
    // args: the command's name, then its options and arguments. nullptr for a command that
    // draws: its Run is in the drawing plugin's table (cli/draw/DrawPluginEntry.cpp).
    int (*Run)(const TCliContext& context, const QStringList& args);
};

// In the order the tool's help lists them.
const std::vector<TCommand>& Commands();
const TCommand* FindCommand(const QString& name);

int RunImport(const TCliContext& context, const QStringList& args);
int RunMdb(const TCliContext& context, const QStringList& args);
int RunExport(const TCliContext& context, const QStringList& args);
int RunTotals(const TCliContext& context, const QStringList& args);
int RunSummary(const TCliContext& context, const QStringList& args);
int RunProfile(const TCliContext& context, const QStringList& args);
// Whether the command draws (and so is run by the drawing plugin, in the GUI application).
bool CommandDraws(const QString& name);
int RunCosts(const TCliContext& context, const QStringList& args);
int RunCheck(const TCliContext& context, const QStringList& args);
int RunRecord(const TCliContext& context, const QStringList& args);
