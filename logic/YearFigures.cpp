// The year's figures per month, ISO week and day, and the cache of each month file's figures.
#include "YearFigures.h"

#include "check/core/MonthCheck.h"
#include "logic/DayProfile.h"
#include "logic/MonthTable.h"
#include "store/MonthStore.h"
#include "util/FileUtils.h"

#include <QDir>
#include <algorithm>
#include <cmath>

namespace {

// A damaged reading (NaN, infinite) counts as a missing one in every sum, as in the table.
double Counted(double v) {
    return std::isfinite(v) ? v : 0.0;
}

double ValueOf(const TRecordValue& value, const TZData& r) {
    return value.Of ? Counted(value.Of(r)) : Counted(double(r.E));
}

// Within a second after the one before it is the same reading twice, as the check says:
// |t - previous| * 86400 >= 1. The product rounds monotonically, so the test is the same as
// |t - previous| >= the least difference whose product reaches 1, found once.
double LeastApart() {
    double c = 1.0 / 86400.0;
    while (std::nextafter(c, 0.0) * 86400.0 >= 1.0) c = std::nextafter(c, 0.0);
    while (c * 86400.0 < 1.0) c = std::nextafter(c, 1.0);
    return c;
}
const double kLeastApart = LeastApart();

bool ApartFromPrevious(TDateTime t, TDateTime previous) {
    return std::fabs(t - previous) >= kLeastApart;
}

// A day's times: from up to (not including) to; an empty range (a slow day) lets nothing in.
struct TDayBounds {
    double From, To;
    bool In(double t) const { return t >= From && t < To; }
};

// The readings from j on that lie on the day and have the interval iv, added in file order
// to total and dated; returns the index after them. The usual four readings in a row, each
// later than the one before by a second or more, are taken with one test: then the first
// and the last on the day means all are, and each counts as present. The sums alone must
// follow one another; a reading that is no number shows in the four's sum (a sum of finite
// readings stays finite), and those four are then taken one by one.
int SumRun(std::span<const TZData> records, int j, const TDayBounds& day, uint16_t iv,
           double& total, double& dated, int64_t& present, TDateTime& previous) {
    const TZData* p = records.data() + j;
    const TZData* const end = records.data() + records.size();
    double t = total, d = dated, prev = previous;
    int64_t apart = present;
    for (;;) {
        while (end - p >= 4 && p[0].Zeit >= day.From && p[3].Zeit < day.To &&
               p[0].Zeit - prev >= kLeastApart && p[1].Zeit - p[0].Zeit >= kLeastApart &&
               p[2].Zeit - p[1].Zeit >= kLeastApart && p[3].Zeit - p[2].Zeit >= kLeastApart &&
               p[0].Iv == iv && p[1].Iv == iv && p[2].Iv == iv && p[3].Iv == iv) {
            const double e0 = p[0].E, e1 = p[1].E, e2 = p[2].E, e3 = p[3].E;
            const double t4 = t + e0 + e1 + e2 + e3;
            if (!std::isfinite(t4)) break;
            t = t4;
            d = d + e0 + e1 + e2 + e3;
            apart += 4;
            prev = p[3].Zeit;
            p += 4;
        }
        // One by one up to four, then the four at once again.
        for (int k = 0; k < 4; ++k, ++p) {
            if (p == end || !day.In(p->Zeit) || p->Iv != iv) {
                total = t;
                dated = d;
                present = apart;
                previous = prev;
                return int(p - records.data());
            }
            const double v = Counted(double(p->E));
            t += v;
            d += v;
            apart += ApartFromPrevious(p->Zeit, prev);
            prev = p->Zeit;
        }
    }
}

// The sum of E (or the value) over the records the table counts as the day of record a.
template <bool Plain>
double DayValue(std::span<const TZData> records, int a, const TRecordValue& value) {
    const TDayRange r =
        DayRangeBy(int(records.size()), a, [&records](int i) { return records[size_t(i)].Zeit; });
    double sum = 0;
    for (int i = r.first; i <= r.last; ++i) {
        const TZData& d = records[size_t(i)];
        sum += Plain ? Counted(double(d.E)) : ValueOf(value, d);
    }
    return sum;
}

} // namespace

