#pragma once
// The program's settings, shared by the window and the tool: one struct per section of the
// settings file, each key named once (in ProgramSettings.cpp) with its type, default and the
// range its window allows, and read and written only here. A key that is missing, unreadable
// or outside its range is read as its default.
//
// Adding a key: a member with its default in the section's struct below, and one line in the
// section's key list in ProgramSettings.cpp (Keys), which names its range. Adding a section: a
// struct, a member of TProgramSettings, its Keys and one line in ForEachSection
// (ProgramSettings.cpp). A section whose keys are not fixed (a list such as [Tarife]) names its
// own read and write functions there instead (v.List).
#include "check/core/CheckSettings.h"
#include "export/core/CsvExport.h"
#include "import/core/ImportOptions.h"
#include "logic/Tariffs.h"
#include "platform/DateTime.h"
#include "platform/FormatSettings.h"
#include "platform/Result.h"
#include "store/DatColumns.h"

#include <QString>
#include <vector>

class TIniFile;

// [Config]: the data folder, the last files, the sensor, the chart's scales and time range.
struct TConfigSettings {
    QString Path;                    // the data folder; default DefaultDataPath()
    QString Import, MdbFile, Export; // the last import, database and export file
    int Sensor = 1;
    double Range = 1.0, GRange = 100.0, WRange = 10.0; // full scales: power, gas, water
    TDateTime From = 0, To = 0;                        // default: the day up to now
};

// [Import]: what the import options window starts from.
struct TImportSettings {
    QChar ColSep = QLatin1Char(';');
    QChar QuoteChar = QLatin1Char('"'); // code 0: fields are not quoted
    QChar DecSep = QLatin1Char('.');    // default: the locale's decimal separator
    int FirstLine = 1;
    TDatColOrder Columns = DefaultColOrder();

    TImportOptions Options() const {
        return MakeImportOptions(ColSep, QuoteChar, DecSep, FirstLine, 0, Columns);
    }
};

// [Meter]: the smart-meter recorder.
struct TMeterSettings {
    int Iv = 5; // minutes of a reading, 1 to 60
};

struct TProgramSettings {
    TConfigSettings Config;
    TExportFormat Export;
    TImportSettings Import;
    TCheckLimits Check;
    TTariffs Tarife;
    TMeterSettings Meter;

    // Every key at its default; the defaults that depend on the moment and the locale from
    // now and fs.
    static TProgramSettings Defaults(TDateTime now = Now(),
                                     const TFormatSettings& fs = FormatSettings());
    // Floats are read with fs's decimal separator and then with the other of "." and ",";
    // date-times in fs's form, then in the German and the ISO form ("2024-03-05 10:17:00").
    static TProgramSettings Read(const TIniFile& ini, TDateTime now = Now(),
                                 const TFormatSettings& fs = FormatSettings());
    static TProgramSettings Load(const QString& fileName, TDateTime now = Now(),
                                 const TFormatSettings& fs = FormatSettings());
    // Every key, section by section in the order of the key lists, in fs's forms.
    void Write(TIniFile& ini, const TFormatSettings& fs = FormatSettings()) const;
    // Write and the file replaced; the message names the file when that fails.
    TStatus Save(const QString& fileName, const TFormatSettings& fs = FormatSettings()) const;
};

// One key as the key lists name it, for tests and messages.
struct TSettingKey {
    QString Section, Name;
    QString Kind; // "text", "integer", "float", "Boolean", "character", "date-time", "columns",
                  // "list" (Name "*": a section of its own keys)
};
std::vector<TSettingKey> ProgramSettingKeys();

// ---- Where the settings file and the data folder are (the same for the window and the tool).

// The settings file of the program named programName in programFolder: "<name>.ini" in the
// folder "Tarnwick" of the user's configuration folder. With create the folder is made (the
// window, which writes the file); the tool creates nothing and finds what the window made.
// When the folder cannot be had, the program's folder holds the file instead.
QString SettingsFileName(const QString& programFolder, const QString& programName, bool create);

// The documents folder with "Strovia": the data folder when the settings name none.
QString DefaultDataPath();

// The data folder in force for the stored one: made with its parents when missing; when that
// fails the documents folder stands in and Unreachable keeps the stored folder, which stays
// the user's choice (it is written back) until another is chosen.
struct TDataFolder {
    QString Path;
    QString Unreachable;
};
TDataFolder SettleDataFolder(const QString& stored);
