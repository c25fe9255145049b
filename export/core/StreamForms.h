#pragma once
// Readings as streams for other tools: JSON lines (one object per reading) and the InfluxDB
// line protocol. Both are UTF-8 with LF line ends and carry every reading in the order given.
#include "store/Records.h"

#include <QByteArray>
#include <QString>
#include <vector>

struct TStreamOutcome {
    QByteArray Bytes;
    int Written = 0;
    int Skipped = 0; // readings the form cannot carry (a non-finite value, an invalid time)
};

// {"time":"2024-03-01T00:05:00","sensor":1,"interval":5,"consumption":0.004,"second":0.1}
// per line; the time is the local time stamp as stored. A non-finite value is written as null,
// so the reading is kept; a reading with an invalid time is skipped.
TStreamOutcome BuildJsonLines(const std::vector<TZData>& readings);

// {"time":"2024-03-01T00:05:00","sensor":1,"interval":5,"E":0.004,"P":0.1,"dropped":0}: a
// reading as the recorder wrote it, with the frames dropped so far; E and P as the shortest
// decimals of their singles, null when not finite.
QByteArray RecordedReadingJson(const TZData& r, int dropped);

// "strovia,sensor=1,kind=Strom consumption=0.004,power=0.1 1709251500000000000" per line: the
// field of the second value is "power" for electricity and "meter" for gas and water; the time
// is the local time stamp taken through the system's time zone, in nanoseconds since the epoch.
// Readings with a non-finite value or an invalid time are skipped (the protocol has no null).
TStreamOutcome BuildLineProtocol(const std::vector<TZData>& readings);

// The line protocol's escaping of a tag key or value: comma, equals sign and space get a
// backslash (a backslash itself stays as it is, as the protocol reads it).
QByteArray EscapeLineProtocolTag(const QString& s);
// "Strom", "Gas", "Wasser".
QString MeterKindTag(TDisplayMode dm);
