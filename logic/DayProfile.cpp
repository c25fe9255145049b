// The day profile and the heat map: readings spread over their quarter hours, added up per day.
#include "DayProfile.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int64_t kDaySeconds = 86400;

// Adds reading's share of [from, to) (seconds from the grid's start) to the cells it covers.
class TSpreader {
public:
    TSpreader(std::vector<TQuarterCell>& cells)
        : FCells(cells.data()), FEnd(int64_t(cells.size()) * kSecondsPerQuarter) {}

    void Add(int64_t from, int64_t to, double energy, int64_t length) {
        from = std::max<int64_t>(from, 0);
        to = std::min(to, FEnd);
        if (from >= to) return;
        int64_t q = from / kSecondsPerQuarter;
        if (to - from == length && (to - 1) / kSecondsPerQuarter == q) {
            // The common case: the whole interval within one quarter hour.
            FCells[q].Energy += energy;
            FCells[q].Seconds += int32_t(length);
            return;
        }
        while (from < to) {
            const int64_t end = std::min((q + 1) * kSecondsPerQuarter, to);
            FCells[q].Energy += energy * double(end - from) / double(length);
            FCells[q].Seconds += int32_t(end - from);
            from = end;
            ++q;
        }
    }

private:
    TQuarterCell* FCells;
    int64_t FEnd;
};

} // namespace

TMonthCells MonthCellsOf(std::span<const TZData> records, int year, int month, int interval,
                         const std::vector<TClockChange>& changes) {
    TMonthCells out;
    out.Exists = true;
    out.Days = DaysInAMonth(year, month);
    out.Interval = interval;
    out.Cells.assign(size_t(out.Days + 1) * kQuartersPerDay, TQuarterCell());
    const TDateTime base = EncodeDate(year, month, 1) - 1; // the day before the month
    const double limit = double(out.Days + 1) * kDaySeconds;
    // Spring: the wall times skipFrom..skipTo never occur; a reading ending after them that
    // would begin within them began before them by the hour skipped. Autumn: the wall times
    // repFrom..repTo occur twice; a reading after the clocks went back (its time falls back
    // into them in file order) ends an hour later in real time, and one that began before the
    // change has its first part at the earlier wall times.
    int64_t skipFrom = 0, skipTo = 0, repFrom = 0, repTo = 0;
    for (const TClockChange& c : changes) {
        const int64_t at = std::llround((c.Start - base) * kDaySeconds);
        const int64_t shift = int64_t(c.ShiftMinutes) * 60;
        if (shift > 0) {
            skipFrom = at;
            skipTo = at + shift;
        } else if (shift < 0) {
            repFrom = at + shift;
            repTo = at;
        }
    }
    TSpreader spread(out.Cells);
    bool back = false; // the clocks went back before this reading
    int64_t previous = -1;
    for (const TZData& r : records) {
        const double e = r.E;
        if (r.Iv == 0 || !std::isfinite(e)) continue;
        const double seconds = (r.Zeit - base) * kDaySeconds;
        // Also false for a time that is no number.
        if (!(seconds > 0 && seconds < limit + 65536.0 * 60)) continue;
        const int64_t end = std::llround(seconds);
        const int64_t length = int64_t(r.Iv) * 60;
        const int64_t start = end - length;
        if (!back && repFrom < repTo && end < previous && end >= repFrom && end < repTo &&
            previous > repFrom && previous <= repTo)
            back = true;
        previous = end;
        const int64_t hour = repTo - repFrom;
        if (back && start + hour < repTo && end + hour >= repTo) {
            spread.Add(start + hour, repTo, e * double(repTo - start - hour) / double(length),
                       repTo - start - hour);
            spread.Add(repFrom, end, e * double(end - repFrom) / double(length), end - repFrom);
        } else if (start >= skipFrom && start < skipTo && end >= skipTo) {
            const int64_t early = start - (skipTo - skipFrom);
            spread.Add(early, skipFrom, e * double(skipFrom - early) / double(length),
                       skipFrom - early);
            spread.Add(skipTo, end, e * double(end - skipTo) / double(length), end - skipTo);
        } else {
            spread.Add(start, end, e, length);
        }
    }
    return out;
}

