// Costs of readings: the day each reading is counted to, the low-rate share of its interval,
// the sums per tariff period, and cents for display.
#include "logic/Costs.h"

#include "logic/MonthTable.h"

#include "platform/FloatFormat.h"
#include <algorithm>
#include <cmath>

// Prices readings in three steps: ReadingDays gives each reading its day, TCostCalc cuts the span
// of days into segments of constant tariff, and AddReading books each reading on the lines of its
// segment. MonthCost, DayCost and RangeCost choose the readings and the span and return the
// collected sum. AddBaseOfReadingDays walks the days gathered by AddReading, so it has to run
// after the readings are in. The segments point into the tariff lists, which must outlive the
// calculator.
std::vector<TDateTime> ReadingDays(const TDataArray& data, int first, int end) {
    std::vector<TDateTime> days;
    end = std::min<int>(end, int(data.size()));
    days.reserve(size_t(std::max(end - first, 0)));
    // Each reading's own day once: a month step runs this over every reading more than once.
    TDateTime before = 0;
    for (int i = first; i < end; ++i) {
        const TDateTime own = DateOf(data[size_t(i)].Data.Zeit);
        // Compared with the calendar day of the reading before, not the day that one was counted
        // to. After Monday 23:45, Tuesday 00:00 goes to Monday and Tuesday 00:15 to Tuesday.
        const bool opensDay = i > first && own != before;
        days.push_back(opensDay ? days.back() : own);
        before = own;
    }
    return days;
}

// Adds up the overlap of the interval with each day's window, in minutes from the midnight that
// begins the reading's day. With a window from 22:00 to 06:00, a reading at 22:10 with Iv 15 spans
// 1315 to 1330; 10 minutes lie past 1320, so the share is 2/3. Equal from and to mean the whole
// day.
double LowRateShare(const TZData& r, int from, int to) {
    int h = 0, m = 0, s = 0, ms = 0;
    DecodeTime(r.Zeit, h, m, s, ms);
    // Minutes of the reading's day; whole seconds, so that 22:00 stays 22:00.
    const double end = h * 60 + m + s / 60.0;
    auto inWindow = [&](double t) {
        const double d = t - 1440 * std::floor(t / 1440);
        return from < to ? (d >= from && d < to) : (d >= from || d < to);
    };
    if (r.Iv == 0) return inWindow(end) ? 1 : 0;
    const double start = end - r.Iv;
    double inside = 0;
    // Starts one day before the interval does, because a window over midnight reaches into the
    // next day. It stops at 0, since end lies before the next midnight.
    for (int k = int(std::floor(start / 1440)) - 1; k <= 0; ++k) {
        const double a = k * 1440.0 + from;
        const double b = k * 1440.0 + to + (from < to ? 0 : 1440);
        inside += std::max(0.0, std::min(b, end) - std::max(a, start));
    }
    return std::min(1.0, inside / r.Iv);
}

namespace {

// Readings come in time order: most belong to the day added last.
void AddDay(std::set<TDateTime>& days, TDateTime day) {
    // The position is only a hint: a day out of order still lands in its sorted place.
    if (days.empty() || *days.rbegin() != day) days.insert(days.end(), day);
}

// The last match wins, so the list must ascend by Start for this to be the latest period begun.
// Returns nullptr for a day before the first one.
template <class T> const T* InForce(const std::vector<T>& list, TDateTime day) {
    const T* found = nullptr;
    for (const T& p : list)
        if (p.Start <= day) found = &p;
    return found;
}

} // namespace

