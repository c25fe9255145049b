// The window follows its month file: another program's readings appear without a question,
// and a range that ends now moves along with the clock.
#include "app/MonthFollower.h"
#include "app/SzMain.h"

#include <cmath>

void TfrmMain::SetupFollower() {
    Follower = new TMonthFollower(this);
    connect(Follower, &TMonthFollower::Changed, this, [this] { MonthFileChanged(); });
    connect(Follower, &TMonthFollower::Minute, this, [this] { FollowNow(); });
    FLastNow = Now();
}

void TfrmMain::MonthFileChanged() {
    // Our own saves leave the stamp as written: only another writer's change reloads.
    if (!Doc->DataName().isEmpty() && isVisible() && CheckMonthFile(Doc->State()) == scChanged)
        ShowMonth(true);
    FollowNow();
}

void TfrmMain::FollowNow() {
    const TDateTime now = Now();
    // The range held the clock and the clock has left it: it moves on by whole days.
    if (isVisible() && FLastNow >= Doc->ADt() && FLastNow < Doc->EDt() && now >= Doc->EDt())
        SetStartDate(DateOf(Doc->ADt()) + std::ceil(now - Doc->EDt() + OneSecond));
    FLastNow = now;
}
