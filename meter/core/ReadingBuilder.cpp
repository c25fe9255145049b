// Readings of whole intervals from the samples of a meter's register.
#include "ReadingBuilder.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int64_t kDay = 86400;
// The longest interval a reading can hold (a 16-bit count of minutes).
constexpr int64_t kMaxSpan = 65535 * 60;

} // namespace

int64_t SecondsOf(TDateTime t) {
    return std::llround(t * kDay);
}

TDateTime TimeOfSeconds(int64_t secs) {
    const int64_t day = secs >= 0 ? secs / kDay : -((-secs + kDay - 1) / kDay);
    const int64_t s = secs - day * kDay;
    return double(day) + EncodeTime(int(s / 3600), int(s / 60 % 60), int(s % 60));
}

TReadingBuilder::TReadingBuilder(int sensor, int ivMinutes, bool gas)
    : FSensor(sensor), FIvSecs(std::clamp(ivMinutes, 1, 60) * 60), FGas(gas) {}

int64_t TReadingBuilder::Floor(int64_t secs) const {
    // Intervals restart at midnight, so that the clock's 00:00 is always a reading's end.
    const int64_t day = secs / kDay * kDay;
    return day + (secs - day) / FIvSecs * FIvSecs;
}

TDateTime TReadingBuilder::LastStamp() const {
    return TimeOfSeconds(FStampWall);
}

void TReadingBuilder::Resume(TLocalTime last, double reg) {
    FStarted = true;
    FStampWall = SecondsOf(last.Wall);
    FStamp = FPrev = FStampWall - last.Offset;
    FPrevOffset = last.Offset;
    FLastR = FBaseR = reg;
    FRise = 0;
    FHasPeak = false;
}

std::optional<TZData> TReadingBuilder::Sample(TLocalTime t, double reg, std::optional<double> power,
                                              TReadingNotes* notes) {
    TReadingNotes none;
    TReadingNotes& n = notes ? *notes : none;
    n = {};
    const int64_t wall = SecondsOf(t.Wall);
    const int64_t secs = wall - t.Offset;
    if (!FStarted) {
        // The first reading begins at the first interval's end met: an earlier one would
        // cover part of its interval only.
        const int64_t endWall = Floor(wall), end = endWall - t.Offset;
        if (wall != endWall && (!FWaiting || end <= FWaitFrom)) {
            if (!FWaiting) FWaitFrom = end, FWaiting = true;
            return std::nullopt;
        }
        Resume(TLocalTime(TimeOfSeconds(endWall), t.Offset), reg);
        FPrev = secs;
        if (power && !FGas) FPeak = *power, FHasPeak = true;
        return std::nullopt;
    }
    if (secs < FStamp) {
        n.ClockBack = true;
        return std::nullopt;
    }
    const double rise = reg - FLastR;
    if (rise < 0) {
        n.RegisterFell = !FFallen;
        FFallen = true;
    } else {
        FRise += rise;
        FFallen = false;
    }
    FLastR = reg;
    const int64_t endWall = Floor(wall), end = endWall - t.Offset;
    // An end before the clocks changed that the other clock's grid never had (an interval
    // that does not divide the hour): it was never reached.
    if (t.Offset != FPrevOffset) FChangedAfter = FPrev;
    const bool passed = end <= FChangedAfter;
    FPrev = secs;
    FPrevOffset = t.Offset;
    if (end <= FStamp || passed) {
        if (power && !FGas) FPeak = FHasPeak ? std::max(FPeak, *power) : *power, FHasPeak = true;
        return std::nullopt;
    }
    const int64_t span = end - FStamp;
    std::optional<TZData> r;
    if (span > kMaxSpan) {
        n.GapTooLong = true;
    } else {
        TZData z;
        z.Zeit = TimeOfSeconds(endWall);
        z.Nr = uint16_t(FSensor);
        z.Iv = uint16_t(span / 60);
        z.E = float(FRise);
        if (FGas)
            z.P = float(FBaseR);
        else if (FHasPeak)
            z.P = float(std::max(FPeak, 0.0));
        else
            z.P = float(FRise * 3600 / double(span));
        r = z;
    }
    FStamp = end;
    FStampWall = endWall;
    FBaseR = reg;
    FRise = 0;
    FHasPeak = power.has_value() && !FGas;
    if (FHasPeak) FPeak = *power;
    return r;
}
