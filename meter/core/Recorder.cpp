// The recorder's loop: device, frames, readings, month files and the remembered state.
#include "Recorder.h"

#include "meter/core/MonthWrite.h"
#include "meter/core/TextFrames.h"
#include "platform/IniFile.h"

#include <QFileInfo>

namespace {

// TDateTime counts in days, so every wait in seconds is multiplied by this before it is added to a
// time.
constexpr double kSecond = 1.0 / 86400;
// IEC: how long to listen for pushed datagrams before asking (mode C), and mode C's waits.
constexpr int kListenSeconds = 5, kIdentSeconds = 3, kDataSeconds = 15, kPauseSeconds = 5;
// The longest gap a remembered state is carried over.
constexpr double kMaxResumeDays = 45;

// A section for each sensor lets the power and gas builders share one state file.
QString StateSection(int sensor) {
    return QStringLiteral("Sensor%1").arg(sensor);
}

} // namespace

int DefaultBaud(TMeterProtocol p) {
    return p == mpDsmr ? 115200 : 9600;
}

TSerialFraming FramingOf(TMeterProtocol p) {
    return p == mpIec ? sf7E1 : sf8N1;
}

// FDecoder, FPower and FGas are built from FCfg, not from the moved config. This relies on FCfg
// being declared before them in the class, as members are initialised in that order.
TRecorder::TRecorder(TRecorderConfig config, std::function<TLocalTime()> clock,
                     TRecorderEvents events)
    : FCfg(std::move(config)), FClock(std::move(clock)), FEvents(std::move(events)),
      FDecoder(MakeMeterDecoder(FCfg.Protocol)), FPower(FCfg.Sensor, FCfg.Interval, false),
      FGas(FCfg.GasSensor, FCfg.Interval, true) {
    if (FCfg.Baud <= 0) FCfg.Baud = DefaultBaud(FCfg.Protocol);
    // Calling an empty std::function throws, so missing callbacks become ones that do nothing and
    // the later calls need no check.
    if (!FEvents.Written) FEvents.Written = [](const TZData&) {};
    if (!FEvents.Problem) FEvents.Problem = [](const QString&) {};
    LoadState(FPower, FCfg.Sensor);
    if (FCfg.GasSensor > 0) LoadState(FGas, FCfg.GasSensor);
}

// Pending readings are held in memory only and are not written here; the owner calls Flush()
// first.
TRecorder::~TRecorder() = default;

int TRecorder::Dropped() const {
    return FDecoder->Dropped();
}

// When the state is absent, unreadable or out of range, the builder is left unstarted and begins
// afresh at an interval's end.
void TRecorder::LoadState(TReadingBuilder& b, int sensor) {
    if (FCfg.StateFile.isEmpty() || !QFileInfo::exists(FCfg.StateFile)) return;
    const TIniFile ini(FCfg.StateFile);
    bool okT = false, okR = false;
    const double last =
        ini.ReadString(StateSection(sensor), QStringLiteral("Last"), {}).toDouble(&okT);
    const double reg =
        ini.ReadString(StateSection(sensor), QStringLiteral("Register"), {}).toDouble(&okR);
    // The offset the clock had then tells the two passes of a repeated hour apart.
    bool okO = false;
    const int offset =
        ini.ReadString(StateSection(sensor), QStringLiteral("Offset"), {}).toInt(&okO);
    if (!okT || !okR || !IsValidDateTime(last)) return;
    const TLocalTime then = okO ? TLocalTime(last, offset) : LocalTimeOf(last);
    const TDateTime now = Tick();
    // A state more than a second ahead of the clock is refused, and so is one older than 45 days.
    // Those 45 days are 64800 minutes, which still fits the 16-bit minute count of a reading.
    if (then.Utc() <= now + kSecond && now - then.Utc() <= kMaxResumeDays) b.Resume(then, reg);
}

// Does nothing until the retry time set by Lost() has come, so Step() can call it on every round.
void TRecorder::Open() {
    const TDateTime now = Tick();
    if (now < FNextOpen) return;
    if (TStatus s = FPort.Open(FCfg.Device, FCfg.Baud, FramingOf(FCfg.Protocol)); !s) {
        Lost(s.error());
        return;
    }
    if (FGoneReported)
        FEvents.Problem(QStringLiteral("Das Gerät %1 ist wieder da.").arg(FCfg.Device));
    FGoneReported = false;
    // Bytes of a frame begun before the device went away must not be joined to what comes now.
    FDecoder->Reset();
    FIec = isListen;
    FIecDeadline = now + kListenSeconds * kSecond;
    // The cast gives null for the other protocols, which have no request mode.
    if (auto* iec = dynamic_cast<TIecDecoder*>(FDecoder.get())) iec->SetRequestMode(false);
}

