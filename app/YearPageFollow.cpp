// The page "Jahresübersicht" following the month document and refreshing when shown again.
#include "app/YearPage.h"

#include "logic/MonthDocument.h"

#include <QShowEvent>
#include <QTimer>

void TYearPage::Observe(TMonthDocument& doc) {
    FFollow = new QTimer(this);
    FFollow->setSingleShot(true);
    FFollow->setInterval(0);
    connect(FFollow, &QTimer::timeout, this, [this] {
        if (isVisible()) Refresh();
    });
    // A save follows the change of the readings at once: both are drawn once, from the file.
    const auto changed = [this] { ScheduleRefresh(); };
    connect(&doc, &TMonthDocument::MonthChanged, this, changed);
    connect(&doc, &TMonthDocument::ReadingsChanged, this, changed);
    connect(&doc, &TMonthDocument::MonthSaved, this, changed);
    connect(&doc, &TMonthDocument::RangeChanged, this, changed);
}

void TYearPage::ScheduleRefresh() {
    if (FFollow && isVisible()) FFollow->start();
}

void TYearPage::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // What changed meanwhile, here or in another program, shows at once (the cache reads only
    // the files that changed).
    Refresh();
}
