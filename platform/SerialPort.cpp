// The serial port on POSIX termios, and the stop signals of long-running commands.
#include "SerialPort.h"

// The Windows form is in SerialPortWin.cpp.
#ifndef _WIN32

#include "platform/SystemError.h"

#include <QFile>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

namespace {

// Drives a serial line through a non-blocking descriptor in raw mode, where poll does the waiting
// for both directions. Open stores the descriptor only once the line is fully set up; SetBaud,
// Read and Write then use it. A device error in these three goes through Gone, which closes the
// port and words the message, so the port must be opened again afterwards. Apart from that, a
// signal handler sets a flag that long-running callers can poll.
bool SpeedOf(int baud, speed_t& s) {
    static const std::pair<int, speed_t> rates[] = {
        {300, B300},     {600, B600},       {1200, B1200},    {2400, B2400},
        {4800, B4800},   {9600, B9600},     {19200, B19200},  {38400, B38400},
        {57600, B57600}, {115200, B115200}, {230400, B230400}};
    for (const auto& [b, speed] : rates)
        if (b == baud) {
            s = speed;
            return true;
        }
    return false;
}

// Atomic because the handler can interrupt the code at any point; nothing here sets it back to
// false.
std::atomic<bool> gStop{false};

void OnStop(int) {
    gStop = true;
}

QString BaudRefused(int baud) {
    return QStringLiteral("Die Baudrate %1 wird nicht unterstützt.").arg(baud);
}

} // namespace

TStatus TSerialPort::Open(const QString& device, int baud, TSerialFraming framing) {
    Close();
    FDevice = device;
    speed_t speed;
    if (!SpeedOf(baud, speed)) return TError{BaudRefused(baud)};
    // O_NOCTTY keeps the device from becoming the controlling terminal, whose hang-up would signal
    // the program; O_NONBLOCK keeps the open from waiting for a carrier.
    const int fd =
        ::open(QFile::encodeName(device).constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return TError{QStringLiteral("Das Gerät %1 lässt sich nicht öffnen: %2")
                          .arg(device, GermanErrnoText(errno))};
    termios t{};
    if (::tcgetattr(fd, &t) != 0) {
        // Saved first, since close may overwrite errno.
        const int e = errno;
        ::close(fd);
        return TError{QStringLiteral("%1 ist keine serielle Schnittstelle: %2")
                          .arg(device, GermanErrnoText(e))};
    }
    ::cfmakeraw(&t);
    // CLOCAL ignores the modem status lines, so a cable without carrier detect works; CREAD turns
    // the receiver on.
    t.c_cflag |= CLOCAL | CREAD;
    // The size is a field of several bits, so it must be cleared before a new one is set. Clearing
    // CSTOPB leaves one stop bit, and PARENB without PARODD means even parity.
    t.c_cflag &= ~(CSTOPB | CRTSCTS | CSIZE | PARENB | PARODD);
    t.c_cflag |= framing == sf7E1 ? (CS7 | PARENB) : CS8;
    t.c_cc[VMIN] = 0;
    t.c_cc[VTIME] = 0;
    ::cfsetispeed(&t, speed);
    ::cfsetospeed(&t, speed);
    if (::tcsetattr(fd, TCSANOW, &t) != 0) {
        const int e = errno;
        ::close(fd);
        return TError{QStringLiteral("Das Gerät %1 lässt sich nicht einstellen: %2")
                          .arg(device, GermanErrnoText(e))};
    }
    FFd = fd;
    return {};
}

void TSerialPort::Close() {
    if (FFd >= 0) ::close(FFd);
    FFd = -1;
}

TStatus TSerialPort::SetBaud(int baud) {
    speed_t speed;
    if (!SpeedOf(baud, speed)) return TError{BaudRefused(baud)};
    termios t{};
    if (::tcgetattr(FFd, &t) != 0) return Gone(errno);
    ::cfsetispeed(&t, speed);
    ::cfsetospeed(&t, speed);
    // TCSADRAIN lets bytes already written leave at the old speed before the new one applies.
    if (::tcsetattr(FFd, TCSADRAIN, &t) != 0) return Gone(errno);
    return {};
}

TStatus TSerialPort::Gone(int error) {
    // The error number came in by value, so closing cannot change it; FDevice survives Close and
    // still names the device.
    Close();
    return TError{QStringLiteral("Das Gerät %1 ist nicht mehr erreichbar: %2")
                      .arg(FDevice, GermanErrnoText(error))};
}

TStatus TSerialPort::Read(QByteArray& out, int waitMs) {
    // poll skips negative descriptors, so a closed port would otherwise look like a silent line.
    if (FFd < 0) return Gone(EBADF);
    pollfd p{FFd, POLLIN, 0};
    const int n = ::poll(&p, 1, waitMs);
    // A signal ends the wait as a success without data, which lets the caller look at
    // StopRequested.
    if (n < 0) return errno == EINTR ? TStatus{} : Gone(errno);
    // A timeout is no error either; out stays unchanged.
    if (n == 0) return {};
    if (p.revents & (POLLERR | POLLNVAL)) return Gone(EIO);
    char buf[4096];
    for (;;) {
        const ssize_t r = ::read(FFd, buf, sizeof buf);
        if (r > 0) {
            out.append(buf, r);
            if (size_t(r) < sizeof buf) return {};
            continue;
        }
        if (r < 0 && (errno == EAGAIN || errno == EINTR)) return {};
        // End of file or an error after poll said there was something: the device went away.
        return Gone(r == 0 ? ENODEV : errno);
    }
}

TStatus TSerialPort::Write(const QByteArray& bytes) {
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t w = ::write(FFd, bytes.constData() + done, size_t(bytes.size() - done));
        if (w < 0) {
            if (errno == EAGAIN || errno == EINTR) {
                // The output queue is full or a signal came in: wait up to 100 ms for room, then
                // try the same bytes again.
                pollfd p{FFd, POLLOUT, 0};
                ::poll(&p, 1, 100);
                continue;
            }
            return Gone(errno);
        }
        // A write may take only part: if 6 of 10 bytes go, the next round sends 4 from offset 6.
        done += w;
    }
    ::tcdrain(FFd);
    return {};
}

void CatchStopSignals() {
    // The zeroed flags leave out SA_RESTART, so a signal interrupts a waiting call instead of
    // resuming it.
    struct sigaction sa {};
    sa.sa_handler = OnStop;
    sigemptyset(&sa.sa_mask);
    ::sigaction(SIGTERM, &sa, nullptr);
    ::sigaction(SIGINT, &sa, nullptr);
}

bool StopRequested() {
    return gStop;
}

#endif