// Closes the port and sets the time of the next attempt. The problem is told once; the flag is
// cleared when Open() succeeds, so a later loss is told again.
void TRecorder::Lost(const QString& why) {
    FPort.Close();
    FNextOpen = Tick() + kRetrySeconds * kSecond;
    if (!FGoneReported)
        FEvents.Problem(why +
                        QStringLiteral(" Neuer Versuch alle %1 Sekunden.").arg(kRetrySeconds));
    FGoneReported = true;
}

void TRecorder::Finished(const TZData& r, const TReadingBuilder& b,
                         std::optional<TDateTime> after) {
    // The builder has already moved on to this reading's end, so its register and offset belong to
    // r. They are copied now because later samples change them while the reading may still be
    // waiting.
    FPending.push_back({r, b.Register(), b.LastOffset(), after});
    Flush();
}

// Writes the oldest reading first and stops at the first failure, so a later reading does not
// overtake an earlier one.
void TRecorder::Flush() {
    while (!FPending.empty()) {
        // A copy, since the entry is erased below while p is still in use.
        const TPending p = FPending.front();
        const int sensor = p.Reading.Nr;
        const TResult<TMonthWritten> w =
            WriteMeterReadings(FCfg.DataPath, sensor, {p.Reading}, false, p.After);
        if (!w) {
            // Kept for the next attempt; the same trouble is told once.
            if (w.error() != FLastWriteError)
                FEvents.Problem(
                    w.error() +
                    QStringLiteral(" Neuer Versuch in %1 Sekunden.").arg(kRetrySeconds));
            FLastWriteError = w.error();
            // Step() leaves the queue alone until then; a newly finished reading still tries at
            // once through Finished().
            FRetryDue = Tick() + kRetrySeconds * kSecond;
            return;
        }
        // After a success the same error counts as new and is told again.
        FLastWriteError.clear();
        FPending.erase(FPending.begin());
        // The file's own reading stays and the new one is given up, but the state below still
        // moves on to it.
        if (w->Taken == 0)
            FEvents.Problem(QStringLiteral("Sensor %1 hat zu dieser Zeit schon einen Messwert; er "
                                           "bleibt, der neue wird nicht geschrieben.")
                                .arg(sensor));
        else
            ++FWritten, FEvents.Written(p.Reading);
        // The state is saved only after the month file took the call, so it does not run ahead of
        // readings still pending.
        if (FCfg.StateFile.isEmpty()) continue;
        // What the next run carries on from: the last reading in its file.
        TIniFile ini(FCfg.StateFile);
        // 17 significant digits bring a double back exactly.
        ini.WriteString(StateSection(sensor), QStringLiteral("Last"),
                        QString::number(p.Reading.Zeit, 'g', 17));
        ini.WriteString(StateSection(sensor), QStringLiteral("Register"),
                        QString::number(p.Register, 'g', 17));
        ini.WriteString(StateSection(sensor), QStringLiteral("Offset"), QString::number(p.Offset));
        if (!ini.UpdateFile())
            FEvents.Problem(QStringLiteral("Der Zustand des Aufzeichners lässt sich nicht in %1 "
                                           "schreiben: %2")
                                .arg(FCfg.StateFile, ini.ErrorString()));
    }
}

// The stamp of the builder's last reading, which the next one follows in the file.
std::optional<TDateTime> TRecorder::Before(const TReadingBuilder& b) {
    return b.Started() ? std::optional<TDateTime>(b.LastStamp()) : std::nullopt;
}

// v.Import must be set, as it is dereferenced unchecked; the SML, DSMR and IEC decoders drop
// frames without it.
void TRecorder::Take(const TMeterValues& v) {
    const TLocalTime now = FClock();
    TReadingNotes n;
    bool back = false;
    // Asked before Sample(), which moves the stamp on when it closes a reading.
    std::optional<TDateTime> before = Before(FPower);
    if (auto r = FPower.Sample(now, *v.Import, v.Power, &n)) Finished(*r, FPower, before);
    // Sample() clears the notes on each call, so the power result is kept here before the gas
    // sample reuses n.
    back |= n.ClockBack;
    if (n.RegisterFell)
        FEvents.Problem(QStringLiteral("Sensor %1: Der Zählerstand ist gefallen (Zähler getauscht "
                                       "oder übergelaufen); eine neue Zählung beginnt.")
                            .arg(FCfg.Sensor));
    if (n.GapTooLong)
        FEvents.Problem(QStringLiteral("Sensor %1: Die Lücke ist zu lang für einen Messwert; eine "
                                       "neue Zählung beginnt.")
                            .arg(FCfg.Sensor));
    if (FCfg.GasSensor > 0 && v.Gas) {
        before = Before(FGas);
        if (auto r = FGas.Sample(now, *v.Gas, std::nullopt, &n)) Finished(*r, FGas, before);
        back |= n.ClockBack;
        if (n.RegisterFell)
            FEvents.Problem(QStringLiteral("Sensor %1: Der Gaszählerstand ist gefallen; eine neue "
                                           "Zählung beginnt.")
                                .arg(FCfg.GasSensor));
    }
    // Told once when the clock falls behind; the flag follows the latest frame, so it is armed
    // again as soon as samples are taken.
    if (back && !FClockBackReported)
        FEvents.Problem(QStringLiteral("Die Systemuhr steht vor dem letzten Messwert; bis sie ihn "
                                       "wieder erreicht, wird nichts geschrieben."));
    FClockBackReported = back;
}

