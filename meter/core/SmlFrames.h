#pragma once
// SML 1.04 transport: frames between the escape sequences 1B1B1B1B 01010101 and
// 1B1B1B1B 1A, with the padding count and the CRC-16/X-25 of the frame at the end.
#include "meter/core/MeterValues.h"

#include <QByteArray>

class TSmlDecoder : public TMeterDecoder {
public:
    void Feed(QByteArrayView bytes, std::vector<TMeterValues>& out) override;
    void Reset() override { FBuf.clear(); }

private:
    QByteArray FBuf;
};

// The values of an SML file (the frame's messages, unescaped, without padding), read by
// libsml: OBIS 1-0:1.8.0, 1-0:2.8.0 and 1-0:16.7.0 with their units and scalers.
bool ReadSmlFile(const QByteArray& file, TMeterValues& values);
