#pragma once
// Readings from a recorded DSMR P1 stream (what "cat /dev/ttyUSB0 > p1.log" keeps), on the
// telegrams' own times.
#include "store/Records.h"

#include "platform/Result.h"

#include <QByteArray>
#include <QString>

struct TDsmrReadings {
    TZArray Electricity; // of the sensor, in time order
    TZArray Gas;         // of the gas sensor, when one was given
    int Telegrams = 0;   // telegrams taken
    int Dropped = 0;     // telegrams with a wrong CRC or that did not parse
    int Falls = 0;       // times a register fell
    int NoTime = 0;      // telegrams without a time of their own
};

// gasSensor 0: the gas meter's values are not taken.
TDsmrReadings ReadDsmrStream(QByteArrayView stream, int sensor, int gasSensor, int ivMinutes);
TResult<TDsmrReadings> ReadDsmrFile(const QString& fileName, int sensor, int gasSensor,
                                    int ivMinutes);