// Step() calls this only for IEC and with the port open; the static_cast relies on the former.
void TRecorder::StepModeC() {
    auto* iec = static_cast<TIecDecoder*>(FDecoder.get());
    const TDateTime now = Tick();
    // False means that Lost() has closed the port, and the caller must not go on to the next
    // state.
    auto send = [&](const QByteArray& bytes) {
        if (TStatus s = FPort.Write(bytes); !s) Lost(s.error());
        return FPort.IsOpen();
    };
    // Request mode is set before the request goes out, so that the decoder takes the answer as an
    // identification and not as the start of a datagram.
    auto ask = [&] {
        iec->SetRequestMode(true);
        if (TStatus s = FPort.SetBaud(300); !s) return Lost(s.error());
        if (send(IecRequest())) FIec = isIdent, FIecDeadline = now + kIdentSeconds * kSecond;
    };
    switch (FIec) {
    case isListen:
        // A single pushed datagram keeps the recorder listening for good, as FPushSeen is not
        // cleared again.
        if (!FPushSeen && now >= FIecDeadline) ask();
        break;
    case isIdent: {
        const QByteArray ident = iec->TakeIdentification();
        if (!ident.isEmpty()) {
            const int baud = IecBaudOf(ident);
            // The acknowledgement goes out at 300 baud, and only then does the port change its
            // rate. An identification with '5' at index 4 leads to 9600; an unknown character is
            // answered with '0' and stays at 300.
            if (!send(IecAcknowledge(baud > 0 ? ident[4] : '0'))) return;
            if (TStatus s = FPort.SetBaud(baud > 0 ? baud : 300); !s) return Lost(s.error());
            FIec = isData;
            FIecDeadline = now + kDataSeconds * kSecond;
        } else if (now >= FIecDeadline) { // no answer: listen for pushes a while
            // Pushes come at the configured rate and as whole datagrams, so both the decoder and
            // the port are set back. A silent meter is thus listened to for 5 seconds and asked
            // for 3 in turn.
            iec->SetRequestMode(false);
            if (TStatus s = FPort.SetBaud(FCfg.Baud); !s) return Lost(s.error());
            FIec = isListen;
            FIecDeadline = now + kListenSeconds * kSecond;
        }
        break;
    }
    case isData:
        // No usable datagram came in time: start over with the request at 300 baud.
        if (now >= FIecDeadline) ask();
        break;
    case isPause:
        if (now >= FIecDeadline) ask();
        break;
    }
}

void TRecorder::Step(int waitMs) {
    // Stands before the port check, so pending readings are retried even while the device is gone.
    if (!FPending.empty() && Tick() >= FRetryDue) Flush();
    if (!FPort.IsOpen()) {
        Open();
        if (!FPort.IsOpen()) return;
    }
    QByteArray bytes;
    if (TStatus s = FPort.Read(bytes, waitMs); !s) {
        Lost(s.error());
        FDecoder->Reset();
        return;
    }
    std::vector<TMeterValues> frames;
    if (!bytes.isEmpty()) FDecoder->Feed(bytes, frames);
    for (const TMeterValues& v : frames) {
        Take(v);
        if (FCfg.Protocol == mpIec && FIec == isListen) FPushSeen = true;
        // The first frame moves the state to isPause, so further frames of the same batch do not
        // set the rate again.
        if (FCfg.Protocol == mpIec && FIec == isData) { // mode C: the meter is back at 300
            if (TStatus s = FPort.SetBaud(300); !s) return Lost(s.error());
            FIec = isPause;
            FIecDeadline = Tick() + kPauseSeconds * kSecond;
        }
    }
    // Dropped frames are reported at most once a minute.
    if (Dropped() > FDroppedReported && Tick() >= FDroppedReportDue) {
        FDroppedReportDue = Tick() + 60 * kSecond;
        FEvents.Problem(QStringLiteral("%1 Rahmen mit falscher Prüfsumme oder unlesbar verworfen "
                                       "(insgesamt %2).")
                            .arg(Dropped() - FDroppedReported)
                            .arg(Dropped()));
        // Only what came since the last report is counted: with 4 told and 7 dropped by now, the
        // text says 3 of 7 in all.
        FDroppedReported = Dropped();
    }
    // Runs after the frames are taken, so a datagram that has just arrived counts before its
    // deadline is looked at.
    if (FCfg.Protocol == mpIec && FPort.IsOpen()) StepModeC();
}
