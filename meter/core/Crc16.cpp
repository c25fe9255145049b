// CRC16 in the X-25 and ARC forms, bit by bit: frames are short and come seconds apart.
#include "Crc16.h"

namespace {

uint16_t Reflected(QByteArrayView bytes, uint16_t poly, uint16_t crc) {
    for (const char c : bytes) {
        crc ^= static_cast<uint8_t>(c);
        for (int i = 0; i < 8; ++i)
            crc = (crc & 1) ? uint16_t((crc >> 1) ^ poly) : uint16_t(crc >> 1);
    }
    return crc;
}

} // namespace

uint16_t Crc16X25(QByteArrayView bytes) {
    return uint16_t(Reflected(bytes, 0x8408, 0xFFFF) ^ 0xFFFF);
}

uint16_t Crc16Arc(QByteArrayView bytes) {
    return Reflected(bytes, 0xA001, 0);
}
