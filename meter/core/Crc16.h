#pragma once
// The two CRC16 forms smart meters protect their frames with.
#include <QByteArrayView>
#include <cstdint>

// CRC-16/X-25 (reflected 0x1021, start and final xor 0xFFFF): the SML transport's checksum.
uint16_t Crc16X25(QByteArrayView bytes);
// CRC-16/ARC (reflected 0x8005, start 0): the DSMR P1 telegram's checksum.
uint16_t Crc16Arc(QByteArrayView bytes);
