#pragma once
// The settings both front ends take from the settings file: where the month files are and how
// files are imported and exported. Reading only; the window alone writes the file.
#include "export/core/CsvExport.h"
#include "import/core/ImportOptions.h"
#include "platform/IniFile.h"

#include <QString>

// The [Import] section: what the import options window starts from.
struct TImportSettings {
    QChar ColSep = QLatin1Char(';');
    QChar QuoteChar = QLatin1Char('"'); // code 0: fields are not quoted
    QChar DecSep = QLatin1Char('.');
    int FirstLine = 1;
    TDatColOrder Columns = DefaultColOrder();

    TImportOptions Options() const {
        return MakeImportOptions(ColSep, QuoteChar, DecSep, FirstLine, 0, Columns);
    }
};

// Missing or unreadable keys take the program's defaults.
TExportFormat ReadExportSettings(const TIniFile& ini);
TImportSettings ReadImportSettings(const TIniFile& ini);

// The documents folder with "Strovia": the data folder when the settings name none.
QString DefaultDataPath();
// The data folder named in [Config] Path, else def.
QString ReadDataPath(const TIniFile& ini, const QString& def);

// [Meter] Iv: the minutes of a smart meter's readings, 1 to 60 (default 5).
constexpr int kMeterIntervalDefault = 5;
int ReadMeterInterval(const TIniFile& ini);
