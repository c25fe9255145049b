// The serial port on the Windows communications API, and Ctrl+C for long-running commands.
#include "SerialPort.h"

#include "platform/SystemError.h"

#include <QDir>

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <io.h>
#include <windows.h>

namespace {

// Implements the port as a C runtime descriptor, FFd, wrapped around a Windows handle that the
// calls here get back through Handle. Open configures the line and hands the handle over, SetBaud,
// Read and Write use it, and a failing system call on the open port goes through Gone, which
// closes it. A failure is thus final until the next Open. Separately, the console handler sets
// gStop, which StopRequested reports.
constexpr int kRates[] = {300, 600, 1200, 2400, 4800, 9600, 19200, 38400, 57600, 115200, 230400};

bool KnownBaud(int baud) {
    for (const int b : kRates)
        if (b == baud) return true;
    return false;
}

// Atomic because Windows runs the console handler on a thread of its own. Nothing here resets it,
// so a stop request stays in force.
std::atomic<bool> gStop{false};

BOOL WINAPI OnStop(DWORD event) {
    if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT && event != CTRL_CLOSE_EVENT)
        return FALSE;
    gStop = true;
    // On Ctrl+C or Ctrl+Break, TRUE keeps the default handler, which would end the process, from
    // running.
    return TRUE;
}

QString BaudRefused(int baud) {
    return QStringLiteral("Die Baudrate %1 wird nicht unterstützt.").arg(baud);
}

// "COM10" and above open only in the device namespace; "\\.\COM3" is taken as given.
std::wstring DeviceName(const QString& device) {
    QString d = QDir::toNativeSeparators(device);
    // "COM10" becomes "\\.\COM10". Separators are converted first, so "//./COM3" is also
    // recognised as complete.
    if (!d.startsWith(QLatin1String("\\\\"))) d = QStringLiteral("\\\\.\\") + d;
    return d.toStdWString();
}

HANDLE Handle(int fd) {
    // A closed port yields the invalid handle, so SetBaud and Write on it fail in the system call
    // and end in Gone.
    return fd < 0 ? INVALID_HANDLE_VALUE : HANDLE(_get_osfhandle(fd));
}

bool SetTimeouts(HANDLE h, int waitMs) {
    // Returns at once with what is there; without anything, waits up to waitMs for a byte.
    COMMTIMEOUTS t{};
    t.ReadIntervalTimeout = MAXDWORD;
    // MAXDWORD in both fields makes the constant the wait for the first byte. With zero here and
    // in the constant, ReadFile returns at once even when nothing has arrived.
    t.ReadTotalTimeoutMultiplier = waitMs > 0 ? MAXDWORD : 0;
    t.ReadTotalTimeoutConstant = DWORD(waitMs > 0 ? waitMs : 0);
    return SetCommTimeouts(h, &t);
}

} // namespace