// The calendar of a month, the same for every sensor: which day a time lies on, as the
// table's day test says, and each day's length (clock changes looked up once).
class TMonthCalendar {
public:
    TMonthCalendar(int year, int month, const QTimeZone& zone)
        : FStart(EncodeDate(year, month, 1)), FDays(DaysInAMonth(year, month)),
          FMinutes(size_t(FDays), 1440) {
        FBounds.resize(size_t(FDays) + 1);
        for (int d = 0; d < FDays; ++d) {
            const TDayTest t(FStart + d);
            FFast &= t.Fast();
            FBounds[size_t(d)] = t.Start();
            FBounds[size_t(d) + 1] = t.End();
        }
        FChanges = ClockChanges(year, month, zone);
        for (const TClockChange& c : FChanges) {
            const int day = DayOf(c.Start);
            if (day >= 1 && day <= FDays) FMinutes[size_t(day - 1)] -= c.ShiftMinutes;
        }
    }
    int Index(TDateTime t) const {
        if (!FFast) {
            const double d = DateOf(t) - FStart;
            return IsValidDateTime(t) && d >= 0 && d < FDays ? int(d) : -1;
        }
        if (!(t >= FBounds[0] && t < FBounds[size_t(FDays)])) return -1;
        const auto it = std::upper_bound(FBounds.begin(), FBounds.end(), t);
        return int(it - FBounds.begin()) - 1;
    }
    bool Fast() const { return FFast; }
    // The times of day index: From up to (not including) To; an empty range when slow.
    double From(int index) const { return FFast ? FBounds[size_t(index)] : 1.0; }
    double To(int index) const { return FFast ? FBounds[size_t(index) + 1] : 0.0; }
    const std::vector<TClockChange>& Changes() const { return FChanges; }
    // The month's days, no reading on any.
    void Blank(TMonthFigures& f) const {
        f.Days.assign(size_t(FDays), TDayFigure());
        for (int d = 0; d < FDays; ++d) f.Days[size_t(d)].Minutes = FMinutes[size_t(d)];
    }

private:
    TDateTime FStart;
    int FDays;
    bool FFast = true;
    std::vector<double> FBounds; // the first time of each day, then the first after the month
    std::vector<int> FMinutes;   // length of each local day
    std::vector<TClockChange> FChanges;
};

