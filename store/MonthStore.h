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
#include "platform/Result.h"
#include "store/FileStamp.h"
#include "store/Records.h"

#include <QString>
#include <cstdint>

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

// Loads the month of Date for Sensor into State.MData, followed by the next month's file,
// unless Force is false and that month file is already the loaded one (false, nothing
// changed). True when the month's own file was read; false also when it is missing (an empty
// month). Something in its place that cannot be read as a month file fails with
// NotMonthFileText; the state is then that of an empty month, and no save writes over it. For
// gas and water every record's P becomes the running meter reading from the first record's
// stored P.
TResult<bool> LoadMonth(TMonthState& state, bool force, TDateTime date, int sensor,
                        TMonthLoadObserver* observer = nullptr);

// Rewrites fileName from the first `count` records of data whose month is selectedMonth
// (1..12, any year). Temporary files an interrupted save left beside it go first. The old file
// is replaced only when the new one is complete; on failure it stays.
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

// The one way a changed month reaches its file: the first MLen records go to DataName when
// CheckMonthFile allows it (otherwise nothing is written and the error says why), and the
// state then knows the new file as its own.
TStatus SaveMonth(TMonthState& state, int selectedMonth);

// Size in bytes, 0 when the file does not exist (or is a folder).
int64_t FileSizeOf(const QString& fileName);
void SetDisplayMode(TMonthState& state, int sensor);
