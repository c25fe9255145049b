#pragma once
// The year at a glance on plain values: the consumption (or another value of the readings)
// per month, ISO week and day of a year, with the year before, read from the month files
// through the store. Months and days follow the readings table's rules (MonthTotal, the
// table's day totals); a week adds the readings dated on its seven days, as a month adds
// those of its file. The figures of each month file are kept with the file's stamp, so that
// going back to a sensor or year reads nothing again, while a changed file is read anew.
#include "check/core/MonthCheck.h"
#include "platform/DateTime.h"
#include "store/FileStamp.h"
#include "store/Records.h"

#include <QString>
#include <QStringList>
#include <QTimeZone>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <tuple>
#include <vector>

// What a period adds up. Without a function it is the consumption E; another value (a cost)
// gives each reading its own value and a name under which its sums are kept apart.
struct TRecordValue {
    QString Id; // empty: the consumption
    std::function<double(const TZData&)> Of;
};

// One calendar day of a month file.
struct TDayFigure {
    bool Listed = false; // the readings table lists the day (a reading is dated on it)
    double Total = 0;    // the table's day total
    double Dated = 0;    // the readings dated on the day, added up
    int64_t Records = 0; // readings dated on the day
    int64_t Present = 0; // of them, those not within a second after the one before
    int Minutes = 1440;  // length of the local day (1380 or 1500 when the clocks change)
};

// The figures of one month file.
struct TMonthFigures {
    bool Exists = false; // a month file was read
    QString Error;       // why a file in its place could not be read (German); empty otherwise
    int64_t Records = 0; // records of the file (the table's count)
    double Total = 0;    // the table's month total
    int Interval = 0;    // the month's usual interval in minutes, 0 without one
    std::vector<TDayFigure> Days; // one per day of the month
};

// The figures of one file's records (the cache's work, open for the tests).
TMonthFigures MonthFiguresOf(std::span<const TZData> records, int year, int month,
                             const TRecordValue& value = {});

enum TYearBy { ybMonth, ybWeek, ybDay };
// "month", "week", "day"; false for anything else.
bool ParseYearBy(const QString& text, TYearBy& by);
QString YearByName(TYearBy by);

// The figures of a span of days.
struct TSpanFigure {
    bool HasData = false; // any reading
    double Total = 0;
    int64_t Records = 0;
    double Coverage = 0; // per cent of the span's time that readings cover, in tenths rounded down
};

struct TPeriodFigure {
    QString Key;                // "2024-03", "2024-W09", "2024-03-01"
    int Number = 0;             // month 1..12, week 1..53, day of the year 1..366
    TDateTime From = 0, To = 0; // the period's days: From up to (not including) To
    TSpanFigure Figure;
    // Compared, and the year before has this period (no 29 February, no week 53).
    bool HasPrevious = false;
    TSpanFigure Previous;
};

struct TYearFigures {
    int Sensor = 0, Year = 0;
    TYearBy By = ybMonth;
    TDisplayMode Mode = dmStrom;
    TSpanFigure Figure;    // the year: its month totals added up
    bool Compared = false; // the year before was read
    TSpanFigure Previous;  // the year before, the same way
    std::vector<TPeriodFigure> Periods;
    // The days of the year that have readings, from the first to the last (with the year before:
    // the days that both years have); Complete when they reach from 1 January to 31 December.
    // Otherwise the comparison runs over this span; SpanTo < SpanFrom when there is none.
    bool Complete = true;
    TDateTime SpanFrom = 0, SpanTo = 0; // first and last day (both included)
    TSpanFigure Span, SpanPrevious;     // readings dated in the span, this year and the one before
    QStringList Errors;                 // month files that could not be read, each named
    // The totals are costs in € (YearCostFigures); Priced: no period's cost is unknown.
    bool Euro = false;
    bool Priced = true, PreviousPriced = true;
};

class TMonthCalendar;
struct TMonthCells; // DayProfile.h

// The figures of month files, kept per file and stamp, and the year figures made from them.
class TMonthFigureCache {
public:
    TMonthFigureCache();
    ~TMonthFigureCache();
    TMonthFigureCache(const TMonthFigureCache&) = delete;
    TMonthFigureCache& operator=(const TMonthFigureCache&) = delete;

    // The figures of the month file of sensor for year/month in dataPath.
    const TMonthFigures& Get(const QString& dataPath, int sensor, int year, int month,
                             const TRecordValue& value = {});
    // The quarter hours of the same file (DayProfile.h): kept beside its figures with the same
    // stamp, and read anew when the file changes.
    const TMonthCells& Cells(const QString& dataPath, int sensor, int year, int month);
    // How many files were read so far (for the tests and the benchmark).
    int64_t Reads() const { return FReads; }
    void Clear();

private:
    friend TYearFigures ComputeYearFigures(TMonthFigureCache&, const QString&, int, int, TYearBy,
                                           bool, const TRecordValue&);
    struct TEntry {
        QString Path;
        int Year = 0, Month = 0;
        TFileStamp Stamp;
        bool HasFigures = false;
        TMonthFigures Figures;
        std::shared_ptr<const TMonthCells> Cells; // null until asked for
        uint64_t Version = 0;                     // how often Figures was made
    };
    // A year's figures as computed, with the month entries they were made from.
    struct TKeptYear {
        TYearFigures Figures;
        std::vector<std::pair<const TEntry*, uint64_t>> Used; // entry and its Version then
    };
    using TKey =
        std::tuple<QString, QString, int, int, int>; // value id, folder, sensor, year, month
    using TYearKey = std::tuple<QString, QString, int, int, int, bool>; // ... year, by, compare

    TEntry& EntryOf(const QString& dataPath, int sensor, int year, int month,
                    const TRecordValue& value);
    // The entry, read again when its file changed since (or its cells are wanted and missing).
    TEntry& Refresh(TEntry& e, const TRecordValue& value, bool cells);
    // True when the entry's figures still hold for its file.
    bool Unchanged(const TEntry& e) const;
    const TMonthCalendar& Calendar(int year, int month);
    // The month's clock changes, without making its calendar.
    const std::vector<TClockChange>& ChangesOf(int year, int month);

    std::map<TKey, TEntry> FEntries; // a map: the entries stay where they are
    std::map<TYearKey, TKeptYear> FYears;
    std::map<int, std::unique_ptr<TMonthCalendar>> FCalendars; // by year * 12 + month - 1
    std::map<int, std::vector<TClockChange>> FChanges;         // for months without a calendar
    std::optional<QTimeZone> FZone;                            // the system's, when first needed
    std::vector<TZData> FRecords; // the records of the file read last; only grows
    std::vector<TZData> FPiece;   // the buffer the quarter hours are read through
    int64_t FReads = 0;
};

// The figures of sensor's year, with the year before when compare is set. Reads what the
// cache does not hold.
TYearFigures ComputeYearFigures(TMonthFigureCache& cache, const QString& dataPath, int sensor,
                                int year, TYearBy by, bool compare, const TRecordValue& value = {});

// ISO weeks: the Monday of week 1 of a year, and how many weeks (52 or 53) it has.
TDateTime IsoWeekOneMonday(int year);
int IsoWeeksInYear(int year);
// The change from previous to current in per cent; false when there is none to give.
bool ChangePercent(double current, double previous, double& percent);
// "1.1.–15.6.": the span's first and last day.
QString SpanText(TDateTime from, TDateTime to);
