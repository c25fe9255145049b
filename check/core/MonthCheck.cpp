// The data check of one month's records: gaps, duplicates, order, odd intervals and values.
#include "MonthCheck.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr double kSecondsPerDay = 86400.0;
// Year 1 to 9999 in days since 30 December 1899.
constexpr double kFirstDay = -693593.0;
constexpr double kEndDay = 2958466.0;

} // namespace

void TIntervalCount::Add(uint16_t iv, int64_t n) {
    if (iv == 0) return;
    if (FLast < FCounts.size() && FCounts[FLast].Iv == iv) {
        FCounts[FLast].N += n;
        return;
    }
    FLast = 0;
    while (FLast < FCounts.size() && FCounts[FLast].Iv != iv) ++FLast;
    if (FLast == FCounts.size()) FCounts.push_back({iv, 0});
    FCounts[FLast].N += n;
}

int TIntervalCount::Usual() const {
    int best = 0;
    int64_t n = 0;
    for (const TCount& c : FCounts)
        if (c.N > n || (c.N == n && c.Iv < best)) best = c.Iv, n = c.N;
    return best;
}

int UsualInterval(std::span<const TZData> records) {
    TIntervalCount count;
    for (const TZData& r : records) count.Add(r.Iv);
    return count.Usual();
}

namespace {

TFinding At(TFindingKind kind, TDateTime t, int record) {
    TFinding f;
    f.Kind = kind;
    f.From = f.To = t;
    f.Record = record;
    return f;
}

// A clock change in seconds of wall time, used once.
struct TChange {
    double Start, Shift;
    bool Used = false;
};

// What makes a reading plain: the usual interval, a time in the month, a consumption from 0
// to the spike limit, a finite second value and, for gas and water, a meter reading not below
// the one before. The fast tests may only be stricter than the full ones: what they let pass
// the full ones would have passed without a finding.
struct TPlain {
    int Interval;
    double MidMonth, HalfMonth; // |Zeit - MidMonth| < HalfMonth: within the month
    float MaxE;                 // the largest E that is no spike
    bool Meter;
};

// The largest single-precision E with E * 60 <= spikeE, so that E <= MaxE says exactly what
// the spike test says with a product.
float MaxPlainE(double spikeE) {
    if (!(spikeE < std::numeric_limits<double>::infinity()))
        return std::numeric_limits<float>::max();
    float f = float(spikeE / 60.0);
    const float inf = std::numeric_limits<float>::infinity();
    while (double(f) * 60.0 > spikeE) f = std::nextafter(f, -inf);
    while (double(std::nextafter(f, inf)) * 60.0 <= spikeE) f = std::nextafter(f, inf);
    return f;
}

// The in-month readings in file order. Times are compared as "effective" seconds: the wall
// time plus the clock changes passed so far, so that the night the clocks change shows no
// gap, no disorder and no duplicate, and the month's expected readings count real time.
class TSequence {
public:
    TSequence(std::vector<TFinding>& out, std::vector<TChange> changes, int usual)
        : FOut(out), FChanges(std::move(changes)), FUsual(usual * 60.0) {
        // A day around each change is left to Add, which knows how to pass it.
        for (const TChange& c : FChanges) {
            FGuardFrom =
                std::min(FGuardFrom, std::min(c.Start, c.Start + c.Shift) - kSecondsPerDay);
            FGuardTo = std::max(FGuardTo, std::max(c.Start, c.Start + c.Shift) + kSecondsPerDay);
        }
    }

    // The common case of readings at the usual interval, in the month and plausible: each
    // after the one before by at least a second, at most 1.5 intervals after the latest, and
    // no clock change near. They find nothing, so they only move the sequence on. Returns the
    // index of the first reading from i on that is not such a one; that one goes to the full
    // checks and Add. The state stays in locals meanwhile, out of memory's way.
    size_t AddPlainRun(std::span<const TZData> records, size_t i, const TPlain& p) {
        if (FCount == 0 || p.Interval == 0) return i;
        const bool guard = FGuardFrom <= FGuardTo;
        if (p.Meter)
            return guard ? Plain<true, true>(records, i, p) : Plain<true, false>(records, i, p);
        return guard ? Plain<false, true>(records, i, p) : Plain<false, false>(records, i, p);
    }

