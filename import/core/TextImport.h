#pragma once
// Importing readings from a delimited text file (device exports or any CSV/text file) into the
// readings of the month on display, on plain values. The main window supplies the question and
// the display; this unit opens no window.
#include "import/core/ImportOptions.h"
#include "import/core/Merge.h"
#include "import/core/TextLines.h" // ReadErrorText
#include "store/Records.h"

#include "platform/Result.h"

#include <QString>
#include <functional>
#include <map>

// Where the lines of one calendar month lie in a file: the first and the last line whose time
// falls in it (byte offset and line number of each).
struct TMonthStretch {
    qint64 FirstOffset = 0, FirstLine = 0, LastOffset = 0, LastLine = 0;
};

// Time span of a file: the earliest and latest readable time over all its sensors, and where
// each month's lines lie. Without any readable time Any is false and First and Last are 0.
struct TTimeSpan {
    bool Any = false;
    TDateTime First = 0, Last = 0;
    std::map<int, TMonthStretch> Months; // by year * 12 + month - 1
};
TResult<TTimeSpan> ReadTimeSpan(const QString& fileName, const TImportOptions& options);

// The readings of one sensor (sensor 0: no address column, every line) that fall in the month
// of adt, in file order, with the interval taken from the first two valid lines. With the
// span of the first pass only the stretch of that month is read where that gives the same.
TResult<TZArray> CollectReadings(const QString& fileName, const TImportOptions& options, int sensor,
                                 TDateTime adt, const TTimeSpan* span = nullptr);

// What the import needs from the window that shows the month.
struct TImportHost {
    int Sensor = 0;
    TDisplayMode Mode = dmStrom;
    std::function<TDateTime()> DisplayStart; // ADt, the start of the range on display
    // The file starts in another month: ask whether to move the display there (which reloads
    // mdata) and overwrite the file's span. True for yes.
    std::function<bool(TDateTime first, TDateTime last)> AskMoveDisplay;
};

enum TImportStatus {
    isImported,  // readings inserted: mdata and mlen changed, the month file must be written
    isNoData,    // no line fits
    isDuplicate, // the data were already there
};

struct TImportResult {
    TImportStatus Status = isNoData;
    int Position = 0;  // where the block went in mdata
    int Count = 0;     // readings inserted
    int Collected = 0; // readings of the sensor and month found in the file
};

// The second pass and the merge, once the display shows the month of displayStart: the
// readings of the sensor in that month are merged into mdata, with overwrite replacing those
// within the file's span first (as after "Ja" to the question). mdata and mlen change only
// with isImported.
TResult<TImportResult> ImportSpan(const QString& fileName, const TImportOptions& options,
                                  const TTimeSpan& span, bool overwrite, int sensor,
                                  TDisplayMode mode, TDateTime displayStart, TDataArray& mdata,
                                  int& mlen);

// Both passes and the merge. mdata and mlen change only with isImported. An error when the
// file could not be opened or read (ReadErrorText).
TResult<TImportResult> ImportFile(const QString& fileName, const TImportOptions& options,
                                  const TImportHost& host, TDataArray& mdata, int& mlen);

// Texts shown by the caller.
inline const char* const NoDataText = "Keine passenden Daten gefunden oder falsches Datenformat!";
QString MoveDisplayQuestion(TDateTime first, TDateTime last);