namespace {

// One pass over the file's records in file order: the month total, each day's readings and,
// on the first reading of a day, the table's day total.
template <bool Plain>
void AddRecords(TMonthFigures& f, std::span<const TZData> records, const TMonthCalendar& days,
                const TRecordValue& value) {
    TIntervalCount intervals;
    uint16_t runIv = 0; // a run of readings of one interval
    int64_t run = 0;
    double total = 0;
    int last = -1;          // day of the reading before
    TDateTime previous = 0; // time of the in-month reading before
    bool havePrevious = false;
    const int n = int(records.size());
    int i = 0;
    while (i < n) {
        const int cur = days.Index(records[size_t(i)].Zeit);
        if (cur < 0) {
            const TZData& r = records[size_t(i)];
            total += Plain ? Counted(double(r.E)) : ValueOf(value, r);
            if (r.Iv == runIv) {
                ++run;
            } else {
                intervals.Add(runIv, run);
                runIv = r.Iv;
                run = 1;
            }
            last = -1;
            ++i;
            continue;
        }
        TDayFigure& d = f.Days[size_t(cur)];
        // The table lists each day once, with the day total of its first record in the list.
        // From a record after the first one that total is the sum of the day's run that
        // starts there, in the same order, plus the reading after the run: taken on the way.
        // Otherwise the table's own rule counts it.
        const int first = i;
        bool listing = false;
        if (cur != last && !d.Listed) {
            d.Listed = true;
            listing = first > 0 && days.Fast();
            if (!listing) d.Total = DayValue<Plain>(records, first, value);
        }
        last = cur;
        if (!havePrevious) {
            previous = records[size_t(i)].Zeit - 1.0; // no duplicate of anything
            havePrevious = true;
        }
        // The run of readings on this day, summed in locals; the loop calls nothing, so that
        // the sums stay in registers.
        const double from = days.From(cur), to = days.To(cur);
        double dated = 0;
        int64_t count = 0, present = 0;
        const TDayBounds bounds{from, to};
        for (;;) {
            int j = i;
            if constexpr (Plain) {
                j = SumRun(records, j, bounds, runIv, total, dated, present, previous);
            } else {
                for (; j < n; ++j) {
                    const TZData& r = records[size_t(j)];
                    const TDateTime t = r.Zeit;
                    if (!(t >= from && t < to) || r.Iv != runIv) break;
                    const double v = ValueOf(value, r);
                    total += v;
                    dated += v;
                    present += ApartFromPrevious(t, previous);
                    previous = t;
                }
            }
            run += j - i;
            count += j - i;
            const bool sameDay =
                j < n && records[size_t(j)].Zeit >= from && records[size_t(j)].Zeit < to;
            // The first reading of a day is always taken, whatever the day test of its bounds.
            if (j == i && !sameDay) {
                const TZData& r = records[size_t(j)];
                const double v = Plain ? Counted(double(r.E)) : ValueOf(value, r);
                total += v;
                dated += v;
                present += ApartFromPrevious(r.Zeit, previous);
                previous = r.Zeit;
                ++count;
                if (r.Iv == runIv) {
                    ++run;
                } else {
                    intervals.Add(runIv, run);
                    runIv = r.Iv;
                    run = 1;
                }
                i = j + 1;
                break;
            }
            i = j;
            if (!sameDay) break;
            intervals.Add(runIv, run); // a reading of another interval within the day
            runIv = records[size_t(j)].Iv;
            run = 0;
        }
        if (listing)
            d.Total = dated + (i < n ? (Plain ? Counted(double(records[size_t(i)].E))
                                              : ValueOf(value, records[size_t(i)]))
                                     : 0.0);
        d.Dated += dated;
        d.Records += count;
        d.Present += present;
    }
    intervals.Add(runIv, run);
    f.Records = n;
    f.Total = total;
    f.Interval = intervals.Usual();
}

} // namespace

namespace {

TMonthFigures FiguresOf(std::span<const TZData> records, const TMonthCalendar& calendar,
                        const TRecordValue& value) {
    TMonthFigures f;
    f.Exists = true;
    calendar.Blank(f);
    if (value.Of)
        AddRecords<false>(f, records, calendar, value);
    else
        AddRecords<true>(f, records, calendar, value);
    return f;
}

} // namespace

TMonthFigures MonthFiguresOf(std::span<const TZData> records, int year, int month,
                             const TRecordValue& value) {
    return FiguresOf(records, TMonthCalendar(year, month, QTimeZone::systemTimeZone()), value);
}

TMonthFigureCache::TMonthFigureCache() = default;
TMonthFigureCache::~TMonthFigureCache() = default;

void TMonthFigureCache::Clear() {
    FYears.clear();
    FEntries.clear();
}

const TMonthCalendar& TMonthFigureCache::Calendar(int year, int month) {
    std::unique_ptr<TMonthCalendar>& c = FCalendars[year * 12 + month - 1];
    if (!c) {
        // The system's zone is looked up once: each lookup reads the zone files again.
        if (!FZone) FZone = QTimeZone::systemTimeZone();
        c = std::make_unique<TMonthCalendar>(year, month, *FZone);
    }
    return *c;
}