    void Add(const TZData& r, int index) {
        const double wall = r.Zeit * kSecondsPerDay;
        double e = wall + FCorr;
        if (FCount == 0) {
            FFirst = FLatest = FPrev = e;
            FLatestWall = FPrevWall = r.Zeit;
            FPrevW = wall;
            FCount = FUsable = 1;
            return;
        }
        for (TChange& c : FChanges)
            if (!c.Used && Passes(c, wall)) {
                // From the earlier wall time to the later one, as for a disorder.
                const TDateTime t = r.Zeit; // a packed field binds no reference
                TFinding f = At(fkDst, std::min(FPrevWall, t), index);
                f.To = std::max(FPrevWall, t);
                f.ShiftMinutes = int(std::lround(c.Shift / 60));
                FOut.push_back(f);
                FCorr -= c.Shift;
                e = wall + FCorr;
                c.Used = true;
            }
        const double d = e - FPrev;
        const bool duplicate = std::fabs(d) < 1.0;
        if (duplicate) {
            FOut.push_back(At(fkDuplicate, r.Zeit, index));
        } else if (d < 0) {
            TFinding f = At(fkDisorder, r.Zeit, index);
            f.To = FPrevWall;
            FOut.push_back(f);
        }
        if (e > FLatest) {
            const double iv = r.Iv ? r.Iv * 60.0 : FUsual;
            if (iv > 0 && e - FLatest > 1.5 * iv) {
                TFinding f = At(fkGap, FLatestWall, index);
                f.To = r.Zeit;
                f.Missing = int64_t(std::nearbyint((e - FLatest) / iv - 1));
                f.Interval = int(iv / 60);
                FOut.push_back(f);
            }
            FLatest = e;
            FLatestWall = r.Zeit;
        }
        FFirst = std::min(FFirst, e);
        FPrev = e;
        FPrevWall = r.Zeit;
        FPrevW = wall;
        ++FCount;
        if (!duplicate) ++FUsable;
    }

    int64_t Usable() const { return FUsable; }
    double Span() const { return FCount ? FLatest - FFirst : 0; }

private:
    template <bool Meter, bool Guard>
    size_t Plain(std::span<const TZData> records, size_t i, const TPlain& p) {
        // A gap test that is stricter by a microsecond at both ends: 1 s <= d <= 1.5 intervals.
        const double mid = (1.0 + 1.5 * FUsual) / 2, half = (1.5 * FUsual - 1.0) / 2 - 1e-6;
        const double corr = FCorr, guardFrom = FGuardFrom, guardTo = FGuardTo;
        double latest = FLatest, prevW = FPrevW;
        float lastP = i > 0 ? records[i - 1].P : -std::numeric_limits<float>::infinity();
        TDateTime prevWall = FPrevWall;
        const size_t from = i;
        for (; i < records.size(); ++i) {
            const TZData& r = records[i];
            const double wall = r.Zeit * kSecondsPerDay;
            // The latest is never before the one before, so a second after the latest is also
            // a second after the one before.
            const double d = wall + corr - latest;
            // All tests at once, without a branch each: nearly every reading passes them all.
            bool plain = (r.Iv == p.Interval) & (std::fabs(r.Zeit - p.MidMonth) < p.HalfMonth) &
                         (r.E >= 0) & (r.E <= p.MaxE) & std::isfinite(r.P) &
                         (std::fabs(d - mid) <= half);
            if constexpr (Meter) plain &= !(r.P < lastP);
            if constexpr (Guard) plain &= (wall < guardFrom) | (prevW > guardTo);
            if (!plain) break;
            latest = wall + corr;
            prevW = wall;
            prevWall = r.Zeit;
            lastP = r.P;
        }
        if (i > from) {
            FPrev = FLatest = latest;
            FPrevW = prevW;
            FPrevWall = FLatestWall = prevWall;
            FCount += int64_t(i - from);
            FUsable += int64_t(i - from);
        }
        return i;
    }

