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

// The plain readings: of the run's interval, a consumption that is a number, each within one
// quarter hour of the grid and away from the clock changes. They only add up, in registers
// while they stay in one quarter hour; the loop calls nothing.
struct TPlainRun {
    TQuarterCell* Cells;
    TDateTime Base;
    double Far;
    int64_t GridEnd, GuardFrom, GuardTo;

    // The first reading from p on that is not plain.
    const TZData* Run(const TZData* p, const TZData* const stop, uint16_t iv,
                      TOpenQuarter& open) const {
        const int64_t length = int64_t(iv) * 60;
        if (length > kSecondsPerQuarter) return p; // never within one quarter hour
        const TDateTime base = Base;
        const double far = Far;
        const int64_t gridEnd = GridEnd, guardFrom = GuardFrom, guardTo = GuardTo;
        // Readings within the open quarter end from its start + length to its end.
        const uint64_t room = uint64_t(kSecondsPerQuarter - length);
        const double half = far / 2;
        int64_t q = open.Q, from = open.From;
        int64_t firstEnd = from + length;
        double energy = open.Energy;
        int32_t seconds = open.Seconds;
        for (; p < stop; ++p) {
            const float e = p->E;
            if (p->Iv != iv || !std::isfinite(e)) break;
            // Within 0 < at < far (false for a time that is no number); a time this misses at
            // the very edges is outside the grid's quarter hours anyway.
            const double at = (p->Zeit - base) * kDaySeconds;
            if (!(std::fabs(at - half) < half)) break;
            const int64_t end = int64_t(at + 0.5);
            const int64_t start = end - length;
            if (start < guardTo && end > guardFrom) break;
            if (uint64_t(end - firstEnd) <= room) {
                energy += double(e);
                seconds += int32_t(length);
                continue;
            }
            const int64_t next = start / kSecondsPerQuarter;
            if (start < 0 || end > gridEnd || end > (next + 1) * kSecondsPerQuarter) break;
            if (q >= 0) {
                Cells[q].Energy += energy;
                Cells[q].Seconds += seconds;
            }
            q = next;
            from = next * kSecondsPerQuarter;
            firstEnd = from + length;
            energy = double(e);
            seconds = int32_t(length);
        }
        open = {q, from, energy, seconds};
        return p;
    }
};

} // namespace

TCellFill::TCellFill(int year, int month, const std::vector<TClockChange>& changes) {
    FOut.Exists = true;
    FOut.Days = DaysInAMonth(year, month);
    FOut.Cells.assign(size_t(FOut.Days + 1) * kQuartersPerDay, TQuarterCell());
    FBase = EncodeDate(year, month, 1) - 1; // the day before the month
    FGridEnd = int64_t(FOut.Days + 1) * kDaySeconds;
    // Later than this no reading reaches into the grid (65535 minutes at most).
    FFar = double(FGridEnd) + 65536.0 * 60;
    for (const TClockChange& c : changes) {
        const int64_t at = int64_t(std::llround((c.Start - FBase) * kDaySeconds));
        const int64_t shift = int64_t(c.ShiftMinutes) * 60;
        if (shift > 0) {
            FSkipFrom = at;
            FSkipTo = at + shift;
        } else if (shift < 0) {
            FRepFrom = at + shift;
            FRepTo = at;
        }
        FGuardFrom =
            FGuardTo < FGuardFrom ? at - kDaySeconds : std::min(FGuardFrom, at - kDaySeconds);
        FGuardTo = std::max(FGuardTo, at + kDaySeconds);
    }
}

void TCellFill::Add(std::span<const TZData> records) {
    if (records.empty()) return;
    const TDateTime base = FBase;
    const double far = FFar;
    const int64_t hour = FRepTo - FRepFrom;
    const int64_t skipFrom = FSkipFrom, skipTo = FSkipTo, repFrom = FRepFrom, repTo = FRepTo;
    TSpreader spread(FOut.Cells);
    TQuarterCell* cells = FOut.Cells.data();
    const TPlainRun plain{cells, base, far, FGridEnd, FGuardFrom, FGuardTo};
    // Seconds from the grid's start to a reading's time; false outside the span readings
    // reach the grid from (also for a time that is no number).
    const auto endOf = [base, far](const TZData& r, int64_t& end) {
        const double seconds = (r.Zeit - base) * kDaySeconds;
        if (!(seconds > 0 && seconds < far)) return false;
        end = int64_t(seconds + 0.5);
        return true;
    };
    const TZData* p = records.data();
    const TZData* const stop = p + records.size();
    while (p < stop) {
        if (FRunIv != 0) {
            const TZData* const first = p;
            p = plain.Run(p, stop, FRunIv, FOpen);
            FRun += p - first;
            if (p == stop) break;
        }
        // Any other reading, the careful way.
        const TZData& r = *p++;
        const uint16_t iv = r.Iv;
        if (iv != FRunIv) {
            FIntervals.Add(FRunIv, FRun);
            FRunIv = iv;
            FRun = 0;
        }
        ++FRun;
        const float e = r.E;
        int64_t end = 0;
        if (iv == 0 || !std::isfinite(e) || !endOf(r, end)) continue;
        const int64_t length = int64_t(iv) * 60;
        const int64_t start = end - length;
        // The reading before in the file (the last of the piece before at a piece's start).
        const TZData* const prior = &r > records.data() ? &r - 1 : (FHasLast ? &FLast : nullptr);
        int64_t before = -1;
        if (prior && !endOf(*prior, before)) before = -1;
        if (!FBack && hour > 0 && end < before && end >= repFrom && end < repTo &&
            before > repFrom && before <= repTo)
            FBack = true;
        if (FBack && start + hour < repTo && end + hour >= repTo) {
            spread.Add(start + hour, repTo, e * double(repTo - start - hour) / double(length),
                       repTo - start - hour);
            spread.Add(repFrom, end, e * double(end - repFrom) / double(length), end - repFrom);
        } else if (start >= skipFrom && start < skipTo && end >= skipTo && before <= skipFrom) {
            const int64_t early = start - (skipTo - skipFrom);
            spread.Add(early, skipFrom, e * double(skipFrom - early) / double(length),
                       skipFrom - early);
            spread.Add(skipTo, end, e * double(end - skipTo) / double(length), end - skipTo);
        } else {
            spread.Add(start, end, e, length);
        }
    }
    FLast = records.back();
    FHasLast = true;
}

