// The year page's periods priced, this year and the year before.
#include "logic/YearCosts.h"

#include "logic/PeriodCosts.h"

#include <algorithm>

namespace {

// Weeks are matched by number, not by date: week 10 of 2025 goes back to 4 March 2024, nine weeks
// after the Monday of week 1. Months and days go back twelve months.
TDateTime PreviousFrom(const TYearFigures& y, const TPeriodFigure& p) {
    return y.By == ybWeek ? IsoWeekOneMonday(y.Year - 1) + 7 * (p.Number - 1)
                          : IncMonth(p.From, -12);
}

// A month's end is moved back by itself because lengths differ: February 2025 has 28 days, but its
// counterpart must run to 1 March 2024 to take in the 29th.
TDateTime PreviousTo(const TYearFigures& y, const TPeriodFigure& p) {
    return y.By == ybMonth ? IncMonth(p.To, -12) : PreviousFrom(y, p) + (p.To - p.From);
}

// Each period's cost into its figure; the sum of the priced ones, false when one was not.
bool Price(std::vector<TCostSum> sums, std::vector<TSpanFigure*> figures, double& total) {
    bool priced = true;
    total = 0;
    for (size_t i = 0; i < figures.size() && i < sums.size(); ++i) {
        TSpanFigure& f = *figures[i];
        if (!sums[i].Priced()) {
            // Total keeps the consumption it held before, so HasData must be tested before it is
            // read as a cost.
            f.HasData = false;
            priced = false;
            continue;
        }
        f.Total = sums[i].Total();
        total += f.Total;
    }
    return priced;
}

} // namespace

TYearFigures YearCostFigures(const TYearFigures& y, const TTariffs& tariffs,
                             const QString& dataPath) {
    TYearFigures c = y;
    c.Euro = true;
    if (c.Periods.empty()) return c;
    std::vector<TDateTime> starts, before;
    std::vector<TSpanFigure*> now, then;
    // The pointers lead into c.Periods, which must not grow or shrink until both Price calls are
    // done. Starts and pointers are added in pairs, so that sums and figures match by index.
    for (TPeriodFigure& p : c.Periods) {
        starts.push_back(p.From);
        now.push_back(&p.Figure);
        if (p.HasPrevious) {
            before.push_back(PreviousFrom(y, p));
            then.push_back(&p.Previous);
        }
    }
    TPeriodCosts thisYear(tariffs, y.Sensor, starts, c.Periods.back().To);
    thisYear.AddMonthFiles(dataPath);
    double total = 0;
    c.Priced = Price(thisYear.Sums(), now, total);
    c.Figure.Total = total;
    if (!before.empty()) {
        // The last period may have no counterpart, such as week 53 after a year of 52 weeks; the
        // range then ends with week 52. The search always finds one, since before is not empty.
        const TPeriodFigure& last =
            *std::find_if(c.Periods.rbegin(), c.Periods.rend(),
                          [](const TPeriodFigure& p) { return p.HasPrevious; });
        TPeriodCosts lastYear(tariffs, y.Sensor, before, PreviousTo(y, last));
        lastYear.AddMonthFiles(dataPath);
        // total is used again here; Price sets it back to 0 first.
        c.PreviousPriced = Price(lastYear.Sums(), then, total);
        c.Previous.Total = total;
    }
    return c;
}

QStringList YearCostLines(const TYearFigures& c, const TFormatSettings& fs) {
    QStringList lines;
    // A dash stands for the sum as soon as one period has no price, as the sum would cover only
    // the priced ones.
    lines << QStringLiteral("Kosten %1: %2")
                 .arg(c.Year)
                 .arg(c.Priced ? EuroText(c.Figure.Total, fs) : QStringLiteral("–"));
    if (c.Compared)
        lines << QStringLiteral("Kosten %1: %2")
                     .arg(c.Year - 1)
                     .arg(c.PreviousPriced && c.Previous.HasData ? EuroText(c.Previous.Total, fs)
                                                                 : QStringLiteral("–"));
    if (!c.Priced) lines << QStringLiteral("Vor dem ersten Tarifzeitraum ist kein Preis bekannt.");
    return lines;
}
