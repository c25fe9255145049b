#pragma once
// What one frame of a smart meter says, whatever its protocol, in the program's units.
#include "platform/DateTime.h"

#include <QByteArrayView>
#include <memory>
#include <optional>
#include <vector>

struct TMeterValues {
    std::optional<double> Import;     // energy drawn, kWh (DSMR: both tariffs together)
    std::optional<double> Export;     // energy fed in, kWh
    std::optional<double> Power;      // power now, kW
    std::optional<TDateTime> Time;    // the frame's own time (DSMR), local
    std::optional<bool> Summer;       // whether Time is summer time, where the frame says
    std::optional<double> Gas;        // the gas meter's reading, m³
    std::optional<TDateTime> GasTime; // when the gas meter took it
};

enum TMeterProtocol { mpSml, mpIec, mpDsmr };

// Cuts a byte stream into frames, checks them and reads their values. A frame that fails its
// check, does not parse or holds no energy register is dropped and counted.
class TMeterDecoder {
public:
    virtual ~TMeterDecoder() = default;
    // Frames completed by these bytes go to out, in order.
    virtual void Feed(QByteArrayView bytes, std::vector<TMeterValues>& out) = 0;
    // Forgets a frame begun (the device was closed); it is not counted.
    virtual void Reset() = 0;
    int Dropped() const { return FDropped; }

protected:
    int FDropped = 0;
};

std::unique_ptr<TMeterDecoder> MakeMeterDecoder(TMeterProtocol protocol);
