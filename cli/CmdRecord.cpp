// record --device PATH --protocol sml|iec|dsmr --sensor N: a smart meter's readings into the
// month files until SIGTERM or SIGINT.
#include "cli/Commands.h"
#include "cli/MeterOptions.h"

#include "export/core/StreamForms.h"
#include "meter/core/Recorder.h"
#include "platform/DateFormat.h"
#include "platform/SerialPort.h"
#include "util/FileUtils.h"
#include "util/NumberUtils.h"
#include "util/WinShell.h"

#include <QDir>
#include <QFileInfo>

namespace {

// Records a smart meter from a serial device until a stop signal arrives. RunRecord checks the
// options, fills a TRecorderConfig from them and drives a TRecorder by calling Step in a loop. The
// recorder reports back through the callbacks in TRecorderEvents, which print finished readings
// and problems. After the loop comes one Flush, and the readings still pending then decide the
// exit code.
const QString kDevice = QStringLiteral("device");
const QString kProtocol = QStringLiteral("protocol");
const QString kBaud = QStringLiteral("baud");
const QString kJson = QStringLiteral("json");

// The comparison is exact and case-sensitive, so "SML" is refused. p is assigned only on success;
// when the result is false it keeps its old value.
bool ReadProtocol(const QString& t, TMeterProtocol& p) {
    if (t == QLatin1String("sml"))
        p = mpSml;
    else if (t == QLatin1String("iec"))
        p = mpIec;
    else if (t == QLatin1String("dsmr"))
        p = mpDsmr;
    else
        return false;
    return true;
}

// The recorder's memory of the last reading, beside the settings file.
QString StateFileOf(const TCliContext& context, int sensor) {
    const QString folder = QFileInfo(context.SettingsFile).absolutePath();
    // mkpath creates missing parent folders as well, and a folder that already exists counts as
    // success, so this can run at each start.
    QDir().mkpath(folder);
    // The sensor number is part of the name so that recorders for different sensors keep separate
    // memories: sensor 3 uses strovia-record-3.ini.
    return AddPathDelim(folder) + QStringLiteral("strovia-record-%1.ini").arg(sensor);
}

// The meaning of P depends on the kind of meter: for electricity it is the peak power in kW beside
// E in kWh, for the other kinds the meter reading in m³ beside E in m³. The dropped count appears
// only in the JSON form.
void PrintReading(const TZData& r, bool json, int dropped) {
    const TDisplayMode dm = DisplayModeOf(r.Nr);
    if (json) {
        WriteOut(RecordedReadingJson(r, dropped) + '\n');
        return;
    }
    const QString e = FloatToStrNum(ffFixed, 15, 3, r.E);
    const QString p = FloatToStrNum(ffFixed, 15, 3, r.P);
    PrintLine(QStringLiteral("%1  Sensor %2  %3 min  %4  %5")
                  .arg(FormatDateTime(QStringLiteral("ddddd t"), r.Zeit))
                  .arg(r.Nr)
                  .arg(r.Iv)
                  .arg(dm == dmStrom ? e + QStringLiteral(" kWh") : e + QStringLiteral(" m³"),
                       dm == dmStrom ? QStringLiteral("Spitze ") + p + QStringLiteral(" kW")
                                     : QStringLiteral("Zählerstand ") + p + QStringLiteral(" m³")));
}

} // namespace

