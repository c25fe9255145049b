#pragma once
// A serial device (an infrared read head, a P1 cable) in raw mode: no echo, no line editing,
// no translation of CR and LF, no modem control.
#include "platform/Result.h"

#include <QByteArray>
#include <QString>

enum TSerialFraming {
    sf8N1, // eight data bits, no parity, one stop bit (SML, DSMR 4 and 5)
    sf7E1, // seven data bits, even parity (IEC 62056-21)
};

class TSerialPort {
public:
    TSerialPort() = default;
    TSerialPort(const TSerialPort&) = delete;
    TSerialPort& operator=(const TSerialPort&) = delete;
    ~TSerialPort() { Close(); }

    // A baud rate the system does not know is refused.
    TStatus Open(const QString& device, int baud, TSerialFraming framing);
    void Close();
    bool IsOpen() const { return FFd >= 0; }
    TStatus SetBaud(int baud);
    // Waits up to waitMs for bytes and appends those that came. An error when the device is
    // gone (unplugged, its other end closed); the port is then closed.
    TStatus Read(QByteArray& out, int waitMs);
    // Writes all bytes and waits until they are sent.
    TStatus Write(const QByteArray& bytes);

private:
    TStatus Gone(int error);
    int FFd = -1;
    QString FDevice;
};

// Ends a long-running command in good order: SIGTERM and SIGINT set a flag instead of ending
// the process.
void CatchStopSignals();
bool StopRequested();