TCostCalc::TCostCalc(const TTariffs& tariffs, int sensor, TDateTime from, TDateTime to) {
    FSum.Sensor = sensor;
    FSum.Mode = DisplayModeOf(sensor);
    FSum.From = from;
    FSum.To = to;
    const std::vector<TTariffPeriod>& periods = PeriodsOf(tariffs, sensor);
    const std::vector<TLowRate>& lows = LowRatesOf(tariffs, sensor);
    // Cutting at every start inside the span keeps the tariff constant within a segment, so
    // looking it up at the segment's first day is enough. A price from the 15th and a low rate
    // from the 20th split a month into three segments.
    std::vector<TDateTime> cuts{from, to};
    for (const TTariffPeriod& p : periods)
        if (p.Start > from && p.Start < to) cuts.push_back(p.Start);
    for (const TLowRate& p : lows)
        if (p.Start > from && p.Start < to) cuts.push_back(p.Start);
    std::sort(cuts.begin(), cuts.end());
    // An empty span leaves a single cut and hence no segments; readings and base days added later
    // are then ignored.
    cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());
    for (size_t i = 0; i + 1 < cuts.size(); ++i) {
        TSegment g{cuts[i], cuts[i + 1], InForce(periods, cuts[i]), InForce(lows, cuts[i])};
        if (g.Period) {
            // Lines are kept by index because the vector may move its elements as it grows.
            g.HighLine = int(FSum.Lines.size());
            FSum.Lines.push_back({g.From, g.To, g.Period->Key, g.Period->Price, 0, 0, 0});
            if (g.Low) {
                g.LowLine = int(FSum.Lines.size());
                FSum.Lines.push_back({g.From, g.To, g.Low->Key, g.Low->Price, 0, 0, 0});
            }
        }
        FSegments.push_back(g);
    }
}

// Finds the first segment starting after day and steps back one. Segments adjoin, so the check
// against To matters only behind the last one.
const TCostCalc::TSegment* TCostCalc::SegmentOf(TDateTime day) const {
    const auto it = std::upper_bound(FSegments.begin(), FSegments.end(), day,
                                     [](TDateTime d, const TSegment& g) { return d < g.From; });
    if (it == FSegments.begin()) return nullptr;
    const TSegment& g = *(it - 1);
    return day < g.To ? &g : nullptr;
}

void TCostCalc::AddReading(const TZData& r, TDateTime day) {
    if (!std::isfinite(r.E) || !std::isfinite(day)) return;
    const TSegment* g = SegmentOf(day);
    if (!g) return;
    const double e = r.E;
    // Counted before the tariff is looked at, so that the consumption includes unpriced readings.
    FSum.Consumption += e;
    AddDay(FReadingDays, day);
    if (!g->Period) {
        AddDay(FSum.UnpricedDays, day);
        return;
    }
    const double low = g->Low ? LowRateShare(r, g->Low->From, g->Low->To) : 0;
    // Gas is priced per kWh: 10 m³ with 0.95 and 11.2 give 106.4 kWh. For the other modes Kwh
    // simply equals the priced consumption.
    const double factor = FSum.Mode == dmGas ? g->Period->Zustandszahl * g->Period->Brennwert : 1.0;
    auto book = [&](int line, double part) {
        TCostLine& l = FSum.Lines[size_t(line)];
        l.Consumption += part;
        l.Kwh += part * factor;
        const double cost = part * factor * l.Price;
        l.Cost += cost;
        FSum.EnergyCost += cost;
        FSum.Kwh += part * factor;
    };
    // The shares also guard the indices: without a low rate low is 0, and LowLine, then -1, is not
    // used.
    if (low < 1) book(g->HighLine, e * (1 - low));
    if (low > 0) book(g->LowLine, e * low);
}

void TCostCalc::AddReadings(const TDataArray& data, int first, int end) {
    const std::vector<TDateTime> days = ReadingDays(data, first, end);
    for (size_t k = 0; k < days.size(); ++k) AddReading(data[size_t(first) + k].Data, days[k]);
}

// Each call adds a day's share again, so a day must be passed once: a Base of 9.30 in a month of
// 31 days adds 0.30.
void TCostCalc::AddBaseDay(TDateTime day) {
    const TSegment* g = SegmentOf(day);
    if (!g) return;
    if (!g->Period)
        FSum.UnpricedDays.insert(day);
    else
        FSum.BaseCost += g->Period->Base / DaysInMonth(day);
}

void TCostCalc::AddBaseOfReadingDays() {
    for (TDateTime day : FReadingDays) AddBaseDay(day);
}

// A period holds until the next one starts, so only the first start matters, given a list in
// ascending order.
bool TariffCovers(const TTariffs& tariffs, int sensor, TDateTime from, TDateTime to) {
    const std::vector<TTariffPeriod>& periods = PeriodsOf(tariffs, sensor);
    return from < to && !periods.empty() && periods.front().Start < to;
}

