// The window follows its month file: another program's readings appear without a question,
// a range that ends now moves along with the clock, and a range that holds it moves on to the
// next day once the clock leaves it.
#include "app/ChartPanel.h"
#include "app/MonthFollower.h"
#include "app/SzMain.h"

#include <QDateEdit>
#include <QTimeEdit>

#include <cmath>

void TfrmMain::SetupFollower() {
    Follower = new TMonthFollower(this);
    connect(Follower, &TMonthFollower::Changed, this, [this] { MonthFileChanged(); });
    connect(Follower, &TMonthFollower::Tick, this, [this] { FollowNow(); });
    FLastNow = Now();
    FFollowsNow = false;
}

void TfrmMain::MonthFileChanged() {
    // Our own saves leave the stamp as written: only another writer's change reloads.
    if (!Doc->DataName().isEmpty() && isVisible() && CheckMonthFile(Doc->State()) == scChanged)
        ShowMonth(true);
    FollowNow();
}

void TfrmMain::FollowNow() {
    const TDateTime now = Now();
    const TDateTime late = now - Doc->EDt();
    if (isVisible() && late > 0 && FFollowsNow && late < 5 * OneMinute) {
        // The range ended now when last looked at: it moves on by whole minutes, as long.
        const TDateTime start = Doc->ADt() + std::ceil(late / OneMinute - 1e-9) * OneMinute;
        const QDateTime t = DateTimeToQDateTime(start);
        Chart->dtpDAnfang->setDate(t.date());
        Chart->dtpZAnfang->setTime(t.time());
        dtpDAnfangChange();
    } else if (isVisible() && FLastNow >= Doc->ADt() && FLastNow < Doc->EDt() && late >= 0 &&
               late < 1) {
        // It held the clock, which has just left it: it moves on by whole days.
        SetStartDate(DateOf(Doc->ADt()) + std::ceil(late + OneSecond));
    }
    FLastNow = now;
    FFollowsNow = std::fabs(Doc->EDt() - now) <= 2 * OneMinute;
}
