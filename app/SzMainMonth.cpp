// The window side of loading a month: caption, table and progress window.
#include "app/MonthFollower.h"
#include "app/SzMain.h"
#include "controls/MsgBoxes.h"
#include "controls/ProgWind.h"

#include <QComboBox>

#include <limits>

void TfrmMain::SetDisplayMode() {
    ::SetDisplayMode(Month, Sensor());
}

bool TfrmMain::LoadMonth(bool Force, TDateTime Date) {
    return ::LoadMonth(Month, Force, Date, Sensor(), this);
}

bool TfrmMain::SaveMonthFile(bool Reload, const TReapply& reapply) {
    // Another program's change is not undone: the month is shown as it is on disk now. The
    // check runs under the writers' lock, so no other writer can come between it and the write.
    TSaveCheck seen = scUnchanged;
    TSaveOptions options;
    options.Seen = &seen;
    options.Reapply = reapply;
    TStatus saved = SaveMonth(Month, cbxMonth->currentIndex() + 1, options);
    const bool changed = !saved && seen == scChanged;
    // Made again on the file as another program left it: the window shows that month.
    if (saved && seen == scChanged) Reload = true;
    if (changed) saved = TError{ChangedOutsideText(DataName)};
    if (Reload || changed) ShowMonth(true);
    if (!saved) ErrorDialog(saved.error());
    return saved.ok();
}

void TfrmMain::MonthChanging(const QString& dataName) {
    if (Follower) Follower->Follow(dataName);
    setWindowTitle(MonthCaption(dataName) + FStart.TitleNote);
    Table->ClearTable();
}

void TfrmMain::ProgressShow(const QString& title, const QString& text, int64_t max) {
    if (!ProgressWindow) return;
    // The bar counts in int; two month files of more than 2 GB only fill it early.
    const int bar = int(std::min<int64_t>(max, std::numeric_limits<int>::max()));
    ProgressWindow->ShowWindow(this, title, text, 0, 0, bar);
}

void TfrmMain::ProgressPosition(int64_t pos) {
    if (ProgressWindow && ProgressWindow->isVisible())
        ProgressWindow->SetPosition(int(std::min<int64_t>(pos, std::numeric_limits<int>::max())));
}

void TfrmMain::ProgressEnd() {
    if (ProgressWindow && ProgressWindow->isVisible()) ProgressWindow->ShowEndPosition();
}

void TfrmMain::ProgressClose() {
    if (!ProgressWindow) return;
    // The platform may have activated the progress window after all; the keyboard returns.
    const bool hadFocus = ProgressWindow->isActiveWindow();
    ProgressWindow->hide();
    if (hadFocus && isVisible()) activateWindow();
}

// Pending events run so that the progress window paints, but no click or key is handled in
// the middle of a load: it could start a second load into the same list.
void TfrmMain::ProcessMessages() {
    if (ProgressWindow) ProgressWindow->Update();
}
