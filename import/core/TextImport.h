#pragma once
// Importing readings from a delimited text file (device exports or any CSV/text file) into the
// readings of the month on display, on plain values. The main window supplies the question and
// the display; this unit opens no window.
#include "store/Records.h"
#include "import/core/ImportOptions.h"
#include "import/core/Merge.h"

#include <QString>
#include <functional>

// Time span of a file: the earliest and latest readable time over all its sensors. Without
// any readable time First stays at the start value (now + 12 months) and Last at 0.
struct TTimeSpan {
    bool Ok = false; // false: the file could not be opened or read (Error)
    QString Error;
    TDateTime First = 0, Last = 0;
};
TTimeSpan ReadTimeSpan(const QString& fileName, const TImportOptions& options, TDateTime now);

// The readings of one sensor (sensor 0: no address column, every line) that fall in the month
// of adt, in file order, with the interval taken from the first two valid lines.
struct TCollected {
    bool Ok = false;
    QString Error;
    TZArray Readings;
};
TCollected CollectReadings(const QString& fileName, const TImportOptions& options, int sensor,
                           TDateTime adt);

// What the import needs from the window that shows the month.
struct TImportHost {
    int Sensor = 0;
    TDisplayMode Mode = dmStrom;
    TDateTime Now = 0;
    std::function<TDateTime()> DisplayStart; // ADt, the start of the range on display
    // The file starts in another month: ask whether to move the display there (which reloads
    // mdata) and overwrite the file's span. True for yes.
    std::function<bool(TDateTime first, TDateTime last)> AskMoveDisplay;
};

enum TImportStatus {
    isImported,  // readings inserted: mdata and mlen changed, the month file must be written
    isNoData,    // no line fits
    isDuplicate, // the data were already there
    isReadError, // the file could not be opened or read (Error)
};

struct TImportResult {
    TImportStatus Status = isNoData;
    QString Error;
    int Position = 0; // where the block went in mdata
    int Count = 0;    // readings inserted
};

// Both passes and the merge. mdata and mlen change only with isImported.
TImportResult ImportFile(const QString& fileName, const TImportOptions& options,
                         const TImportHost& host, TDataArray& mdata, int& mlen);

// Texts shown by the caller.
inline const char* const NoDataText = "Keine passenden Daten gefunden oder falsches Datenformat!";
QString MoveDisplayQuestion(TDateTime first, TDateTime last);
QString ReadErrorText(const QString& fileName, const QString& reason);