bool ParseProfileDays(const QString& text, TProfileDays& days) {
    if (text == QLatin1String("all"))
        days = pdAll;
    else if (text == QLatin1String("work"))
        days = pdWork;
    else if (text == QLatin1String("weekend"))
        days = pdWeekend;
    else
        return false;
    return true;
}

QString ProfileDaysName(TProfileDays days) {
    switch (days) {
    case pdWork:
        return QStringLiteral("work");
    case pdWeekend:
        return QStringLiteral("weekend");
    default:
        return QStringLiteral("all");
    }
}

bool IsWorkingDay(TDateTime day) {
    const int d = DayOfWeek(day); // 1 Sunday .. 7 Saturday
    return d >= 2 && d <= 6;
}

TDateTime TProfileSpan::From() const {
    return EncodeDate(Year, Month > 0 ? Month : 1, 1);
}

TDateTime TProfileSpan::To() const {
    return Month > 0 ? IncMonth(From(), 1) : EncodeDate(Year + 1, 1, 1);
}

TDateTime THeatMap::CellStart(int day, int row) const {
    return From + day + double(row) * RowMinutes / 1440.0;
}

namespace {

// The quarter hours of the days of a span, each day from its month's file and, for its last
// quarter hour on a month's last day, the next month's file.
class TDayReader {
public:
    TDayReader(TMonthFigureCache& cache, const QString& dataPath, int sensor, QStringList& errors)
        : FCache(cache), FPath(dataPath), FSensor(sensor), FErrors(errors) {}

    const TMonthCells& Month(int year, int month) {
        const TMonthCells& m = FCache.Cells(FPath, FSensor, year, month);
        if (!m.Error.isEmpty() && !FErrors.contains(m.Error)) FErrors.append(m.Error);
        return m;
    }

    // The day's 96 quarter hours; false when no reading covers any of them.
    bool Day(TDateTime day, std::array<TQuarterCell, kQuartersPerDay>& out) {
        int y, m, d;
        DecodeDate(day, y, m, d);
        if (y != FYear || m != FMonth) {
            FCells = &Month(y, m);
            FYear = y;
            FMonth = m;
        }
        const TQuarterCell* own = FCells->Day(d);
        std::copy(own, own + kQuartersPerDay, out.begin());
        if (d == FCells->Days) {
            const TDateTime next = IncMonth(EncodeDate(y, m, 1), 1);
            const TQuarterCell* before = Month(YearOf(next), MonthOf(next)).Day(0);
            for (int q = 0; q < kQuartersPerDay; ++q) {
                out[size_t(q)].Energy += before[q].Energy;
                out[size_t(q)].Seconds += before[q].Seconds;
            }
        }
        return std::any_of(out.begin(), out.end(),
                           [](const TQuarterCell& c) { return c.Seconds > 0; });
    }
    // The finest usual interval of the months of the days taken, 0 without one.
    int Interval() const { return FInterval; }
    void NoteInterval() {
        const int iv = FCells ? FCells->Interval : 0;
        if (iv > 0 && (FInterval == 0 || iv < FInterval)) FInterval = iv;
    }

private:
    TMonthFigureCache& FCache;
    QString FPath;
    int FSensor;
    QStringList& FErrors;
    const TMonthCells* FCells = nullptr;
    int FYear = 0, FMonth = 0;
    int FInterval = 0;
};

double MeanPower(double energy, int64_t seconds) {
    return seconds > 0 ? energy * 3600.0 / double(seconds) : kNoReading;
}

// The row length for a usual interval: a quarter hour, or the longest whole number of quarter
// hours that divides the day and is not longer than the interval.
int RowMinutesFor(int interval) {
    int best = 15;
    for (int m = 15; m <= std::min(interval, 1440); m += 15)
        if (1440 % m == 0) best = m;
    return best;
}

} // namespace

