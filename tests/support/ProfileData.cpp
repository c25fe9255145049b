// Quarter-hour month files of known power per quarter hour, stamped in Berlin's local time.
#include "ProfileData.h"

#include "MonthData.h"
#include "YearData.h"

#include <QDateTime>
#include <QTimeZone>
#include <cmath>
#include <limits>

namespace testdata {

namespace {

// Steps through each month in real time, places every quarter hour by Berlin's wall clock and
// notes its power beside the file. Write fills the lists and cells that Cell, Mean and Month read,
// so it has to run first. In autumn the repeated hour puts two readings into a cell, and in spring
// the skipped hour leaves its cells empty.
TDateTime WallTime(const QDateTime& local) {
    const QDate d = local.date();
    const QTime t = local.time();
    return EncodeDate(d.year(), d.month(), d.day()) + (t.hour() * 60 + t.minute()) * OneMinute;
}

} // namespace

bool TProfileData::Power(TDateTime day, int q, double& kw) {
    if (day == EncodeDate(2024, 3, 20)) return false;
    // Quarter hours 24 to 35 are 06:00 to 09:00.
    if (day == EncodeDate(2024, 3, 13) && q >= 24 && q < 36) return false;
    kw = q >= 12 && q < 16 ? 0.25 : 0.5;
    const int weekday = DayOfWeek(day); // 1 Sunday .. 7 Saturday
    if (weekday >= 2 && weekday <= 6 && q == 28) kw += 2.0;
    if (weekday == 1 && q >= 48 && q < 52) kw += 1.5;
    return true;
}

void TProfileData::Write(const QString& folder, int year, int first, int last) {
    const QTimeZone berlin("Europe/Berlin");
    for (int m = first; m <= last; ++m) {
        const QDate from(year, m, 1);
        QDateTime t(from, QTime(0, 0), berlin);
        const QDateTime end(from.addMonths(1), QTime(0, 0), berlin);
        TZArray& list = FMonths[{year, m}];
        list.clear();
        // Every quarter hour's end of real time, from 00:00 of the 1st (the end of the day
        // before's last quarter hour) to the last one before the next month.
        for (; t < end; t = t.addSecs(900)) {
            // The start of the quarter hour decides its day and cell, the end is its stamp: the
            // reading stamped 00:00 on 1 March 2024 belongs to 29 February, q 95.
            const QDateTime begin = t.addSecs(-900).toTimeZone(berlin);
            const TDateTime wall = WallTime(begin);
            const TDateTime day = std::floor(wall);
            // Rounded, not cut off: 07:00 as a fraction of a day times 96 may come out just below
            // 28.
            const int q = int(std::lround((wall - day) * 96));
            double kw = 0;
            if (!Power(day, q, kw)) continue;
            // Power becomes the energy of a quarter hour: 0.5 kW gives 0.125 kWh.
            list.push_back(Reading(WallTime(t.toTimeZone(berlin)), Sensor, float(kw / 4), 0, 15));
            TCell& c = FCells[{int(day), q}];
            c.Sum += kw;
            ++c.Count;
        }
        AgeFile(WriteMonthFile(folder, Sensor, year, m, Rows(list)));
    }
}

TProfileData::TCell TProfileData::Cell(TDateTime day, int q) const {
    const auto it = FCells.find({int(day), q});
    return it == FCells.end() ? TCell() : it->second;
}

double TProfileData::Mean(TDateTime from, TDateTime to, int q,
                          const std::function<bool(TDateTime)>& take) const {
    double sum = 0;
    int count = 0;
    for (TDateTime d = from; d < to; d += 1) {
        if (!take(d)) continue;
        const TCell c = Cell(d, q);
        // Sums and counts are gathered separately, so the mean is over readings, not days: a
        // doubled cell weighs twice and an empty one nothing.
        sum += c.Sum;
        count += c.Count;
    }
    return count ? sum / count : std::numeric_limits<double>::quiet_NaN();
}

const TZArray& TProfileData::Month(int year, int month) const {
    // An unknown month needs an object that outlives the call, as a reference is returned.
    static const TZArray none;
    const auto it = FMonths.find({year, month});
    return it == FMonths.end() ? none : it->second;
}

} // namespace testdata