    // Spring: the reading before lies before the skipped wall times, this one after them.
    // Autumn: time runs back from the repeated wall times into them, to a moment after the
    // reading before.
    bool Passes(const TChange& c, double wall) const {
        if (c.Shift > 0) return FPrevW < c.Start && wall >= c.Start + c.Shift;
        const double from = c.Start + c.Shift;
        return wall < FPrevW && wall >= from && FPrevW >= from && FPrevW <= c.Start &&
               wall - c.Shift > FPrevW - 1.0;
    }

    std::vector<TFinding>& FOut;
    std::vector<TChange> FChanges;
    double FUsual;
    double FGuardFrom = std::numeric_limits<double>::infinity();
    double FGuardTo = -std::numeric_limits<double>::infinity();
    double FCorr = 0;
    int64_t FCount = 0, FUsable = 0;
    double FFirst = 0, FLatest = 0, FPrev = 0, FPrevW = 0;
    TDateTime FLatestWall = 0, FPrevWall = 0;
};

TDateTime WallTime(const QDateTime& utc, int offsetSeconds) {
    const QDateTime w = utc.addSecs(offsetSeconds);
    const QDate d = w.date();
    const QTime t = w.time();
    return EncodeDateTime(d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second());
}

} // namespace

bool IsCalendarTime(TDateTime t) {
    return t >= kFirstDay && t < kEndDay; // false for NaN too
}

void SortFindings(std::vector<TFinding>& findings) {
    const auto before = [](const TFinding& a, const TFinding& b) {
        const bool da = IsCalendarTime(a.From), db = IsCalendarTime(b.From);
        if (da != db) return da;
        return da && a.From < b.From;
    };
    // They are found in time order nearly always: a look spares the sort's buffer.
    if (std::is_sorted(findings.begin(), findings.end(), before)) return;
    std::stable_sort(findings.begin(), findings.end(), before);
}

std::vector<TClockChange> ClockChanges(int year, int month, const QTimeZone& zone) {
    std::vector<TClockChange> out;
    if (!zone.isValid() || !zone.hasTransitions()) return out;
    const QDate first(year, month, 1);
    if (!first.isValid()) return out;
    const TDateTime start = EncodeDate(year, month, 1);
    const TDateTime end = IncMonth(start, 1);
    // A day to spare on each side covers every zone's offset.
    const QDateTime from(first.addDays(-1), QTime(0, 0), QTimeZone::utc());
    const QDateTime to(first.addMonths(1).addDays(1), QTime(0, 0), QTimeZone::utc());
    for (const QTimeZone::OffsetData& t : zone.transitions(from, to)) {
        const int before = zone.offsetFromUtc(t.atUtc.addSecs(-1));
        const int shift = t.offsetFromUtc - before;
        if (shift == 0) continue;
        const TDateTime wall = WallTime(t.atUtc, before);
        if (wall >= start && wall < end) out.push_back({wall, shift / 60});
    }
    return out;
}

TMonthCheck CheckMonth(std::span<const TZData> records, int sensor, int year, int month,
                       const TCheckLimits& limits) {
    return CheckMonth(records, sensor, year, month, limits, ClockChanges(year, month));
}