namespace {

// The span of days the readings are counted to.
void DaySpan(const std::vector<TDateTime>& days, TDateTime& from, TDateTime& to) {
    from = 0;
    to = 0;
    bool any = false;
    for (TDateTime d : days) {
        // A day that is no number would spoil the minimum and maximum; without a usable day the
        // span stays empty.
        if (!std::isfinite(d)) continue;
        from = any ? std::min(from, d) : d;
        to = any ? std::max(to, d + 1) : d + 1;
        any = true;
    }
}

} // namespace

TCostSum MonthCost(const TTariffs& tariffs, int sensor, const TDataArray& data, int mlen) {
    const std::vector<TDateTime> days = ReadingDays(data, 0, mlen);
    TDateTime from = 0, to = 0;
    DaySpan(days, from, to);
    TCostCalc calc(tariffs, sensor, from, to);
    calc.AddReadings(data, 0, mlen);
    calc.AddBaseOfReadingDays();
    return calc.Sum();
}

TCostSum DayCost(const TTariffs& tariffs, int sensor, const TDataArray& data, int mlen, int a) {
    const std::vector<TDateTime> days = ReadingDays(data, 0, mlen);
    TDateTime from = 0, to = 0;
    DaySpan(days, from, to);
    TCostCalc calc(tariffs, sensor, from, to);
    // An index outside the month yields a sum with no consumption or cost.
    if (a < 0 || a >= mlen || a >= int(days.size())) return calc.Sum();
    const TDayRange r = DayRange(data, mlen, a);
    for (int i = r.first; i <= r.last; ++i) calc.AddReading(data[size_t(i)].Data, days[size_t(i)]);
    calc.AddBaseDay(DateOf(data[size_t(a)].Data.Zeit));
    return calc.Sum();
}

TCostSum RangeCost(const TTariffs& tariffs, int sensor, const TDataArray& data, int mlen,
                   TDateTime from, TDateTime to) {
    mlen = std::min<int>(mlen, int(data.size()));
    std::vector<TDateTime> days = ReadingDays(data, 0, mlen);
    // Worked out apart from the month, so that the first reading after mlen stays on its own day.
    const std::vector<TDateTime> next = ReadingDays(data, mlen, int(data.size()));
    days.insert(days.end(), next.begin(), next.end());
    // A reading at the start of the range may be counted to the day before, hence the day of
    // margin; without it SegmentOf would drop that reading.
    TCostCalc calc(tariffs, sensor, DateOf(from) - 1, DateOf(to) + 2);
    for (size_t i = 0; i < days.size(); ++i) {
        const TZData& r = data[i].Data;
        if (r.Zeit >= from && r.Zeit <= to && r.Iv != 0) calc.AddReading(r, days[i]);
    }
    return calc.Sum();
}

double RoundCents(double value) {
    const double scaled = std::abs(value) * 100;
    double cents = std::floor(scaled);
    const double rest = scaled - cents;
    // The tolerance grows with the value and catches binary error: 1.005 * 100 comes out just
    // below 100.5 and still rounds to 1.01.
    if (rest >= 0.5 - 1e-9 * std::max(1.0, scaled)) cents += 1;
    // The sign returns after rounding the magnitude, so -0.005 becomes -0.01; adding 0.0 turns a
    // negative zero into a plain one.
    return std::copysign(cents / 100, value) + 0.0;
}

QString EuroText(double value, const TFormatSettings& fs) {
    // Cents rounded first, so that the text rounds as the sums do; no "-0,00".
    const double cents = RoundCents(value);
    return FloatToStrF(cents == 0 ? 0.0 : cents, ffFixed, 15, 2, fs) + QStringLiteral(" €");
}

QString CostText(const TCostSum& sum, bool withBase, const TFormatSettings& fs) {
    // One unpriced day is enough for the dash, with or without the base, as the sum would lack
    // that day's cost.
    if (!sum.Priced()) return QStringLiteral("–");
    return EuroText(withBase ? sum.Total() : sum.EnergyCost, fs);
}
