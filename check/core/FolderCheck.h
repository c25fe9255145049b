#pragma once
// The data check over month files: finding them in the data folder, reading each one and
// checking its records. A file that cannot be read is listed with its reason and the others
// are checked all the same.
#include "check/core/MonthCheck.h"
#include "platform/Result.h"

#include <QByteArray>
#include <QString>
#include <functional>
#include <map>
#include <vector>

// A month file by its name ("EM05-202403.dat").
struct TMonthFileName {
    QString Path; // full path
    int Sensor = 0, Year = 0, Month = 0;
    QString Name() const;
};

// Sensor, year and month of a month file name as the program writes them; false otherwise.
bool ParseMonthFileName(const QString& name, TMonthFileName& file);

// The month files of a folder, by sensor and then by month. An error when the folder cannot
// be listed.
TResult<std::vector<TMonthFileName>> ListMonthFiles(const QString& folder);

// Which files a check covers; 0 means any.
struct TCheckFilter {
    int Sensor = 0;
    int Year = 0, Month = 0;
    bool Matches(const TMonthFileName& f) const;
};

struct TFileCheck {
    TMonthFileName File;
    TMonthCheck Check;
    QString Error; // why the file could not be read (German); empty when it was checked
};

// What the checks of many files in a row share: the records' memory, and the clock changes
// of each month in the system time zone.
class TCheckScratch {
public:
    std::vector<TZData> Records; // only grows
    const std::vector<TClockChange>& ClockChangesOf(int year, int month);

private:
    std::map<int, std::vector<TClockChange>> FChanges;
};

// Reads one month file and checks it. A wrong header and a tail of less than one record are
// findings of the file.
TFileCheck CheckMonthFile(const TMonthFileName& file, const TCheckLimits& limits,
                          TCheckScratch& scratch);

// Checks the month files of folder that the filter names, in the order of ListMonthFiles.
// Before each file `next` (when given) learns how many are done, of how many, and which comes;
// it returns false to stop there. An error when the folder cannot be listed.
using TCheckProgress = std::function<bool(size_t done, size_t total, const TMonthFileName& next)>;
TResult<std::vector<TFileCheck>> CheckFolder(const QString& folder, const TCheckFilter& filter,
                                             const TCheckLimits& limits,
                                             const TCheckProgress& next = {});

// The same on several threads, each file handed to `each` on the calling thread in the same
// order as soon as it and those before are checked, so that the results need not be kept;
// `each` returns false to stop there. `render` (when given) runs on the checking thread and
// its bytes come with the file. Only a few files are checked ahead of `each`.
using TEachFileCheck =
    std::function<bool(size_t index, size_t total, TFileCheck&& file, QByteArray&& rendered)>;
using TRenderFileCheck = std::function<QByteArray(const TFileCheck& file)>;
TStatus CheckFolderEach(const QString& folder, const TCheckFilter& filter,
                        const TCheckLimits& limits, const TEachFileCheck& each,
                        const TRenderFileCheck& render = {});

// "2024-03": year and month; false for anything else.
bool ParseMonthText(const QString& text, int& year, int& month);

// Whether a check could read all its files.
bool AllRead(const std::vector<TFileCheck>& files);
