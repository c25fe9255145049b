#pragma once
// TMonthDocument: the month on display and its time range, the one program state the window's
// pages and the tool share. It loads a sensor's month (followed by the next month's file),
// writes it back only through the store's checked save, recalculates the meter readings and
// signals every change of the month or the range. It holds no control and asks nobody
// anything: what a load shows goes to the load observer, what fails comes back as a result.
#include "logic/MonthTable.h"
#include "platform/DateTime.h"
#include "platform/Result.h"
#include "store/MonthStore.h"

#include <QObject>
#include <QString>
#include <functional>

class TMonthDocument : public QObject {
    Q_OBJECT
public:
    explicit TMonthDocument(QObject* parent = nullptr);

    // The month state under its short names; changed only through the methods below.
    const TMonthState& State() const { return FState; }
    const TDataArray& MData() const { return FState.MData; }
    int MLen() const { return FState.MLen; }
    const QString& DataName() const { return FState.DataName; }
    const QString& DataPath() const { return FState.DataPath; }
    TDateTime MonStart() const { return FState.MonStart; }
    bool New() const { return FState.New; }
    TDisplayMode dm() const { return FState.dm; }
    // The sensor whose month is loaded; 0 before the first load.
    int Sensor() const { return FSensor; }
    // The month a save writes (1..12): that of the loaded file.
    int LoadedMonth() const { return MonthOf(FState.MonStart); }

    // The time range on display.
    TDateTime ADt() const { return FADt; }
    TDateTime EDt() const { return FEDt; }

    // Progress and caption of every load, the document's own reloads included; may be null.
    void SetLoadObserver(TMonthLoadObserver* observer) { FObserver = observer; }

    // The folder the next load reads from; the loaded month stays until then.
    void SetDataPath(const QString& path) { FState.DataPath = path; }
    // dm for sensor (1..8 electricity, 9..16 gas, 17..23 water).
    void SetDisplayMode(int sensor);
    // No month: no records, no file, New set, MonStart as given (start-up).
    void Clear(TDateTime monStart);
    // The table was built from the month: New is cleared.
    void TableBuilt() { FState.New = false; }

    void SetRange(TDateTime start, TDateTime end);
    // The range from the whole day of startDate plus the time of day of startTime, its length
    // kept.
    void MoveRangeStart(TDateTime startDate, TDateTime startTime);
    // A new start day; the time of day (to the minute) and the length stay.
    void SetStartDate(TDateTime date);
    void SetRangeEnd(TDateTime end);

    // Loads the month of date for sensor, unless force is false and that month's file is the
    // loaded one (then true with nothing changed: false as value). The value is true when the
    // month's own file was read; a missing month file is an empty month (false, no error);
    // a file in its place that is no month file is an error, the month then empty as well.
    TResult<bool> LoadMonth(bool force, TDateTime date, int sensor);
    // The loaded month read again from disk.
    TResult<bool> Reload();

    // The one way a changed month reaches its file: the loaded month's own records go to
    // DataName through the store's checked save, under the writers' lock. A file another
    // program changed since it was loaded is not written over: the month is loaded again and
    // the error says so (with options.Reapply the store merges the change into the new file).
    TStatus Save(const TSaveOptions& options = {});

    // Changes of the readings in memory (saved by Save). change receives MData and MLen and
    // returns whether it changed them; then New is set and ReadingsChanged is sent.
    bool ChangeReadings(const std::function<bool(TDataArray& MData, int& MLen)>& change);
    // The record's time, energy and last value from the record box.
    void EditRecord(int index, const TRecordEdit& edit, const TFormatSettings& fs);
    // A mouse press on a row of the table: the marks, not the readings.
    void ClickRecord(TTableCursor& cursor, int row, bool shift, bool ctrl);
    void SetSelected(int index, bool selected);

    // The meter-reading recalculation of gas and water: the value offered for the first
    // reading (from the file of the month before the loaded one), and setting it, which
    // carries the running sum through the month.
    double MeterStartValue() const;
    void SetMeterReading(double value);

Q_SIGNALS:
    // A month file is about to be read into the document (its records are gone already).
    void MonthChanging(const QString& dataName);
    // Another month, or the same read again, is now in MData.
    void MonthChanged();
    // The readings in memory changed (import, record edit, recalculation, marks).
    void ReadingsChanged();
    // ADt or EDt changed.
    void RangeChanged();
    // The loaded month was written to its file (Save).
    void MonthSaved();

private:
    TMonthState FState;
    int FSensor = 0;
    TDateTime FADt = 0, FEDt = 0;
    TMonthLoadObserver* FObserver = nullptr;
};
