// The page "Jahresübersicht": made after the table page, following the month document, and
// the way from a period to "Zeitverlauf".
#include "app/MonthFollower.h"
#include "app/PaintBox.h"
#include "app/SzMain.h"
#include "app/YearPage.h"
#include "controls/NumberEd.h"

#include <QTabWidget>

void TfrmMain::SetupYear() {
    tsJahr = YearPage = new TYearPage(*this);
    PageControl->insertTab(PageControl->indexOf(tsTabelle) + 1, tsJahr,
                           QStringLiteral("Jahresübersicht"));
    // The page follows the month on display and refreshes whenever it is shown; the other
    // months' files change without the document, and the folder's watch tells.
    YearPage->Observe(*Doc);
    connect(Follower, &TMonthFollower::Changed, YearPage, [this] { YearPage->ScheduleRefresh(); });
}

void TfrmMain::RefreshYearPage() {
    if (YearPage) YearPage->Refresh();
}

int TfrmMain::YearPageYear() const {
    return YearOf(Doc->ADt());
}

void TfrmMain::ShowPeriodOnChart(TDateTime from, TDateTime to) {
    Doc->SetRange(from, to);
    PageControl->setCurrentWidget(tsDiagramm);
    RefreshView();
    pbLeistung->update();
}