TStatus TSerialPort::Open(const QString& device, int baud, TSerialFraming framing) {
    Close();
    // Stored before the first check because Gone names the device from it later.
    FDevice = device;
    if (!KnownBaud(baud)) return TError{BaudRefused(baud)};
    const std::wstring name = DeviceName(device);
    // Share mode 0 claims the port exclusively; a second opener is refused with access denied,
    // reported below as EBUSY.
    const HANDLE h = CreateFileW(name.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                 OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        const DWORD e = GetLastError();
        const int code = e == ERROR_FILE_NOT_FOUND || e == ERROR_PATH_NOT_FOUND ? ENOENT
                         : e == ERROR_ACCESS_DENIED                             ? EBUSY
                                                                                : EIO;
        return TError{QStringLiteral("Das Gerät %1 lässt sich nicht öffnen: %2")
                          .arg(device, GermanErrnoText(code))};
    }
    // Starts from the driver's current settings, so fields not set below keep their values.
    DCB dcb{};
    dcb.DCBlength = sizeof dcb;
    if (!GetCommState(h, &dcb)) {
        CloseHandle(h);
        return TError{QStringLiteral("%1 ist keine serielle Schnittstelle: %2")
                          .arg(device, GermanErrnoText(ENOTTY))};
    }
    dcb.BaudRate = DWORD(baud);
    dcb.fBinary = TRUE;
    dcb.fParity = framing == sf7E1;
    dcb.Parity = framing == sf7E1 ? EVENPARITY : NOPARITY;
    dcb.ByteSize = framing == sf7E1 ? 7 : 8;
    dcb.StopBits = ONESTOPBIT;
    dcb.fOutxCtsFlow = FALSE;
    dcb.fOutxDsrFlow = FALSE;
    dcb.fDsrSensitivity = FALSE;
    dcb.fOutX = FALSE;
    dcb.fInX = FALSE;
    dcb.fNull = FALSE;
    // If this were TRUE, a parity or framing error would block further transfers until
    // ClearCommError, which is not called here.
    dcb.fAbortOnError = FALSE;
    if (!SetCommState(h, &dcb) || !SetTimeouts(h, 0)) {
        CloseHandle(h);
        return TError{QStringLiteral("Das Gerät %1 lässt sich nicht einstellen: %2")
                          .arg(device, GermanErrnoText(EINVAL))};
    }
    // From here the descriptor owns the handle, and Close must not call CloseHandle as well. The
    // failure paths up to this point still have to.
    FFd = _open_osfhandle(intptr_t(h), _O_BINARY);
    if (FFd < 0) {
        CloseHandle(h);
        return TError{QStringLiteral("Das Gerät %1 lässt sich nicht öffnen: %2")
                          .arg(device, GermanErrnoText(EMFILE))};
    }
    return {};
}

void TSerialPort::Close() {
    if (FFd >= 0) _close(FFd); // closes the handle too
    FFd = -1;
}

TStatus TSerialPort::SetBaud(int baud) {
    if (!KnownBaud(baud)) return TError{BaudRefused(baud)};
    const HANDLE h = Handle(FFd);
    DCB dcb{};
    dcb.DCBlength = sizeof dcb;
    // Lets bytes already written leave at the old rate before the switch.
    FlushFileBuffers(h);
    if (!GetCommState(h, &dcb)) return Gone(EIO);
    dcb.BaudRate = DWORD(baud);
    if (!SetCommState(h, &dcb)) return Gone(EIO);
    return {};
}

TStatus TSerialPort::Gone(int error) {
    Close();
    return TError{QStringLiteral("Das Gerät %1 ist nicht mehr erreichbar: %2")
                      .arg(FDevice, GermanErrnoText(error))};
}

TStatus TSerialPort::Read(QByteArray& out, int waitMs) {
    if (FFd < 0) return Gone(EBADF);
    const HANDLE h = Handle(FFd);
    char buf[4096];
    // Only the first pass waits; later ones drain what is queued. With 5000 bytes waiting, the
    // passes take 4096 and 904, and the short second one ends the loop. A timeout gives n = 0 and
    // returns success with out unchanged.
    for (bool first = true;; first = false) {
        if (!SetTimeouts(h, first ? waitMs : 0)) return Gone(EIO);
        DWORD n = 0;
        if (!ReadFile(h, buf, sizeof buf, &n, nullptr)) return Gone(ENODEV);
        out.append(buf, qsizetype(n));
        if (n < sizeof buf) return {};
    }
}

TStatus TSerialPort::Write(const QByteArray& bytes) {
    const HANDLE h = Handle(FFd);
    qsizetype done = 0;
    while (done < bytes.size()) {
        DWORD w = 0;
        if (!WriteFile(h, bytes.constData() + done, DWORD(bytes.size() - done), &w, nullptr))
            return Gone(EIO);
        // WriteFile may accept only part, so the next pass continues behind it.
        done += qsizetype(w);
    }
    FlushFileBuffers(h); // returns once the bytes are sent
    return {};
}

void CatchStopSignals() {
    SetConsoleCtrlHandler(OnStop, TRUE);
}

bool StopRequested() {
    return gStop;
}