const std::vector<TClockChange>& TMonthFigureCache::ChangesOf(int year, int month) {
    const int key = year * 12 + month - 1;
    // A calendar made for the figures knows them already; the quarter hours need no more.
    if (const auto c = FCalendars.find(key); c != FCalendars.end()) return c->second->Changes();
    auto it = FChanges.find(key);
    if (it == FChanges.end()) {
        if (!FZone) FZone = QTimeZone::systemTimeZone();
        it = FChanges.emplace(key, ClockChanges(year, month, *FZone)).first;
    }
    return it->second;
}

TMonthFigureCache::TEntry& TMonthFigureCache::EntryOf(const QString& dataPath, int sensor, int year,
                                                      int month, const TRecordValue& value) {
    const TKey key{value.Id, dataPath, sensor, year, month};
    auto it = FEntries.find(key);
    if (it != FEntries.end()) return it->second;
    TEntry& e = FEntries[key];
    e.Path = AddPathDelim(dataPath) + GetDataFileName(sensor, EncodeDate(year, month, 1));
    e.Year = year;
    e.Month = month;
    return e;
}

bool TMonthFigureCache::Unchanged(const TEntry& e) const {
    // A stamp taken just after a change may not tell the next one: such a file is read again.
    return e.HasFigures && !e.Stamp.Recent && e.Stamp.SameEntry(StatFileStamp(e.Path));
}

TMonthFigureCache::TEntry& TMonthFigureCache::Refresh(TEntry& e, const TRecordValue& value,
                                                      bool cells) {
    // Taken before the read: a change while reading leaves a stamp that differs next time.
    const TFileStamp stamp = StatFileStamp(e.Path);
    // A stamp taken just after a change may not tell the next one: such a file is read again.
    if (e.Stamp.Recent || !e.Stamp.SameEntry(stamp)) {
        e.HasFigures = false;
        e.Cells = nullptr;
    }
    e.Stamp = stamp;
    if (cells ? e.Cells != nullptr : e.HasFigures) return e;
    // Each half is worked out when first asked for, from its own read.
    QString error;
    bool read = false;
    // The quarter hours are filled while the file is read, through a small buffer.
    std::optional<TCellFill> fill;
    if (cells) fill.emplace(e.Year, e.Month, ChangesOf(e.Year, e.Month));
    if (stamp.Exists) {
        ++FReads;
        if (cells) {
            FPiece.resize(1024);
            read = ReadMonthRecords(e.Path, FPiece,
                                    [&fill](std::span<const TZData> r) { fill->Add(r); });
        } else {
            read = ReadMonthRecords(e.Path, FRecords);
        }
        if (!read)
            error = QStringLiteral("Die Datei %1 ist keine lesbare Monatsdatei; ihr Monat "
                                   "zählt als einer ohne Messwerte.")
                        .arg(QDir::toNativeSeparators(e.Path));
    }
    if (cells) {
        // A file that failed part way counts as one without readings.
        if (!read) fill.emplace(e.Year, e.Month, ChangesOf(e.Year, e.Month));
        auto quarters = std::make_shared<TMonthCells>(fill->Finish());
        quarters->Exists = read;
        quarters->Error = error;
        e.Cells = std::move(quarters);
    } else {
        const TMonthCalendar& calendar = Calendar(e.Year, e.Month);
        TMonthFigures figures;
        if (read) {
            figures = FiguresOf(FRecords, calendar, value);
        } else {
            calendar.Blank(figures);
            figures.Error = error;
        }
        e.Figures = std::move(figures);
        e.HasFigures = true;
        ++e.Version;
    }
    return e;
}

const TMonthFigures& TMonthFigureCache::Get(const QString& dataPath, int sensor, int year,
                                            int month, const TRecordValue& value) {
    return Refresh(EntryOf(dataPath, sensor, year, month, value), value, false).Figures;
}

const TMonthCells& TMonthFigureCache::Cells(const QString& dataPath, int sensor, int year,
                                            int month) {
    const TRecordValue plain;
    return *Refresh(EntryOf(dataPath, sensor, year, month, plain), plain, true).Cells;
}