TDayProfile ComputeDayProfile(TMonthFigureCache& cache, const QString& dataPath, int sensor,
                              TProfileSpan span) {
    TDayProfile p;
    p.Sensor = sensor;
    p.Mode = DisplayModeOf(sensor);
    p.From = span.From();
    p.To = span.To();
    TDayReader reader(cache, dataPath, sensor, p.Errors);
    struct TSum {
        double Energy = 0;
        int64_t Seconds = 0;
    };
    std::array<std::array<TSum, kQuartersPerDay>, kProfileDays> sums{};
    std::array<TQuarterCell, kQuartersPerDay> cells;
    for (TDateTime day = p.From; day < p.To; day += 1) {
        if (!reader.Day(day, cells)) continue;
        ++p.Days;
        auto& kind = sums[size_t(IsWorkingDay(day) ? pdWork : pdWeekend)];
        for (int q = 0; q < kQuartersPerDay; ++q) {
            const TQuarterCell& c = cells[size_t(q)];
            sums[pdAll][size_t(q)].Energy += c.Energy;
            sums[pdAll][size_t(q)].Seconds += c.Seconds;
            kind[size_t(q)].Energy += c.Energy;
            kind[size_t(q)].Seconds += c.Seconds;
        }
    }
    for (int k = 0; k < kProfileDays; ++k)
        for (int q = 0; q < kQuartersPerDay; ++q) {
            const TSum& s = sums[size_t(k)][size_t(q)];
            p.Profiles[size_t(k)][size_t(q)] = MeanPower(s.Energy, s.Seconds);
        }
    for (double v : p.Of(pdAll))
        if (!std::isnan(v) && (std::isnan(p.BaseLoad) || v < p.BaseLoad)) p.BaseLoad = v;
    p.BaseLoadYear = p.BaseLoad * 8760.0;
    return p;
}

THeatMap ComputeHeatMap(TMonthFigureCache& cache, const QString& dataPath, int sensor,
                        TProfileSpan span) {
    THeatMap h;
    h.Sensor = sensor;
    h.Mode = DisplayModeOf(sensor);
    h.From = span.From();
    h.To = span.To();
    h.Days = int(std::lround(h.To - h.From));
    TDayReader reader(cache, dataPath, sensor, h.Errors);
    // The days' quarter hours first: the rows follow the months' usual interval when every
    // month shown has a coarser one than a quarter hour.
    std::vector<TQuarterCell> quarters(size_t(h.Days) * kQuartersPerDay);
    std::array<TQuarterCell, kQuartersPerDay> cells;
    for (int d = 0; d < h.Days; ++d) {
        if (!reader.Day(h.From + d, cells)) continue;
        reader.NoteInterval();
        std::copy(cells.begin(), cells.end(), quarters.begin() + ptrdiff_t(d) * kQuartersPerDay);
    }
    h.RowMinutes = RowMinutesFor(reader.Interval());
    h.Rows = 1440 / h.RowMinutes;
    const int per = h.RowMinutes / 15;
    h.Cells.assign(size_t(h.Days) * size_t(h.Rows), kNoReading);
    std::vector<double> values;
    values.reserve(h.Cells.size());
    for (int d = 0; d < h.Days; ++d)
        for (int r = 0; r < h.Rows; ++r) {
            double energy = 0;
            int64_t seconds = 0;
            for (int q = r * per; q < (r + 1) * per; ++q) {
                const TQuarterCell& c = quarters[size_t(d) * kQuartersPerDay + size_t(q)];
                energy += c.Energy;
                seconds += c.Seconds;
            }
            if (seconds == 0) continue;
            const double v = MeanPower(energy, seconds);
            h.Cells[size_t(d) * size_t(h.Rows) + size_t(r)] = v;
            values.push_back(v);
        }
    if (!values.empty()) {
        h.Bottom = *std::min_element(values.begin(), values.end());
        // Nearest rank: the smallest value that at least 99 % of the cells do not exceed.
        const size_t rank = size_t(std::ceil(0.99 * double(values.size())));
        const auto nth = values.begin() + ptrdiff_t(std::max<size_t>(rank, 1) - 1);
        std::nth_element(values.begin(), nth, values.end());
        h.Top = *nth;
    }
    return h;
}
