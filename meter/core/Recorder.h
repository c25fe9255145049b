#pragma once
// The recorder: reads a smart meter on a serial device and writes each finished reading into
// its month file, beside the window and the tool. It keeps going when the device goes away
// (and opens it again), and remembers the last reading and the register in a small state file,
// so that the first reading after the recorder was stopped spans the gap.
#include "meter/core/LocalTime.h"
#include "meter/core/MeterValues.h"
#include "meter/core/ReadingBuilder.h"
#include "platform/SerialPort.h"
#include "store/Records.h"

#include <QString>
#include <functional>
#include <memory>

struct TRecorderConfig {
    QString Device;
    TMeterProtocol Protocol = mpSml;
    int Sensor = 1;
    int GasSensor = 0; // DSMR: the gas meter's sensor, 0 without
    int Interval = 5;  // minutes
    int Baud = 0;      // 0: the protocol's own
    QString DataPath;
    QString StateFile; // empty: nothing remembered
};

struct TRecorderEvents {
    // A reading went into its month file.
    std::function<void(const TZData& reading)> Written;
    // A problem or a note, in German, one line.
    std::function<void(const QString& text)> Problem;
};

// The protocol's baud rate and framing when none is given: SML 9600 8N1, IEC 9600 7E1 (mode D;
// mode C starts at 300), DSMR 115200 8N1.
int DefaultBaud(TMeterProtocol protocol);
TSerialFraming FramingOf(TMeterProtocol protocol);

class TRecorder {
public:
    // clock: the local time now with its offset (a test passes its own).
    TRecorder(TRecorderConfig config, std::function<TLocalTime()> clock, TRecorderEvents events);
    ~TRecorder();

    // Opens the device when due, waits up to waitMs for bytes, writes the readings finished.
    void Step(int waitMs);
    bool Connected() const { return FPort.IsOpen(); }
    int Dropped() const;
    int Written() const { return FWritten; }
    // Readings finished but not yet in their month file (it was busy or not writable); they
    // are tried again every few seconds.
    int Pending() const { return int(FPending.size()); }
    // Tries the pending readings once more (before the recorder ends).
    void Flush();

    // Seconds between attempts to open a device that is gone.
    static constexpr int kRetrySeconds = 5;

private:
    void Open();
    void Lost(const QString& why);
    void Take(const TMeterValues& v);
    void Finished(const TZData& r, const TReadingBuilder& b, std::optional<TDateTime> after);
    void StepModeC();
    static std::optional<TDateTime> Before(const TReadingBuilder& b);
    void LoadState(TReadingBuilder& b, int sensor);
    // Now in UTC: the waits do not jump with the clocks.
    TDateTime Tick() const { return FClock().Utc(); }

    TRecorderConfig FCfg;
    std::function<TLocalTime()> FClock;
    TRecorderEvents FEvents;
    TSerialPort FPort;
    std::unique_ptr<TMeterDecoder> FDecoder;
    TReadingBuilder FPower, FGas;
    TDateTime FNextOpen = 0;
    bool FGoneReported = false;
    int FWritten = 0;
    struct TPending {
        TZData Reading;
        double Register;                // the register when the reading closed
        int Offset;                     // the clock's offset at its time
        std::optional<TDateTime> After; // the reading before it, which it follows in the file
    };
    std::vector<TPending> FPending;
    TDateTime FRetryDue = 0;
    QString FLastWriteError;
    int FDroppedReported = 0;
    TDateTime FDroppedReportDue = 0;
    bool FClockBackReported = false;

    // IEC: listening for mode D pushes, or mode C's exchange.
    enum TIecState { isListen, isIdent, isData, isPause };
    TIecState FIec = isListen;
    bool FPushSeen = false;
    TDateTime FIecDeadline = 0;
};