namespace {

// The check with `usual` taken as the month's most frequent interval; `same` receives how
// many records have it.
TMonthCheck CheckWith(std::span<const TZData> records, int sensor, int year, int month,
                      const TCheckLimits& limits, const std::vector<TClockChange>& changes,
                      int usual, int64_t& same) {
    TMonthCheck m;
    m.Sensor = sensor;
    m.Year = year;
    m.Month = month;
    m.Records = int64_t(records.size());
    m.Interval = usual;
    same = 0;
    const TDisplayMode dm = DisplayModeOf(sensor);
    const double limit = limits.For(dm);
    const TDateTime start = EncodeDate(year, month, 1);
    const TDateTime end = IncMonth(start, 1);

    std::vector<TChange> secs;
    for (const TClockChange& c : changes)
        secs.push_back({c.Start * kSecondsPerDay, c.ShiftMinutes * 60.0});
    std::vector<TFinding>& out = m.Findings;
    TSequence seq(out, std::move(secs), m.Interval);
    size_t run = SIZE_MAX; // the interval finding that the next record may extend
    const bool meter = dm != dmStrom;
    // Shrunk by about 0.1 ms: stricter than the month test below.
    const TPlain plain{m.Interval, (start + end) / 2, (end - start) / 2 - 1e-9,
                       MaxPlainE(limit * m.Interval), meter};
    for (size_t i = 0; i < records.size(); ++i) {
        const size_t plainEnd = seq.AddPlainRun(records, i, plain);
        same += int64_t(plainEnd - i);
        i = plainEnd;
        if (i == records.size()) break;
        const TZData& r = records[i];
        same += r.Iv == usual;
        const int index = int(i);
        const bool finiteE = std::isfinite(r.E), finiteP = std::isfinite(r.P);
        if (!finiteE || !finiteP) {
            TFinding f = At(fkNonfinite, r.Zeit, index);
            f.Field = finiteE ? vfSecond : vfConsumption;
            f.Value = finiteE ? r.P : r.E;
            out.push_back(f);
        }
        if (r.E < 0) {
            TFinding f = At(fkNegative, r.Zeit, index);
            f.Value = r.E;
            out.push_back(f);
        }
        if (r.Iv == 0 || r.Iv != m.Interval) {
            if (run < out.size() && out[run].Interval == r.Iv &&
                out[run].Record + out[run].Count == index) {
                out[run].To = r.Zeit;
                ++out[run].Count;
            } else {
                TFinding f = At(fkInterval, r.Zeit, index);
                f.Interval = r.Iv;
                run = out.size();
                out.push_back(f);
            }
        }
        if (r.Iv > 0 && finiteE && r.E * 60.0 > limit * r.Iv) {
            TFinding f = At(fkSpike, r.Zeit, index);
            f.Value = r.E * 60.0 / r.Iv;
            f.Previous = limit;
            out.push_back(f);
        }
        if (meter && i > 0 && finiteP && r.P < records[i - 1].P) {
            TFinding f = At(fkMeter, r.Zeit, index);
            f.Value = r.P;
            f.Previous = records[i - 1].P;
            out.push_back(f);
        }
        if (r.Zeit >= start && r.Zeit < end)
            seq.Add(r, index);
        else
            out.push_back(At(fkOutside, r.Zeit, index));
    }
    const int64_t usable = seq.Usable();
    if (usable > 0)
        m.Expected =
            m.Interval > 0 ? int64_t(std::nearbyint(seq.Span() / (m.Interval * 60.0))) + 1 : usable;
    if (m.Expected > 0)
        // In tenths, rounded down: 100 only when nothing is missing.
        m.Coverage = double(std::min(usable, m.Expected) * 1000 / m.Expected) / 10.0;
    SortFindings(out);
    return m;
}

} // namespace

TMonthCheck CheckMonth(std::span<const TZData> records, int sensor, int year, int month,
                       const TCheckLimits& limits, const std::vector<TClockChange>& changes) {
    // The first record's interval is nearly always the month's: checking with it at once and
    // counting it on the way spares a pass of its own, unless it is not more than half.
    int usual = records.empty() ? 0 : records[0].Iv;
    if (usual == 0) usual = UsualInterval(records);
    int64_t same = 0;
    TMonthCheck m = CheckWith(records, sensor, year, month, limits, changes, usual, same);
    if (same * 2 <= int64_t(records.size())) {
        const int real = UsualInterval(records);
        if (real != usual) m = CheckWith(records, sensor, year, month, limits, changes, real, same);
    }
    return m;
}
