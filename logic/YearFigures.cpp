// The year's figures per month, ISO week and day, and the cache of each month file's figures.
#include "YearFigures.h"

#include "check/core/MonthCheck.h"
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

// The sum of the value over the records the table counts as the day of record a.
double DayValue(const TDataArray& data, int mlen, int a, const TRecordValue& value) {
    if (!value.Of) return DayTotal(data, mlen, a);
    const TDayRange r = DayRange(data, mlen, a);
    double sum = 0;
    for (int i = r.first; i <= r.last; ++i) sum += ValueOf(value, data[size_t(i)].Data);
    return sum;
}

void SetDayMinutes(TMonthFigures& f, int year, int month) {
    f.Days.assign(size_t(DaysInAMonth(year, month)), TDayFigure());
    for (const TClockChange& c : ClockChanges(year, month)) {
        const int day = DayOf(c.Start);
        if (day >= 1 && day <= int(f.Days.size()))
            f.Days[size_t(day - 1)].Minutes -= c.ShiftMinutes;
    }
}

} // namespace

TMonthFigures MonthFiguresOf(const TDataArray& data, int year, int month,
                             const TRecordValue& value) {
    TMonthFigures f;
    f.Exists = true;
    SetDayMinutes(f, year, month);
    const int mlen = int(data.size());
    f.Records = mlen;
    if (value.Of) {
        for (const TSData& d : data) f.Total += ValueOf(value, d.Data);
    } else {
        f.Total = MonthTotal(data, mlen);
    }
    const TDateTime start = EncodeDate(year, month, 1);
    const TDateTime end = start + double(f.Days.size());
    TIntervalCount intervals;
    double lastDay = -1;     // the day of the record before, when it lay in the month
    TDateTime previous = -1; // time of the in-month record before
    bool havePrevious = false;
    for (int i = 0; i < mlen; ++i) {
        const TZData& r = data[size_t(i)].Data;
        intervals.Add(r.Iv);
        const TDateTime t = r.Zeit;
        if (!(t >= start && t < end)) continue;
        const double day = std::trunc(t);
        TDayFigure& d = f.Days[size_t(day - start)];
        // The table lists each day once, with the day total of its first record in the list.
        if (day != lastDay && !d.Listed) {
            d.Listed = true;
            d.Total = DayValue(data, mlen, i, value);
        }
        lastDay = day;
        d.Dated += ValueOf(value, r);
        ++d.Records;
        // Within a second after the one before it is the same reading twice, as the check says.
        if (!havePrevious || std::fabs(t - previous) * 86400.0 >= 1.0) ++d.Present;
        previous = t;
        havePrevious = true;
    }
    f.Interval = intervals.Usual();
    return f;
}

const TMonthFigures& TMonthFigureCache::Get(const QString& dataPath, int sensor, int year,
                                            int month, const TRecordValue& value) {
    const QString path =
        AddPathDelim(dataPath) + GetDataFileName(sensor, EncodeDate(year, month, 1));
    // Taken before the read: a change while reading leaves a stamp that differs next time.
    const TFileStamp stamp = StatFileStamp(path);
    const QString key = value.Id + QLatin1Char('\n') + path;
    auto it = FEntries.find(key);
    // A stamp taken just after a change may not tell the next one: such a file is read again.
    if (it != FEntries.end() && !it->second.Stamp.Recent && it->second.Stamp.SameEntry(stamp))
        return it->second.Figures;
    TMonthFigures figures;
    if (stamp.Exists) {
        ++FReads;
        TDataArray data;
        if (LoadDataFile(path, data)) {
            figures = MonthFiguresOf(data, year, month, value);
        } else {
            SetDayMinutes(figures, year, month);
            figures.Error = QStringLiteral("Die Datei %1 ist keine lesbare Monatsdatei; ihr Monat "
                                           "zählt als einer ohne Messwerte.")
                                .arg(QDir::toNativeSeparators(path));
        }
    } else {
        SetDayMinutes(figures, year, month);
    }
    TEntry& e = FEntries[key];
    e.Stamp = stamp;
    e.Figures = std::move(figures);
    return e.Figures;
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
    TYearReader(TMonthFigureCache& cache, const QString& dataPath, int sensor,
                const TRecordValue& value, QStringList& errors)
        : FCache(cache), FPath(dataPath), FSensor(sensor), FValue(value), FErrors(errors) {}

    const TMonthFigures& Month(int year, int month) {
        const TMonthFigures& m = FCache.Get(FPath, FSensor, year, month, FValue);
        if (!m.Error.isEmpty() && !FErrors.contains(m.Error)) FErrors.append(m.Error);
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

    TMonthFigureCache& FCache;
    QString FPath;
    int FSensor;
    const TRecordValue& FValue;
    QStringList& FErrors;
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

void AddSpan(TYearFigures& out, TYearReader& r, bool compare) {
    const TDateTime first = EncodeDate(out.Year, 1, 1), end = EncodeDate(out.Year + 1, 1, 1);
    TDateTime from = 0, to = -1;
    for (TDateTime day = first; day < end; day += 1) {
        if (r.Day(day).Records == 0) continue;
        if (to < from) from = day;
        to = day;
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
    TYearFigures out;
    out.Sensor = sensor;
    out.Year = year;
    out.By = by;
    out.Mode = DisplayModeOf(sensor);
    TYearReader r(cache, dataPath, sensor, value, out.Errors);
    out.Figure = r.YearFigure(year);
    out.Compared = compare;
    if (compare) out.Previous = r.YearFigure(year - 1);
    AddPeriods(out, r, compare);
    AddSpan(out, r, compare);
    return out;
}
