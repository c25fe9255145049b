#pragma once
// When the energy goes: the mean power (kW, or m³/h for gas and water) per quarter hour of
// the day over a month or a year, for all days, working days and the weekend (the day
// profile), and per day and time of day (the heat map). Read from the month files through the
// year view's cache (TMonthFigureCache), so that a month file is read once for the year
// figures, the profile and the heat map, and again only when it changes.
//
// A reading's time stamp marks the end of its interval: a reading at 07:15 with an interval
// of 15 minutes covers 07:00 to 07:15, and the one at 00:00 the last quarter hour of the day
// before. A reading covers the quarter hours of its interval by their minutes, each with the
// reading's mean power E * 60 / Iv, the value the power chart draws; a quarter hour's mean
// is its readings' energy over the time they cover. Readings without an interval or with a
// consumption that is no number count as missing, as in the chart.
//
// Rows are wall-clock times: every day has 96 quarter hours. On the day the clocks go
// forward, the hour that never occurs (02:00 to 03:00) has no reading and stays empty; on the
// day they go back, each quarter hour of the repeated hour carries both of its readings, and
// its mean is theirs.
#include "check/core/MonthCheck.h"
#include "logic/YearFigures.h"
#include "platform/FormatSettings.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <limits>
#include <span>
#include <vector>

constexpr int kQuartersPerDay = 96;
constexpr int kSecondsPerQuarter = 900;
constexpr double kNoReading = std::numeric_limits<double>::quiet_NaN();

// What the readings of one month file bring to each wall-clock quarter hour.
struct TQuarterCell {
    double Energy = 0;   // the readings' consumption, each by the share of its interval here
    int32_t Seconds = 0; // the time the readings cover
};

// The quarter hours of one month file: the day before the month (the reading at 00:00 of the
// 1st covers its last quarter hour) and the month's days. Parts of readings after the month
// are left out: they belong to the next file.
struct TMonthCells {
    bool Exists = false;             // a month file was read
    QString Error;                   // as TMonthFigures::Error
    int Days = 0;                    // days of the month
    int Interval = 0;                // the month's usual interval in minutes, 0 without one
    std::vector<TQuarterCell> Cells; // (Days + 1) * 96: row 0 the day before, then day 1..Days

    const TQuarterCell* Day(int row) const { return Cells.data() + size_t(row) * kQuartersPerDay; }
};

// The quarter hour whose readings are still being added up (TCellFill's).
struct TOpenQuarter {
    int64_t Q = -1;
    int64_t From = -86400;
    double Energy = 0;
    int32_t Seconds = 0;

    void Close(TQuarterCell* cells) const {
        if (Q < 0) return;
        cells[Q].Energy += Energy;
        cells[Q].Seconds += Seconds;
    }
};

// The quarter hours of one month file, from its records given piece by piece in file order
// (so that a file is read through a small buffer). changes: the month's clock changes
// (ClockChanges) by which readings near them are placed. Finish once, at the end.
class TCellFill {
public:
    TCellFill(int year, int month, const std::vector<TClockChange>& changes);
    void Add(std::span<const TZData> records);
    TMonthCells Finish();

private:
    TMonthCells FOut;
    TDateTime FBase = 0;
    int64_t FGridEnd = 0;
    double FFar = 0;
    // Spring: the wall times FSkipFrom..FSkipTo never occur; a reading ending after them that
    // would begin within them began before them by the hour skipped (unless readings end
    // within them: then the file's clock did not change). Autumn: the wall times
    // FRepFrom..FRepTo occur twice; a reading after the clocks went back (its time falls back
    // into them in file order) ends an hour later in real time, and one that began before the
    // change has its first part at the earlier wall times.
    int64_t FSkipFrom = 0, FSkipTo = 0, FRepFrom = 0, FRepTo = 0;
    // Readings that touch FGuardFrom..FGuardTo take the careful way.
    int64_t FGuardFrom = 0, FGuardTo = -1;
    TIntervalCount FIntervals;
    uint16_t FRunIv = 0; // a run of readings of one interval
    int64_t FRun = 0;
    bool FBack = false; // the clocks went back before the next reading
    TOpenQuarter FOpen;
    TZData FLast; // the last reading of the piece before
    bool FHasLast = false;
};

