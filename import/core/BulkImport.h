#pragma once
// Importing every sensor and month of a text file at once: one pass over the file, the
// readings grouped by sensor (the address column) and calendar month, each group merged into
// its month file as the single import does after "Ja" (the group's own span replaced).
#include "import/core/ImportOptions.h"
#include "platform/DateTime.h"
#include "platform/Result.h"

#include <QString>
#include <functional>
#include <vector>

// One sensor-month of the file and what became of its month file.
struct TBulkMonth {
    int Sensor = 0;
    TDateTime Month = 0; // first day of the month
    QString FileName;    // full path of the month file
    int Taken = 0;       // readings of the file for this sensor and month
    int Replaced = 0;    // readings of the month file in the group's span, replaced
    int Records = 0;     // readings the month file holds now
    double Total = 0;    // the month's consumption (sum of E) now
    QString Unit;        // "kWh" or "m³"
    QString Skipped;     // why the month file was left as it was; empty when it was written
};

struct TBulkOutcome {
    std::vector<TBulkMonth> Months; // by sensor, then month
    bool Cancelled = false;         // the months after the cancel are listed as skipped
};

// Told how far the work is, in thousandths (reading the file below 500, the month files from
// 500 on); false asks to stop. A month file is written whole or not at all.
using TBulkProgress = std::function<bool(int permille)>;

// Errors: the file cannot be read, or the options name no address column.
TResult<TBulkOutcome> BulkImport(const QString& fileName, const TImportOptions& options,
                                 const QString& dataPath, const TBulkProgress& progress = {});

inline const char* const BulkNeedsAddressText =
    "Für den Import aller Sensoren muss die Spalte der Sensoradresse angegeben sein.";
inline const char* const BulkCancelledText = "Abbruch durch den Benutzer!";
QString UnitOf(int sensor);
