#pragma once
// What the tool's commands share: the settings in force, the exit codes, the streams and the
// parsing of a command's options with its German help.
#include "logic/ProgramSettings.h"
#include "platform/DateTime.h"
#include "platform/Result.h"

#include <QByteArray>
#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

// 0: done (also when the readings were already there); 1: an input could not be read, a value
// was refused or a file could not be written; 2: the tool was called wrongly.
enum TExitCode { ecOk = 0, ecFailed = 1, ecUsage = 2 };

struct TCliContext {
    QString DataPath;          // the data folder in force
    TProgramSettings Settings; // the program's settings, read only
    QString SettingsFile;      // where they were read from
};

// Data go to standard output as they stand; messages to standard error, one line each,
// after the tool's name.
void WriteOut(const QByteArray& bytes);
void PrintLine(const QString& line);
void PrintError(const QString& message);
// The message on standard error; ecFailed.
int Fail(const QString& message);
// Ends a command on a result without value: its message on standard error, a line each (none
// after --help), and its exit code.
int EndWith(const QString& message, int exitCode);
inline int EndWith(const TError& e) {
    return EndWith(e.Message, e.ExitCode);
}
template <class T> int EndWith(const TResult<T>& r) {
    return EndWith(r.error(), r.exitCode());
}
// From now on the lines printed show `shown` where they would name path (standard input
// spooled into a temporary file is "Standardeingabe" in every message).
void ShowPathAs(const QString& path, const QString& shown);
// "-" as a file: standard input copied whole into a temporary file, which lives as long as the
// spool; any other name is taken as it is.
class TInputSpool {
public:
    // False with the reason in error when standard input could not be read or kept.
    bool Take(QString& fileName, QString& error);
    ~TInputSpool();

private:
    QString FPath;
};

// What most commands are called with: files, --sensor and --month.
struct TSensorMonth {
    QStringList Files;
    int Sensor = 0;
    TDateTime Month = 0; // the first day of the month
    bool MonthGiven = false;
};

// The options of one command and its help, on QCommandLineParser.
class TCommandParser {
public:
    // synopsis: what follows the command's name in the help's first line.
    TCommandParser(const QString& command, const QString& synopsis, const QString& description);

    void AddOption(const QCommandLineOption& option);
    // The usual ones: --sensor N, --month YYYY-MM (value names "N" and "JJJJ-MM").
    void AddSensorOption();
    void AddMonthOption(const QString& description);

    // A result without value ends the command (see EndWith): after --help (ecOk, the help
    // written) or on a usage error (ecUsage).

    // Parses args (the command's name first).
    TStatus Parse(const QStringList& args);
    // The positional arguments; a usage error unless there are exactly count of them.
    TResult<QStringList> TakeArguments(int count);

    // Typed values; a refused or missing value is a usage error.
    TResult<int> Sensor();
    // The first day of the month; nullopt when the option was not given and is not required.
    TResult<std::optional<TDateTime>> Month(bool required);
    // All of the above: parses, takes fileCount arguments, --sensor and --month.
    TResult<TSensorMonth> ParseSensorMonth(const QStringList& args, int fileCount,
                                           bool monthRequired);
    bool IsSet(const QString& name) const { return FParser.isSet(name); }
    QString Value(const QString& name) const { return FParser.value(name); }

    // Text the help shows after the options.
    void SetHelpFooter(const QString& footer) { FFooter = footer; }

    // The message and the hint to this command's help, ecUsage.
    TError Usage(const QString& message) const;
    // Usage(message) written; ecUsage.
    int UsageError(const QString& message) const { return EndWith(Usage(message)); }
    QString HelpText() const;

private:
    QString FCommand, FSynopsis, FDescription, FFooter;
    std::vector<QCommandLineOption> FOptions;
    QCommandLineParser FParser;
};

// "2024-03" for the month of t.
QString MonthKey(TDateTime t);
// The line an import ends with: sensor, month, readings taken, readings in the month file.
void PrintImported(int sensor, TDateTime month, int taken, int inFile);