// The quarter hours of one file's records at once (open for the tests).
TMonthCells MonthCellsOf(std::span<const TZData> records, int year, int month,
                         const std::vector<TClockChange>& changes);

enum TProfileDays { pdAll, pdWork, pdWeekend };
constexpr int kProfileDays = pdWeekend + 1;
// "all", "work", "weekend"; false for anything else.
bool ParseProfileDays(const QString& text, TProfileDays& days);
QString ProfileDaysName(TProfileDays days);
// Monday to Friday are working days; public holidays are not known.
bool IsWorkingDay(TDateTime day);

using TQuarterProfile = std::array<double, kQuartersPerDay>;

struct TDayProfile {
    int Sensor = 0;
    TDisplayMode Mode = dmStrom;
    TDateTime From = 0, To = 0; // the days from up to (not including) To
    int Days = 0;               // of them, the days with a reading
    // Per TProfileDays: the mean power per quarter hour (0 = 00:00 to 00:15); NaN for a
    // quarter hour without any reading.
    std::array<TQuarterProfile, kProfileDays> Profiles{};
    // The lowest quarter-hour mean of all days, and its energy over a year of 8760 hours;
    // NaN without readings.
    double BaseLoad = kNoReading, BaseLoadYear = kNoReading;
    QStringList Errors; // month files that could not be read, each named

    const TQuarterProfile& Of(TProfileDays days) const { return Profiles[size_t(days)]; }
};

struct THeatMap {
    int Sensor = 0;
    TDisplayMode Mode = dmStrom;
    TDateTime From = 0, To = 0; // the days (columns) from up to (not including) To
    int Days = 0;
    // One row per interval of the day from 00:00: a quarter hour, or the usual interval of
    // the months shown when even the finest of them is coarser (30, 60 minutes, ...).
    int RowMinutes = 15, Rows = kQuartersPerDay;
    std::vector<double> Cells; // Days * Rows, day after day; NaN where no reading covers it
    // The scale: its top the 99th percentile of the cells (nearest rank), its bottom the
    // lowest cell; both NaN without readings.
    double Top = kNoReading, Bottom = kNoReading;
    QStringList Errors;

    double Value(int day, int row) const { return Cells[size_t(day) * size_t(Rows) + size_t(row)]; }
    // The time the cell begins (a day's column, a row's time of day).
    TDateTime CellStart(int day, int row) const;
};

// The span of a computation: a month, or the whole year when month is 0.
struct TProfileSpan {
    int Year = 0, Month = 0;
    TDateTime From() const;
    TDateTime To() const;
};

TDayProfile ComputeDayProfile(TMonthFigureCache& cache, const QString& dataPath, int sensor,
                              TProfileSpan span);
THeatMap ComputeHeatMap(TMonthFigureCache& cache, const QString& dataPath, int sensor,
                        TProfileSpan span);

// "kW" or "m³/h"; in the JSON form "kW" or "m3/h".
QString ProfileUnit(TDisplayMode mode);
QString ProfileJsonUnit(TDisplayMode mode);
// "Grundlast: 0,21 kW = 1.840 kWh im Jahr"; "Grundlast: keine Messwerte" without readings.
QString BaseLoadText(const TDayProfile& p, const TFormatSettings& fs = FormatSettings());
// The tool's JSON form (its keys in the order sensor, from, to, unit, days, base_load,
// profiles; null for a quarter hour without reading) and its table: a line per quarter hour,
// then the base load (without readings a line that says so).
QByteArray DayProfileJson(const TDayProfile& p);
QString DayProfileTable(const TDayProfile& p, const TFormatSettings& fs = FormatSettings());