TMonthCells TCellFill::Finish() {
    FOpen.Close(FOut.Cells.data());
    FOpen = TOpenQuarter();
    FIntervals.Add(FRunIv, FRun);
    FOut.Interval = FIntervals.Usual();
    return std::move(FOut);
}

TMonthCells MonthCellsOf(std::span<const TZData> records, int year, int month,
                         const std::vector<TClockChange>& changes) {
    TCellFill fill(year, month, changes);
    fill.Add(records);
    return fill.Finish();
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

    // The day's 96 quarter hours: those of its month's file, and on a month's last day the
    // last one's reading at 00:00 of the next, from that month's file (Spill, else null).
    struct TDayCells {
        const TQuarterCell* Own;
        const TQuarterCell* Spill;
    };
    TDayCells Day(TDateTime day) {
        int y, m, d;
        DecodeDate(day, y, m, d);
        if (y != FYear || m != FMonth) {
            // The next month's file was looked at for this month's last day just before.
            const bool next = FNext && y * 12 + m == FYear * 12 + FMonth + 1;
            FCells = next ? FNext : &Month(y, m);
            FNext = nullptr;
            FYear = y;
            FMonth = m;
        }
        TDayCells out{FCells->Day(d), nullptr};
        if (d == FCells->Days) {
            if (!FNext) {
                const TDateTime next = IncMonth(EncodeDate(y, m, 1), 1);
                FNext = &Month(YearOf(next), MonthOf(next));
            }
            out.Spill = FNext->Day(0);
        }
        return out;
    }
    // The same added up into out; false when no reading covers any of them.
    bool Day(TDateTime day, TQuarterCell* out) {
        const TDayCells c = Day(day);
        int32_t any = 0;
        for (int q = 0; q < kQuartersPerDay; ++q) {
            out[q] = c.Own[q];
            if (c.Spill) {
                out[q].Energy += c.Spill[q].Energy;
                out[q].Seconds += c.Spill[q].Seconds;
            }
            any |= out[q].Seconds;
        }
        return any != 0;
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
    const TMonthCells* FNext = nullptr; // the month after FCells's, once looked at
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
    // Working days and the weekend apart; all days are both together.
    std::array<std::array<TSum, kQuartersPerDay>, 2> sums{};
    const auto add = [](std::array<TSum, kQuartersPerDay>& to, const TQuarterCell* cells) {
        int32_t any = 0;
        for (int q = 0; q < kQuartersPerDay; ++q) {
            to[size_t(q)].Energy += cells[q].Energy;
            to[size_t(q)].Seconds += cells[q].Seconds;
            any |= cells[q].Seconds;
        }
        return any != 0;
    };
    for (TDateTime day = p.From; day < p.To; day += 1) {
        const auto cells = reader.Day(day);
        auto& kind = sums[IsWorkingDay(day) ? 0 : 1];
        bool any = add(kind, cells.Own);
        if (cells.Spill) any |= add(kind, cells.Spill);
        p.Days += any;
    }
    for (int q = 0; q < kQuartersPerDay; ++q) {
        const TSum& w = sums[0][size_t(q)];
        const TSum& e = sums[1][size_t(q)];
        p.Profiles[pdWork][size_t(q)] = MeanPower(w.Energy, w.Seconds);
        p.Profiles[pdWeekend][size_t(q)] = MeanPower(e.Energy, e.Seconds);
        p.Profiles[pdAll][size_t(q)] = MeanPower(w.Energy + e.Energy, w.Seconds + e.Seconds);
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
    for (int d = 0; d < h.Days; ++d)
        if (reader.Day(h.From + d, quarters.data() + size_t(d) * kQuartersPerDay))
            reader.NoteInterval();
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
