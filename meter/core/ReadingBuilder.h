#pragma once
// Turns a meter's running total into the program's readings: one per interval of iv minutes,
// aligned to the clock and stamped with the interval's end, as the device's exports are.
//
// A reading closes with the first sample at or after its end; its E is the register's rise
// from the sample that closed the one before (so the readings' E add up to the register's
// rise), P the highest power sampled within it, the mean power where the meter sends none,
// or for gas the meter reading at its start. A reading after samples stopped coming spans
// the whole gap. A falling register starts a new baseline; a sample earlier than the last
// reading is passed over.
//
// Intervals are measured in real time, so a reading across a clock change holds the minutes
// that went by: in spring the reading after 01:45 is stamped 03:00 with Iv 15; in autumn the
// readings of the repeated hour are stamped 02:00 .. 02:45 a second time, after 02:45.
#include "meter/core/LocalTime.h"
#include "store/Records.h"

#include <cstdint>
#include <optional>

struct TReadingNotes {
    bool RegisterFell = false; // this sample: the register fell, a new baseline
    bool ClockBack = false;    // this sample: earlier than the last reading, passed over
    bool GapTooLong = false;   // this sample: a gap too long for one reading, a new start
};

class TReadingBuilder {
public:
    // gas: P is the meter reading at the reading's start instead of a power.
    TReadingBuilder(int sensor, int ivMinutes, bool gas);

    // Carries on from a reading written earlier: the next reading spans from last on.
    void Resume(TLocalTime last, double reg);
    // One sample at local time t: the register (kWh or m³) and the power now (kW), if sent.
    std::optional<TZData> Sample(TLocalTime t, double reg, std::optional<double> power,
                                 TReadingNotes* notes = nullptr);

    bool Started() const { return FStarted; }
    TDateTime LastStamp() const; // the end of the last reading (or the baseline's start)
    int LastOffset() const { return int(FStampWall - FStamp); } // the clock's offset then
    double Register() const { return FLastR; }
    int Interval() const { return FIvSecs / 60; }

private:
    int64_t Floor(int64_t secs) const;

    int FSensor;
    int FIvSecs;
    bool FGas;
    bool FStarted = false;
    int64_t FStamp = 0;        // seconds of the last reading's end, in UTC
    int64_t FStampWall = 0;    // the same on the wall clock
    int64_t FPrev = 0;         // the sample before, in UTC
    int FPrevOffset = 0;       // and its clock's offset
    int64_t FChangedAfter = 0; // the last sample before the clocks last changed, in UTC
    double FLastR = 0;         // the register at the last sample
    double FBaseR = 0;         // the register when the running reading began
    double FRise = 0;          // the rise within the running reading
    double FPeak = 0;
    bool FHasPeak = false;
    bool FFallen = false;  // reported; reset by the next rising sample
    bool FWaiting = false; // before the start: FWaitFrom holds the first sample's interval
    int64_t FWaitFrom = 0; // in UTC
};

// Local time in whole seconds since 30.12.1899 and back, as the month files keep times.
int64_t SecondsOf(TDateTime t);
TDateTime TimeOfSeconds(int64_t secs);
