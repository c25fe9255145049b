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
    void Resume(TDateTime last, double reg);
    // One sample at local time t: the register (kWh or m³) and the power now (kW), if sent.
    std::optional<TZData> Sample(TDateTime t, double reg, std::optional<double> power,
                                 TReadingNotes* notes = nullptr);

    bool Started() const { return FStarted; }
    TDateTime LastStamp() const; // the end of the last reading (or the baseline's start)
    double Register() const { return FLastR; }
    int Interval() const { return FIvSecs / 60; }

private:
    int64_t Floor(int64_t secs) const;

    int FSensor;
    int FIvSecs;
    bool FGas;
    bool FStarted = false;
    int64_t FStamp = 0; // seconds of the last reading's end
    double FLastR = 0;  // the register at the last sample
    double FBaseR = 0;  // the register when the running reading began
    double FRise = 0;   // the rise within the running reading
    double FPeak = 0;
    bool FHasPeak = false;
    bool FFallen = false;   // reported; reset by the next rising sample
    int64_t FWaitFrom = -1; // before the start: the interval the first sample fell in
};

// Local time in whole seconds since 30.12.1899 and back, as the month files keep times.
int64_t SecondsOf(TDateTime t);
TDateTime TimeOfSeconds(int64_t secs);