// All options are checked before StateFileOf creates the settings folder and before the recorder
// gets the device, so a mistyped option leaves nothing behind.
int RunRecord(const TCliContext& context, const QStringList& args) {
    TCommandParser p(
        QStringLiteral("record"),
        QStringLiteral("--device GERÄT --protocol sml|iec|dsmr --sensor N [OPTIONEN]"),
        QStringLiteral(
            "Liest einen Smart Meter an einer seriellen Schnittstelle (Infrarot-Lesekopf,\n"
            "P1-Kabel) und schreibt jeden fertigen Messwert in seine Monatsdatei, neben\n"
            "dem Programm und anderen Importen. Ein Messwert je Intervall, an der Uhr\n"
            "ausgerichtet: E ist der Anstieg des Zählerstands, P die höchste Leistung\n"
            "(oder die mittlere, wenn der Zähler keine sendet). Läuft bis SIGTERM oder\n"
            "SIGINT; ist das Gerät weg, wird alle paar Sekunden neu versucht.\n\n"
            "Protokolle: sml (SML 1.04, 9600 Baud 8N1), iec (IEC 62056-21, Modus D mit\n"
            "9600 Baud 7E1, sonst Modus C ab 300 Baud), dsmr (DSMR P1 4 und 5, 115200\n"
            "Baud 8N1)."));
    p.AddOption(QCommandLineOption(kDevice, QStringLiteral("die serielle Schnittstelle"),
                                   QStringLiteral("GERÄT")));
    p.AddOption(
        QCommandLineOption(kProtocol, QStringLiteral("sml, iec oder dsmr"), QStringLiteral("P")));
    p.AddSensorOption();
    AddMeterOptions(p);
    p.AddOption(QCommandLineOption(kBaud, QStringLiteral("Baudrate (Vorgabe: die des Protokolls)"),
                                   QStringLiteral("B")));
    p.AddOption(QCommandLineOption(kJson, QStringLiteral("je Messwert ein JSON-Objekt je Zeile")));
    if (const TStatus parsed = p.Parse(args); !parsed) return EndWith(parsed);
    if (const auto none = p.TakeArguments(0); !none) return EndWith(none);
    const TResult<int> sensor = p.Sensor();
    if (!sensor) return EndWith(sensor);
    TRecorderConfig cfg;
    if (!p.IsSet(kDevice)) return p.UsageError(QStringLiteral("Die Option --device fehlt."));
    cfg.Device = p.Value(kDevice);
    // ReadProtocol fills cfg.Protocol as part of the test. It is not called when the option is
    // absent, and one message covers the missing and the unknown protocol.
    if (!p.IsSet(kProtocol) || !ReadProtocol(p.Value(kProtocol), cfg.Protocol))
        return p.UsageError(QStringLiteral("Ungültiges oder fehlendes Protokoll: %1 (erlaubt: "
                                           "sml, iec, dsmr)")
                                .arg(p.Value(kProtocol)));
    const TResult<TMeterTarget> meter = ReadMeterTarget(p, context, sensor.value());
    if (!meter) return EndWith(meter);
    const TMeterTarget& target = meter.value();
    // A gas sensor of 0 or below counts as not given. The test needs cfg.Protocol, so it has to
    // come after the protocol has been read.
    if (target.GasSensor > 0 && cfg.Protocol != mpDsmr)
        return p.UsageError(
            QStringLiteral("Die Option --gas-sensor gilt nur mit --protocol dsmr."));
    // Without --baud, cfg.Baud keeps its initial value, which by the help text stands for the
    // protocol's own rate. An explicit 0 is refused like a negative or unreadable number.
    if (p.IsSet(kBaud)) {
        bool ok = false;
        cfg.Baud = p.Value(kBaud).toInt(&ok);
        if (!ok || cfg.Baud <= 0)
            return p.UsageError(QStringLiteral("Ungültige Baudrate: ") + p.Value(kBaud));
    }
    // Has to be set before StateFileOf is called below, which builds the file name from
    // cfg.Sensor.
    cfg.Sensor = target.Sensor;
    cfg.GasSensor = target.GasSensor;
    cfg.Interval = target.Interval;
    cfg.DataPath = context.DataPath;
    cfg.StateFile = StateFileOf(context, cfg.Sensor);
    const bool json = p.IsSet(kJson);

    // Comes before the recorder is built, so that a stop signal during the start is already seen
    // by the loop condition and the run still ends through Flush.
    CatchStopSignals();
    // The recorder takes the events in its constructor, while Written needs the recorder for its
    // Dropped count. This pointer breaks the circle: it is null until the recorder exists, and a
    // reading reported before that would show 0 dropped.
    TRecorder* self = nullptr;
    TRecorderEvents events;
    // json and self are captured by reference. Both are declared before the recorder and so
    // outlive it; keep that order.
    events.Written = [&](const TZData& r) { PrintReading(r, json, self ? self->Dropped() : 0); };
    events.Problem = [](const QString& text) { PrintError(text); };
    TRecorder recorder(
        cfg, [] { return LocalNow(); }, events);
    self = &recorder;
    while (!StopRequested()) recorder.Step(500);
    // Every finished reading is written when it finishes; those a busy or full disk held
    // back get one more attempt.
    recorder.Flush();
    // Asked after Flush, so it counts only the readings whose last attempt failed too.
    if (recorder.Pending() > 0)
        PrintError(QStringLiteral("%1 fertige Messwerte konnten nicht geschrieben werden.")
                       .arg(recorder.Pending()));
    // Dropped frames are reported but leave the exit code alone: 5 dropped frames with nothing
    // pending still end with ecOk.
    if (recorder.Dropped() > 0)
        PrintError(QStringLiteral("Beendet; %1 Rahmen mit falscher Prüfsumme oder unlesbar "
                                  "verworfen.")
                       .arg(recorder.Dropped()));
    return recorder.Pending() > 0 ? ecFailed : ecOk;
}
