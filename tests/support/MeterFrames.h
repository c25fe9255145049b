#pragma once
// Frames as smart meters send them, made in a test: SML files in their transport frame, IEC
// 62056-21 datagrams and DSMR P1 telegrams, each with its checksum.
#include "platform/DateTime.h"

#include <QByteArray>
#include <optional>

namespace testmeter {

struct TMeterReading {
    double ImportKwh = 0;
    double ExportKwh = 0;
    std::optional<double> PowerKw;
};

// An SML frame with an open response, a list response holding 1-0:1.8.0, 1-0:2.8.0 and (when
// given) 1-0:16.7.0 in Wh and W with a scaler of -1, and a close response.
QByteArray SmlFrame(const TMeterReading& r);
// The same frame with one byte of its messages changed: its CRC no longer fits.
QByteArray BrokenSml(const TMeterReading& r);

// Mode D: "/ESY5Q3DA1004 V3.04" CR LF CR LF, the values, "!" CR LF.
QByteArray IecModeD(const TMeterReading& r);
// Mode C: the identification the meter answers "/?!" with (baud character '5': 9600) and the
// data block (STX .. ETX and the block check character) it then sends.
QByteArray IecIdentification();
QByteArray IecModeCData(const TMeterReading& r);

// DSMR P1 of version 4 (gas hourly) or 5 (gas every five minutes): the time, both tariffs
// (tariff 1 gets 40 % of the energy), the power and the gas meter's reading with its time.
QByteArray DsmrTelegram(int version, TDateTime time, const TMeterReading& r,
                        std::optional<double> gasM3 = std::nullopt, TDateTime gasTime = 0);
// A DSMR 5 telegram without gas whose time is marked summer (S) or winter (W) time.
QByteArray DsmrSeasonTelegram(TDateTime time, bool summer, const TMeterReading& r);
// A telegram with a wrong CRC.
QByteArray BrokenDsmr(TDateTime time, const TMeterReading& r);

} // namespace testmeter