bool ParseYearBy(const QString& text, TYearBy& by) {
    if (text == QLatin1String("month"))
        by = ybMonth;
    else if (text == QLatin1String("week"))
        by = ybWeek;
    else if (text == QLatin1String("day"))
        by = ybDay;
    else
        return false;
    return true;
}

QString YearByName(TYearBy by) {
    switch (by) {
    case ybWeek:
        return QStringLiteral("week");
    case ybDay:
        return QStringLiteral("day");
    default:
        return QStringLiteral("month");
    }
}

TDateTime IsoWeekOneMonday(int year) {
    const TDateTime jan4 = EncodeDate(year, 1, 4);
    const int isoDay = (DayOfWeek(jan4) + 5) % 7 + 1; // Monday 1 .. Sunday 7
    return jan4 - (isoDay - 1);
}

int IsoWeeksInYear(int year) {
    return int(std::lround((IsoWeekOneMonday(year + 1) - IsoWeekOneMonday(year)) / 7.0));
}

bool ChangePercent(double current, double previous, double& percent) {
    if (!(previous > 0) || !std::isfinite(current)) return false;
    percent = (current - previous) / previous * 100.0;
    return true;
}

QString SpanText(TDateTime from, TDateTime to) {
    return QStringLiteral("%1.%2.–%3.%4.")
        .arg(DayOf(from))
        .arg(MonthOf(from))
        .arg(DayOf(to))
        .arg(MonthOf(to));
}

namespace {

class TYearReader {
public:
    using TMonthOf = std::function<const TMonthFigures&(int year, int month)>;
    TYearReader(TMonthOf monthOf, QStringList& errors)
        : FMonthOf(std::move(monthOf)), FErrors(errors) {}

    // Each month file is looked at once per computation.
    const TMonthFigures& Month(int year, int month) {
        const int key = year * 12 + month - 1;
        if (key >= FFirstKey && key < FFirstKey + int(FMonths.size()) &&
            FMonths[size_t(key - FFirstKey)])
            return *FMonths[size_t(key - FFirstKey)];
        const TMonthFigures& m = FMonthOf(year, month);
        if (!m.Error.isEmpty() && !FErrors.contains(m.Error)) FErrors.append(m.Error);
        if (FMonths.empty()) FFirstKey = key;
        if (key < FFirstKey) {
            FMonths.insert(FMonths.begin(), size_t(FFirstKey - key), nullptr);
            FFirstKey = key;
        }
        if (key >= FFirstKey + int(FMonths.size()))
            FMonths.resize(size_t(key - FFirstKey + 1), nullptr);
        FMonths[size_t(key - FFirstKey)] = &m;
        return m;
    }
    const TDayFigure& Day(TDateTime day) {
        int y, m, d;
        DecodeDate(day, y, m, d);
        return Month(y, m).Days[size_t(d - 1)];
    }

    // The readings dated on the days from up to (not including) to.
    TSpanFigure Span(TDateTime from, TDateTime to) {
        TSpanFigure s;
        int64_t covered = 0, minutes = 0;
        for (TDateTime day = from; day < to; day += 1) {
            int y, m, d;
            DecodeDate(day, y, m, d);
            const TMonthFigures& month = Month(y, m);
            const TDayFigure& f = month.Days[size_t(d - 1)];
            s.HasData |= f.Records > 0;
            s.Total += f.Dated;
            s.Records += f.Records;
            minutes += f.Minutes;
            const int iv = month.Interval;
            if (iv > 0) {
                const int64_t expected = std::max<int64_t>(1, std::lround(double(f.Minutes) / iv));
                covered += std::min<int64_t>(f.Present, expected) * f.Minutes / expected;
            } else if (f.Present > 0) {
                covered += f.Minutes;
            }
        }
        s.Coverage = CoverageOf(covered, minutes);
        return s;
    }

    TSpanFigure MonthFigure(int year, int month) {
        const TDateTime from = EncodeDate(year, month, 1);
        TSpanFigure s = Span(from, from + DaysInAMonth(year, month));
        const TMonthFigures& m = Month(year, month);
        s.HasData = m.Records > 0;
        s.Total = m.Total;
        s.Records = m.Records;
        return s;
    }

