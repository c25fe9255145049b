#pragma once
// What the tool's commands share: the settings in force, the exit codes, the streams and the
// parsing of a command's options with its German help.
#include "logic/ProgramSettings.h"
#include "platform/DateTime.h"

#include <QByteArray>
#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QString>
#include <QStringList>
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

    // Parses args (the command's name first). False when the command is to end with code:
    // after --help (ecOk) or on a usage error (ecUsage, the message already written).
    bool Parse(const QStringList& args, int& code);
    // The positional arguments; a usage error unless there are exactly count of them.
    bool TakeArguments(int count, QStringList& out, int& code);

    // Typed values; a refused or missing value is a usage error (message written, ecUsage).
    bool Sensor(int& sensor, int& code);
    // The first day of the month; has is false when the option was not given.
    bool Month(TDateTime& month, bool required, bool& has, int& code);
    // All of the above: parses, takes fileCount arguments, --sensor and --month.
    bool ParseSensorMonth(const QStringList& args, int fileCount, bool monthRequired,
                          TSensorMonth& out, int& code);
    bool IsSet(const QString& name) const { return FParser.isSet(name); }
    QString Value(const QString& name) const { return FParser.value(name); }

    // Text the help shows after the options.
    void SetHelpFooter(const QString& footer) { FFooter = footer; }

    int UsageError(const QString& message) const;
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
