#pragma once
// The text form of OBIS values that IEC 62056-21 datagrams and DSMR P1 telegrams share:
// lines such as 1-0:1.8.0*255(001234.5678*kWh) or 0-1:24.2.1(240301120000W)(01234.567*m3).
#include "meter/core/MeterValues.h"

#include <QByteArrayView>

// Reads the data lines of one datagram or telegram into values (energy in kWh, power in kW,
// gas in m³). Unknown lines are passed over. False when a known line does not parse.
bool ReadObisLines(QByteArrayView text, TMeterValues& values);

// A DSMR time "YYMMDDhhmmssX" (X: S summer, W winter time) as local time.
std::optional<TDateTime> ReadDsmrTime(QByteArrayView text);
