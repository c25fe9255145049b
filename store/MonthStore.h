#pragma once
// The store layer: the reading records (Records.h), the column roles of import files
// (DatColumns.h) and the month files below. It holds the month's records and knows the file
// layout; it never asks the user anything, never touches the settings and never includes
// anything above platform/ and util/. Import, export, the charts and both front ends build on it.
//
// Month data files: naming, reading, loading a month with the following one, writing.
//
// File layout: the 16 ASCII bytes "EM1000 DATA FILE", then 20-byte records (TZData, little
// endian). A tail of fewer than 20 bytes after the last whole record is no reading: it is not
// loaded (the records before it are), LoadDataFile reports its length, and the next save of
// that month writes whole records only.
#include "platform/FileLock.h"
#include "platform/Result.h"
#include "store/FileStamp.h"
#include "store/Records.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <span>

struct TMonthState {
    TDataArray MData; // the month's records, then those of the following month
    int MLen = 0;     // records from the month's own file
    QString DataName; // full path of the loaded month file; empty until the first load
    QString DataPath; // the data folder
    TDateTime MonStart = 0;
    bool New = true; // set on every load; the table is rebuilt while it is set
    TDisplayMode dm = dmStrom;
    // What the last load (or save) saw of DataName: a save writes only over that file.
    bool Loaded = false; // read as a month file
    TFileStamp Stamp;
};

// What a month load shows on the window; every call may be left empty.
class TMonthLoadObserver {
public:
    virtual ~TMonthLoadObserver() = default;
    // A new month file is about to be read: caption (MonthCaption) and emptying the table.
    virtual void MonthChanging(const QString& dataName) { (void)dataName; }
    virtual void ProgressShow(const QString& title, const QString& text, int64_t max) {
        (void)title, (void)text, (void)max;
    }
    // Only while the progress window is visible.
    virtual void ProgressPosition(int64_t pos) { (void)pos; }
    virtual void ProgressEnd() {}
    virtual void ProgressClose() {}
    // Pending window messages, once per load, so that the progress window paints.
    virtual void ProcessMessages() {}
};

// "EM09-202403.dat": sensor with at least two digits, year and month of the date.
QString GetDataFileName(int sensor, TDateTime date);
// "Strovia [" + dataName + "]".
QString MonthCaption(const QString& dataName);

// What one month file gave: the records appended and the length of a fragment after the last
// whole record, which is not loaded.
struct TFileRead {
    size_t Records = 0;
    int IgnoredTailBytes = 0;
};
// Appends the records of one month file to Data. Fails, with Data unchanged and the reason in
// German, when the file is missing, not a readable file or does not start with the header;
// succeeds otherwise, also when it holds no records. With an observer the progress advances
// by 20 per record read.
TResult<TFileRead> LoadDataFile(const QString& fileName, TDataArray& data,
                                TMonthLoadObserver* progress = nullptr);

// The whole records of one month file as stored, without the table's marks; a tail of fewer
// than 20 bytes is left out. False (records empty) as LoadDataFile.
bool ReadMonthRecords(const QString& fileName, std::vector<TZData>& records);
// The same records handed to take in file order, a buffer's worth at a time, so that they
// stay in the processor's cache. False as ReadMonthRecords; what take was given then is void.
bool ReadMonthRecords(const QString& fileName, std::span<TZData> buffer,
                      const std::function<void(std::span<const TZData>)>& take);

// Loads the month of Date for Sensor into State.MData, followed by the next month's file,
// unless Force is false and that month file is already the loaded one (false, nothing
// changed). True when the month's own file was read; false also when it is missing (an empty
// month). Something in its place that cannot be read as a month file fails with
// NotMonthFileText; the state is then that of an empty month, and no save writes over it. For
// gas and water every record's P becomes the running meter reading from the first record's
// stored P.
TResult<bool> LoadMonth(TMonthState& state, bool force, TDateTime date, int sensor,
                        TMonthLoadObserver* observer = nullptr);
// LoadMonth (forced) of the month's own file only, without an observer: for merging into it,
// where the following month plays no part.
TResult<bool> LoadOwnMonth(TMonthState& state, TDateTime date, int sensor);

// Rewrites fileName from the first `count` records of data whose month is selectedMonth
// (1..12, any year), under the month file's lock. The old file is replaced only when the new
// one is complete; on failure it stays. A symbolic link is not written.
TStatus SaveDataFile(const TDataArray& data, int count, const QString& fileName, int selectedMonth);

// Whether the month file on disk may be written over.
enum TSaveCheck {
    scUnchanged,    // it is still the one the last load read (or still missing)
    scChanged,      // another program changed, made or removed it since: load it again
    scNotMonthFile, // it was there but could not be read as a month file: it is kept
};
TSaveCheck CheckMonthFile(const TMonthState& state);
// "Die Datei … wurde außerhalb des Programms geändert und neu geladen."
QString ChangedOutsideText(const QString& fileName);
// "Die Datei … hat kein gültiges Monatsformat und wird nicht überschrieben."
QString NotMonthFileText(const QString& fileName);

// "Die Datei … ist eine Verknüpfung und wird nicht überschrieben."
QString LinkText(const QString& fileName);
// Another writer held the month file for the whole wait.
QString BusyText(const QString& fileName, int waitMs);

// The hidden file in a month file's folder whose bytes the writers lock, one per month file.
inline const char* const WritersLockName = ".strovia.lock";

// How long a save waits for another writer of the same month file (the window, the tool).
constexpr int kSaveWaitMs = 5000;

struct TSaveOptions {
    int WaitMs = kSaveWaitMs;
    // Called once, with the month file's name, when another writer holds it.
    std::function<void(const QString&)> Waiting;
    // For imports: when another program changed the file since the load, the state is read
    // again (the month's own file only) and this puts the caller's readings into it as the
    // import merges them; it returns whether the month changed (false: nothing is written).
    // Without it such a file is refused and the caller shows the reload message.
    std::function<TResult<bool>(TMonthState&)> Reapply;
    TSaveCheck* Seen = nullptr; // receives what the check under the lock found
    // For a run of many saves (the bulk import) whose states go once saved: no checksum of the
    // new file for a later save of the same state, and no look for leftovers beside it (the
    // run clears them once for the folder, RemoveLeftoversOf).
    bool Checksum = true;
    bool Leftovers = true;
};

// The writers' lock of a month file, waiting up to waitMs for another holder (BusyText when it
// kept it). An unheld lock where the folder's file system has none: the save goes on as before.
TResult<TFileLock> LockMonthFile(const QString& fileName, int waitMs,
                                 const std::function<void(const QString&)>& waiting = {});

// The one way a changed month reaches its file: the first MLen records go to DataName when
// CheckMonthFile allows it (otherwise nothing is written and the error says why), and the
// state then knows the new file as its own. Every writer of the file, in any process, holds
// its lock from the check through the write and the rename; a second one waits up to WaitMs.
// A month file that is a symbolic link is never written (LinkText).
TStatus SaveMonth(TMonthState& state, int selectedMonth, const TSaveOptions& options = {});

// Reads the month's own file (DataName) again into state, without the following month's, and
// stamps it; the result of the read as LoadMonth gives it.
bool ReloadMonthFile(TMonthState& state);

// Size in bytes, 0 when the file does not exist (or is a folder).
int64_t FileSizeOf(const QString& fileName);
void SetDisplayMode(TMonthState& state, int sensor);
