// The check run's formatter: date and time texts formatted once each and looked up.
#include "check/core/CheckFormat.h"

#include "check/core/CheckText.h"
#include "check/core/MonthCheck.h"
#include "platform/DateFormat.h"

#include <cstring>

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
    // The date's text depends on the day alone, the time's on the millisecond of the day.
    int64_t day, clock;
    SplitDateTime(t, day, clock);
    if (!FLastDate || day != FLastDay) {
        if (FDates.size() > kMaxCached) FDates.clear();
        auto di = FDates.find(day);
        if (di == FDates.end())
            di = FDates.emplace(day, FormatDateTime(FDatePattern, t, FFs)).first;
        FLastDay = day;
        FLastDate = &di->second;
    }
    date = FLastDate;
    if (clock % 60000 == 0) {
        if (FMinutes.empty()) FMinutes.resize(24 * 60);
        QString& text = FMinutes[size_t(clock / 60000)];
        if (text.isNull()) text = FormatDateTime(FTimePattern, t, FFs);
        time = &text;
        return true;
    }
    if (FTimes.size() > kMaxCached) FTimes.clear();
    auto ti = FTimes.find(clock);
    if (ti == FTimes.end()) ti = FTimes.emplace(clock, FormatDateTime(FTimePattern, t, FFs)).first;
    time = &ti->second;
    return true;
}

void TCheckFormatter::AppendTime(QString& out, TDateTime t) {
    const QString *date = nullptr, *time = nullptr;
    if (!IsCalendarTime(t) || !Parts(t, date, time)) {
        out += Time(t);
        return;
    }
    out += *date;
    out += QLatin1Char(' ');
    out += *time;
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

const QString& TCheckFormatter::Number(double v) {
    uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    if (FNumbers.empty()) FNumbers.resize(256);
    TNumber& slot = FNumbers[size_t((bits * 0x9E3779B97F4A7C15ull) >> 56)];
    if (slot.Text.isNull() || slot.Bits != bits) {
        slot.Bits = bits;
        slot.Text = NumberText(v, FFs);
    }
    return slot.Text;
}
