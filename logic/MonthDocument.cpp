// TMonthDocument: loading, saving and changing the month on display, and its time range.
#include "logic/MonthDocument.h"
#include "logic/Navigation.h"
#include "util/FileUtils.h"

namespace {

// Passes a load's progress on and tells the document's observers that the month changes.
class TLoadRelay : public TMonthLoadObserver {
public:
    TLoadRelay(TMonthLoadObserver* to, std::function<void(const QString&)> changing)
        : FTo(to ? *to : FNone), FChanging(std::move(changing)) {}
    void MonthChanging(const QString& dataName) override {
        FTo.MonthChanging(dataName);
        FChanging(dataName);
    }
    void ProgressShow(const QString& title, const QString& text, int64_t max) override {
        FTo.ProgressShow(title, text, max);
    }
    void ProgressPosition(int64_t pos) override { FTo.ProgressPosition(pos); }
    void ProgressEnd() override { FTo.ProgressEnd(); }
    void ProgressClose() override { FTo.ProgressClose(); }
    void ProcessMessages() override { FTo.ProcessMessages(); }

private:
    TMonthLoadObserver FNone;
    TMonthLoadObserver& FTo;
    std::function<void(const QString&)> FChanging;
};

} // namespace

TMonthDocument::TMonthDocument(QObject* parent) : QObject(parent) {}

void TMonthDocument::SetDisplayMode(int sensor) {
    ::SetDisplayMode(FState, sensor);
}

void TMonthDocument::Clear(TDateTime monStart) {
    FState.MData.clear();
    FState.MLen = 0;
    FState.DataName.clear();
    FState.MonStart = monStart;
    FState.New = true;
    FState.Loaded = false;
    FState.Stamp = {};
    FSensor = 0;
    Q_EMIT MonthChanged();
}

void TMonthDocument::SetRange(TDateTime start, TDateTime end) {
    if (start == FADt && end == FEDt) return;
    FADt = start;
    FEDt = end;
    Q_EMIT RangeChanged();
}

void TMonthDocument::MoveRangeStart(TDateTime startDate, TDateTime startTime) {
    const TTimeRange r = ::MoveRangeStart({FADt, FEDt}, startDate, startTime);
    SetRange(r.Start, r.End);
}

void TMonthDocument::SetStartDate(TDateTime date) {
    // To the minute, as the range pickers show it.
    int h = 0, m = 0, s = 0, ms = 0;
    DecodeTime(FADt, h, m, s, ms);
    MoveRangeStart(DateOf(date), EncodeTime(h, m));
}

void TMonthDocument::SetRangeEnd(TDateTime end) {
    SetRange(FADt, end);
}

TResult<bool> TMonthDocument::LoadMonth(bool force, TDateTime date, int sensor) {
    if (!force && FState.DataName == AddPathDelim(FState.DataPath) + GetDataFileName(sensor, date))
        return false;
    TLoadRelay relay(FObserver, [this](const QString& name) { Q_EMIT MonthChanging(name); });
    FSensor = sensor;
    const TResult<bool> loaded = ::LoadMonth(FState, true, date, sensor, &relay);
    Q_EMIT MonthChanged();
    return loaded;
}

TResult<bool> TMonthDocument::Reload() {
    if (FState.DataName.isEmpty()) return false;
    return LoadMonth(true, FState.MonStart, FSensor);
}

TStatus TMonthDocument::Save(const TSaveOptions& options) {
    // The check runs under the writers' lock, so no other writer comes between it and the write.
    TSaveCheck seen = scUnchanged;
    TSaveOptions o = options;
    o.Seen = &seen;
    const TStatus saved = SaveMonth(FState, LoadedMonth(), o);
    if (options.Seen) *options.Seen = seen;
    if (seen != scChanged) {
        if (saved) Q_EMIT MonthSaved();
        return saved;
    }
    if (options.Reapply) {
        // The store read the file again and put the caller's readings into it.
        FState.New = true;
        Q_EMIT MonthChanged();
        return saved;
    }
    // Another program's change is not undone: the month is shown as it is on disk now.
    const QString name = FState.DataName;
    (void)Reload(); // whatever it finds there is what the user sees next
    return TError{ChangedOutsideText(name)};
}

bool TMonthDocument::ChangeReadings(
    const std::function<bool(TDataArray& MData, int& MLen)>& change) {
    if (!change(FState.MData, FState.MLen)) return false;
    FState.New = true;
    Q_EMIT ReadingsChanged();
    return true;
}

void TMonthDocument::EditRecord(int index, const TRecordEdit& edit, const TFormatSettings& fs) {
    if (index < 0 || index >= FState.MLen) return;
    ApplyRecordEdit(FState.MData[size_t(index)].Data, edit, fs);
    Q_EMIT ReadingsChanged();
}

void TMonthDocument::ClickRecord(TTableCursor& cursor, int row, bool shift, bool ctrl) {
    ::ClickRecord(FState.MData, FState.MLen, cursor, row, shift, ctrl);
    Q_EMIT ReadingsChanged();
}

void TMonthDocument::SetSelected(int index, bool selected) {
    if (index < 0 || size_t(index) >= FState.MData.size()) return;
    FState.MData[size_t(index)].IsSelected = selected;
    Q_EMIT ReadingsChanged();
}

double TMonthDocument::MeterStartValue() const {
    const TDateTime prior = IncMonth(FState.MonStart, -1);
    TDataArray previous;
    if (!::LoadDataFile(AddPathDelim(FState.DataPath) + GetDataFileName(FSensor, prior), previous))
        previous.clear(); // no file before: the month's own first reading is offered
    return ::MeterStartValue(previous, DaysInMonth(prior), FState.MData, FState.MLen);
}

void TMonthDocument::SetMeterReading(double value) {
    ::SetMeterReading(FState.MData, FState.MLen, value);
    Q_EMIT ReadingsChanged();
}
