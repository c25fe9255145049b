// A recorded DSMR P1 stream turned into readings of an electricity and a gas sensor.
#include "DsmrImport.h"

#include "meter/core/ReadingBuilder.h"
#include "meter/core/TextFrames.h"
#include "platform/RegularFile.h"

#include <QFile>
#include <algorithm>

TDsmrReadings ReadDsmrStream(QByteArrayView stream, int sensor, int gasSensor, int ivMinutes) {
    TDsmrReadings out;
    TDsmrDecoder decoder;
    std::vector<TMeterValues> telegrams;
    // In pieces: the decoder keeps its unfinished telegram in a buffer it cuts from the front.
    constexpr qsizetype kPiece = 65536;
    for (qsizetype at = 0; at < stream.size(); at += kPiece)
        decoder.Feed(stream.sliced(at, std::min(kPiece, stream.size() - at)), telegrams);
    out.Dropped = decoder.Dropped();
    TReadingBuilder power(sensor, ivMinutes, false), gas(gasSensor, ivMinutes, true);
    for (const TMeterValues& t : telegrams) {
        if (!t.Time) {
            ++out.NoTime;
            continue;
        }
        ++out.Telegrams;
        TReadingNotes notes;
        const TLocalTime at = LocalTimeOf(*t.Time, t.Summer);
        if (auto r = power.Sample(at, *t.Import, t.Power, &notes)) out.Electricity.push_back(*r);
        out.Falls += notes.RegisterFell;
        // The gas reading as the telegram knows it, at the telegram's time: readings at every
        // interval, though the meter sends a new value every five minutes or every hour.
        if (gasSensor > 0 && t.Gas) {
            if (auto r = gas.Sample(at, *t.Gas, std::nullopt, &notes)) out.Gas.push_back(*r);
            out.Falls += notes.RegisterFell;
        }
    }
    return out;
}

TResult<TDsmrReadings> ReadDsmrFile(const QString& fileName, int sensor, int gasSensor,
                                    int ivMinutes) {
    QFile f(fileName);
    if (const TStatus open = OpenRegularFile(f); !open) return TError{open.error()};
    const QByteArray bytes = f.readAll();
    if (f.error() != QFileDevice::NoError)
        return TError{QStringLiteral("Datei nicht lesbar: ") + fileName};
    return ReadDsmrStream(bytes, sensor, gasSensor, ivMinutes);
}
