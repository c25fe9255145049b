// The check run's formatter: date and time texts formatted once each and looked up.
#include "check/core/CheckFormat.h"

#include "check/core/MonthCheck.h"
#include "platform/DateFormat.h"

namespace {

// Enough for every date of a long run and every time of day at a minute's step; beyond that
// the caches start again rather than grow.
constexpr size_t kMaxCached = 1 << 17;

} // namespace

TCheckFormatter::TCheckFormatter(const TFormatSettings& fs)
    : FFs(fs), FDatePattern(fs.ShortDateFormat), FTimePattern(fs.LongTimeFormat),
      FPattern(fs.ShortDateFormat + QLatin1Char(' ') + fs.LongTimeFormat) {
    // Apart only when the date pattern names no time and the time pattern no date: checked on
    // times that differ in the one and agree in the other.
    const TDateTime a = EncodeDate(2024, 3, 31) + EncodeTime(2, 30, 15, 250);
    const TDateTime b = EncodeDate(2023, 11, 5) + EncodeTime(14, 5, 59, 999);
    const TDateTime sameDayAsA = EncodeDate(2024, 3, 31) + EncodeTime(14, 5, 59, 999);
    const TDateTime sameTimeAsA = EncodeDate(2023, 11, 5) + EncodeTime(2, 30, 15, 250);
    const auto apart = [&](TDateTime t) {
        return FormatDateTime(FDatePattern, t, FFs) + QLatin1Char(' ') +
               FormatDateTime(FTimePattern, t, FFs);
    };
    FSplit =
        apart(a) == FormatDateTime(FPattern, a, FFs) &&
        apart(b) == FormatDateTime(FPattern, b, FFs) &&
        FormatDateTime(FDatePattern, a, FFs) == FormatDateTime(FDatePattern, sameDayAsA, FFs) &&
        FormatDateTime(FTimePattern, a, FFs) == FormatDateTime(FTimePattern, sameTimeAsA, FFs);
}

bool TCheckFormatter::Parts(TDateTime t, const QString*& date, const QString*& time) {
    if (!FSplit) return false;
    int y, mo, d, h, mi, s, ms;
    DecodeDateTime(t, y, mo, d, h, mi, s, ms);
    const int64_t day = (int64_t(y) * 16 + mo) * 32 + d;
    const int64_t clock = ((int64_t(h) * 60 + mi) * 60 + s) * 1000 + ms;
    if (FDates.size() > kMaxCached) FDates.clear();
    if (FTimes.size() > kMaxCached) FTimes.clear();
    auto di = FDates.find(day);
    if (di == FDates.end()) di = FDates.emplace(day, FormatDateTime(FDatePattern, t, FFs)).first;
    auto ti = FTimes.find(clock);
    if (ti == FTimes.end()) ti = FTimes.emplace(clock, FormatDateTime(FTimePattern, t, FFs)).first;
    date = &di->second;
    time = &ti->second;
    return true;
}

QString TCheckFormatter::Time(TDateTime t) {
    if (!IsCalendarTime(t)) return QStringLiteral("ungültig");
    const QString *date = nullptr, *time = nullptr;
    if (!Parts(t, date, time)) return FormatDateTime(FPattern, t, FFs);
    QString out;
    out.reserve(date->size() + 1 + time->size());
    out += *date;
    out += QLatin1Char(' ');
    out += *time;
    return out;
}

qsizetype TCheckFormatter::TimeWidth(TDateTime t) {
    if (!IsCalendarTime(t)) return Time(t).size();
    const QString *date = nullptr, *time = nullptr;
    if (!Parts(t, date, time)) return Time(t).size();
    return date->size() + 1 + time->size();
}
