// The decoder of each protocol.
#include "MeterValues.h"

#include "meter/core/SmlFrames.h"
#include "meter/core/TextFrames.h"

std::unique_ptr<TMeterDecoder> MakeMeterDecoder(TMeterProtocol protocol) {
    switch (protocol) {
    case mpSml:
        return std::make_unique<TSmlDecoder>();
    case mpIec:
        return std::make_unique<TIecDecoder>();
    case mpDsmr:
        return std::make_unique<TDsmrDecoder>();
    }
    return nullptr;
}
