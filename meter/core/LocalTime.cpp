// Wall-clock times with their offset from UTC.
#include "LocalTime.h"

#include <cmath>

namespace {

constexpr double kUnixDay = 25569; // 1.1.1970 in days since 30.12.1899

} // namespace

TLocalTime LocalNow() {
    const QDateTime now = QDateTime::currentDateTime();
    const int offset = now.offsetFromUtc();
    return {(double(now.toMSecsSinceEpoch()) / 1000.0 + offset) / 86400.0 + kUnixDay, offset};
}

TLocalTime LocalTimeOf(TDateTime wall, std::optional<bool> summer, const QTimeZone& zone) {
    if (!zone.isValid() || !std::isfinite(wall)) return {wall, 0};
    // The wall time read as if it were UTC; the offsets a day either side are the candidates.
    const QDateTime asUtc = QDateTime::fromMSecsSinceEpoch(
        std::llround((wall - kUnixDay) * 86400000.0), QTimeZone::utc());
    const int candidates[2] = {zone.offsetFromUtc(asUtc.addSecs(-86400)),
                               zone.offsetFromUtc(asUtc.addSecs(86400))};
    std::optional<int> valid;
    for (const int o : candidates) {
        const QDateTime at = asUtc.addSecs(-o);
        if (zone.offsetFromUtc(at) != o) continue;
        if (!summer || zone.isDaylightTime(at) == *summer) return {wall, o};
        if (!valid) valid = o;
    }
    return {wall, valid ? *valid : zone.offsetFromUtc(asUtc)};
}