    TSpanFigure DayFigure(TDateTime day) {
        TSpanFigure s = Span(day, day + 1);
        const TDayFigure& f = Day(day);
        s.HasData = f.Listed;
        s.Total = f.Listed ? f.Total : 0;
        return s;
    }

    TSpanFigure YearFigure(int year) {
        TSpanFigure s = Span(EncodeDate(year, 1, 1), EncodeDate(year + 1, 1, 1));
        s.HasData = false;
        s.Total = 0;
        s.Records = 0;
        for (int m = 1; m <= 12; ++m) {
            const TMonthFigures& f = Month(year, m);
            s.HasData |= f.Records > 0;
            s.Total += f.Total;
            s.Records += f.Records;
        }
        return s;
    }

private:
    static double CoverageOf(int64_t covered, int64_t minutes) {
        if (minutes <= 0) return 0;
        // In tenths, rounded down: 100 only when nothing is missing.
        return double(std::min(covered, minutes) * 1000 / minutes) / 10.0;
    }

    TMonthOf FMonthOf;
    QStringList& FErrors;
    // By year * 12 + month - 1, from FFirstKey on; the cache's entries stay where they are.
    std::vector<const TMonthFigures*> FMonths;
    int FFirstKey = 0;
};

QString TwoDigits(int n) {
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

// The same calendar day of the year before; false for 29 February.
bool DayBefore(TDateTime day, TDateTime& before) {
    int y, m, d;
    DecodeDate(day, y, m, d);
    if (m == 2 && d == 29) return false;
    before = EncodeDate(y - 1, m, d);
    return true;
}

void AddPeriods(TYearFigures& out, TYearReader& r, bool compare) {
    const int y = out.Year;
    if (out.By == ybMonth) {
        for (int m = 1; m <= 12; ++m) {
            TPeriodFigure p;
            p.Number = m;
            p.Key = QStringLiteral("%1-%2").arg(y).arg(TwoDigits(m));
            p.From = EncodeDate(y, m, 1);
            p.To = IncMonth(p.From, 1);
            p.Figure = r.MonthFigure(y, m);
            p.HasPrevious = compare;
            if (compare) p.Previous = r.MonthFigure(y - 1, m);
            out.Periods.push_back(p);
        }
    } else if (out.By == ybWeek) {
        const TDateTime monday = IsoWeekOneMonday(y);
        const TDateTime mondayBefore = IsoWeekOneMonday(y - 1);
        const int weeks = IsoWeeksInYear(y), weeksBefore = IsoWeeksInYear(y - 1);
        for (int w = 1; w <= weeks; ++w) {
            TPeriodFigure p;
            p.Number = w;
            p.Key = QStringLiteral("%1-W%2").arg(y).arg(TwoDigits(w));
            p.From = monday + 7 * (w - 1);
            p.To = p.From + 7;
            p.Figure = r.Span(p.From, p.To);
            p.HasPrevious = compare && w <= weeksBefore;
            if (p.HasPrevious) {
                const TDateTime from = mondayBefore + 7 * (w - 1);
                p.Previous = r.Span(from, from + 7);
            }
            out.Periods.push_back(p);
        }
    } else {
        const TDateTime first = EncodeDate(y, 1, 1), end = EncodeDate(y + 1, 1, 1);
        for (TDateTime day = first; day < end; day += 1) {
            TPeriodFigure p;
            p.Number = int(day - first) + 1;
            p.Key = QStringLiteral("%1-%2-%3")
                        .arg(y)
                        .arg(TwoDigits(MonthOf(day)))
                        .arg(TwoDigits(DayOf(day)));
            p.From = day;
            p.To = day + 1;
            p.Figure = r.DayFigure(day);
            TDateTime before = 0;
            p.HasPrevious = compare && DayBefore(day, before);
            if (p.HasPrevious) p.Previous = r.DayFigure(before);
            out.Periods.push_back(p);
        }
    }
}

// The same day in the year before; 29 February becomes the 28th.
TDateTime ClampedDayBefore(TDateTime day) {
    int y, m, d;
    DecodeDate(day, y, m, d);
    return EncodeDate(y - 1, m, std::min(d, DaysInAMonth(y - 1, m)));
}

// The same day in the year after; 29 February becomes the 28th.
TDateTime ClampedDayAfter(TDateTime day) {
    int y, m, d;
    DecodeDate(day, y, m, d);
    return EncodeDate(y + 1, m, std::min(d, DaysInAMonth(y + 1, m)));
}

// The first and the last day of a year that have readings; to < from when none has.
std::pair<TDateTime, TDateTime> DaysWithReadings(TYearReader& r, int year) {
    const TDateTime first = EncodeDate(year, 1, 1), end = EncodeDate(year + 1, 1, 1);
    TDateTime from = 0, to = -1;
    for (TDateTime day = first; day < end; day += 1) {
        if (r.Day(day).Records == 0) continue;
        if (to < from) from = day;
        to = day;
    }
    return {from, to};
}

void AddSpan(TYearFigures& out, TYearReader& r, bool compare) {
    const TDateTime first = EncodeDate(out.Year, 1, 1), end = EncodeDate(out.Year + 1, 1, 1);
    auto [from, to] = DaysWithReadings(r, out.Year);
    if (compare && to >= from) {
        // Both years over the days that both have: a year before whose readings begin in
        // December compares only December, not a whole year with a few days.
        const auto [before, last] = DaysWithReadings(r, out.Year - 1);
        const TDateTime a = std::max(from, ClampedDayAfter(before));
        const TDateTime b = std::min(to, ClampedDayAfter(last));
        if (last >= before && a > b) {
            // Both years have readings, but on no common day: nothing to compare.
            out.Complete = false;
            out.SpanFrom = a;
            out.SpanTo = b;
            return;
        }
        if (last >= before) {
            from = a;
            to = b;
        }
    }
    out.Complete = to < from || (from == first && to == end - 1);
    if (out.Complete) return;
    out.SpanFrom = from;
    out.SpanTo = to;
    out.Span = r.Span(from, to + 1);
    if (compare) out.SpanPrevious = r.Span(ClampedDayBefore(from), ClampedDayBefore(to) + 1);
}

} // namespace

TYearFigures ComputeYearFigures(TMonthFigureCache& cache, const QString& dataPath, int sensor,
                                int year, TYearBy by, bool compare, const TRecordValue& value) {
    // Going back to a sensor or year: the figures as made then, when none of their files
    // changed.
    TMonthFigureCache::TKeptYear& kept =
        cache.FYears[{value.Id, dataPath, sensor, year, int(by), compare}];
    const auto same = [&cache](const std::pair<const TMonthFigureCache::TEntry*, uint64_t>& u) {
        return u.first->Version == u.second && cache.Unchanged(*u.first);
    };
    if (kept.Figures.Year == year && std::all_of(kept.Used.begin(), kept.Used.end(), same))
        return kept.Figures;
    TYearFigures out;
    out.Sensor = sensor;
    out.Year = year;
    out.By = by;
    out.Mode = DisplayModeOf(sensor);
    std::vector<std::pair<const TMonthFigureCache::TEntry*, uint64_t>> used;
    TYearReader r(
        [&](int y, int m) -> const TMonthFigures& {
            TMonthFigureCache::TEntry& e = cache.EntryOf(dataPath, sensor, y, m, value);
            const TMonthFigures& f = cache.Refresh(e, value, false).Figures;
            used.emplace_back(&e, e.Version);
            return f;
        },
        out.Errors);
    out.Figure = r.YearFigure(year);
    out.Compared = compare;
    if (compare) out.Previous = r.YearFigure(year - 1);
    AddPeriods(out, r, compare);
    AddSpan(out, r, compare);
    kept.Figures = out;
    kept.Used = std::move(used);
    return out;
}
