#pragma once
// The text protocols: DSMR P1 telegrams and IEC 62056-21 datagrams.
#include "meter/core/MeterValues.h"

#include <QByteArray>

// DSMR 4 and 5: "/" .. "!" followed by the CRC16/ARC of those bytes in four hex digits.
class TDsmrDecoder : public TMeterDecoder {
public:
    void Feed(QByteArrayView bytes, std::vector<TMeterValues>& out) override;
    void Reset() override { FBuf.clear(); }

private:
    QByteArray FBuf;
};

// IEC 62056-21. Mode D: the meter pushes "/XXX5ident" CR LF CR LF data "!" CR LF. Mode C: the
// program asks with "/?!" CR LF, the meter names itself ("/XXXZident" CR LF, Z its baud rate),
// the program acknowledges, and the meter sends STX data "!" CR LF ETX and the block check
// character (XOR of the bytes after STX up to ETX).
class TIecDecoder : public TMeterDecoder {
public:
    void Feed(QByteArrayView bytes, std::vector<TMeterValues>& out) override;
    void Reset() override {
        FBuf.clear();
        FIdent.clear();
    }
    // Mode C: the identification line the meter answered with, once; empty when none came.
    QByteArray TakeIdentification() { return std::exchange(FIdent, QByteArray()); }
    // With request on, a "/" line ends at its CR LF (mode C's identification).
    void SetRequestMode(bool request) { FRequest = request; }

private:
    void Take(QByteArrayView data, std::vector<TMeterValues>& out);
    QByteArray FBuf, FIdent;
    bool FRequest = false;
};

// Mode C's messages and the baud rate an identification names (0 when it names none).
QByteArray IecRequest();                  // "/?!" CR LF
QByteArray IecAcknowledge(char baudChar); // ACK "0" Z "0" CR LF: data readout at Z
int IecBaudOf(const QByteArray& identification);
