#pragma once
// Importing every sensor and month of a text file at once: one pass over the file, the
// readings grouped by sensor (the address column) and calendar month, each group merged into
// its month file as the single import does after "Ja" (the group's own span replaced).
#include "import/core/ImportOptions.h"
#include "platform/DateTime.h"
#include "platform/Result.h"
#include "store/MonthStore.h"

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
    // Lines skipped because their sensor address is not a whole number from 1 to 23.
    size_t BadAddressLines = 0;
};

// The reason of BadAddressLines in the summaries.
inline const char* const BadAddressText = "Sensoradresse keine ganze Zahl von 1 bis 23";

// Told how far the work is, in thousandths (reading the file below 500, the month files left
// at its end from 500 on); false asks to stop. A month file is written whole or not at all.
using TBulkProgress = std::function<bool(int permille)>;

// How the month files are written when another program writes them too: the wait for its
// writers' lock (a bulk import may wait longer than a single save), and a note, called on
// the worker thread with the month file's name, when it has to wait.
struct TBulkWriters {
    int WaitMs = kSaveWaitMs;
    std::function<void(const QString&)> Waiting;
};

// The size of a stretch of the file each reading thread parses at a time (the result never
// depends on it; memory grows with it).
constexpr qint64 kBulkStretchBytes = qint64(2) << 20;

// Errors: the file cannot be read, or the options name no address column. Months are written
// while the file is read, so that memory holds only the months not finished; a cancel or a
// read error keeps those written.
TResult<TBulkOutcome> BulkImport(const QString& fileName, const TImportOptions& options,
                                 const QString& dataPath, const TBulkProgress& progress = {},
                                 const TBulkWriters& writers = {},
                                 qint64 stretchBytes = kBulkStretchBytes);

inline const char* const BulkNeedsAddressText =
    "Für den Import aller Sensoren muss die Spalte der Sensoradresse angegeben sein.";
inline const char* const BulkCancelledText = "Abbruch durch den Benutzer!";
QString UnitOf(int sensor);
