// The window side of loading a month: caption, table and progress window.
#include "app/MonthFollower.h"
#include "app/PaintBox.h"
#include "app/SzMain.h"
#include "controls/MsgBoxes.h"
#include "controls/ProgWind.h"

#include <limits>

// The window follows the document: the caption names the month file being read, the follower
// watches that file, and the power chart shows a change of the readings at once (the pages
// refresh on every ShowMonth).
void TfrmMain::ObserveDocument() {
    Doc->SetLoadObserver(this);
    connect(Doc, &TMonthDocument::MonthChanging, this, [this](const QString& name) {
        if (Follower) Follower->Follow(name);
        setWindowTitle(MonthCaption(name) + FStart.TitleNote);
    });
    connect(Doc, &TMonthDocument::ReadingsChanged, this, [this] { pbLeistung->update(); });
}

bool TfrmMain::SaveMonthFile(bool Reload, const TReapply& reapply) {
    TSaveCheck seen = scUnchanged;
    TSaveOptions options;
    options.Reapply = reapply;
    options.Seen = &seen;
    const TStatus saved = Doc->Save(options); // a file changed outside is loaded again instead
    // Made again on the file as another program left it: the window shows that month.
    if (saved && seen == scChanged) Reload = true;
    if (Reload)
        ShowMonth(true);
    else if (!saved)
        ShowMonth(false); // the pages show what the document holds now
    if (!saved) ErrorDialog(saved.error());
    return saved.ok();
}

void TfrmMain::ProgressShow(const QString& title, const QString& text, int64_t max) {
    if (!ProgressWindow) return;
    // The bar counts in int; two month files of more than 2 GB only fill it early.
    FWaitingProgress.Title = title;
    FWaitingProgress.Text = text;
    FWaitingProgress.Max = int(std::min<int64_t>(max, std::numeric_limits<int>::max()));
    FWaitingProgress.Waiting = true;
    FWaitingProgress.Since.start();
    if (ProgressDelayMs <= 0) ShowWaitingProgress();
}

void TfrmMain::ShowWaitingProgress() {
    FWaitingProgress.Waiting = false;
    ProgressWindow->ShowWindow(this, FWaitingProgress.Title, FWaitingProgress.Text, 0, 0,
                               FWaitingProgress.Max);
}

void TfrmMain::ProgressPosition(int64_t pos) {
    if (!ProgressWindow) return;
    if (FWaitingProgress.Waiting && FWaitingProgress.Since.elapsed() >= ProgressDelayMs) {
        ShowWaitingProgress();
        RunPendingEvents(); // it paints now, not at the end of the load
    }
    if (ProgressWindow->isVisible())
        ProgressWindow->SetPosition(int(std::min<int64_t>(pos, std::numeric_limits<int>::max())));
}

void TfrmMain::ProgressEnd() {
    if (ProgressWindow && ProgressWindow->isVisible()) ProgressWindow->ShowEndPosition();
}

void TfrmMain::ProgressClose() {
    FWaitingProgress.Waiting = false;
    if (!ProgressWindow || !ProgressWindow->isVisible()) return;
    // The platform may have activated the progress window after all; the keyboard returns.
    const bool hadFocus = ProgressWindow->isActiveWindow();
    ProgressWindow->hide();
    if (hadFocus && isVisible()) activateWindow();
}

// Pending events run so that the progress window paints, but no click or key is handled in
// the middle of a load: it could start a second load into the same list. Without the window
// they wait: painting the half-loaded pages would only cost time.
void TfrmMain::ProcessMessages() {
    if (ProgressWindow && ProgressWindow->isVisible()) ProgressWindow->Update();
}

void TfrmMain::RunPendingEvents() {
    if (ProgressWindow) ProgressWindow->Update();
}
