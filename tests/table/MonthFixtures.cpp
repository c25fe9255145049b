/*
 * Builds month lists of evenly spaced readings in memory and writes them to disk as month files. A
 * list from Series, or two chained by Join, goes to WriteMonthFile, which names the file by sensor
 * and month and fills it with the bytes MonthFileBytes lays out. The file name comes from the
 * arguments alone, so the caller matches it to the dates in the list.
 */
#include "MonthFixtures.h"

#include "tests/support/TestUtil.h"

#include <QDir>

namespace tablefix {

TDataArray Series(TDateTime start, int count, int stepMinutes, int nr, float e, float p) {
    TDataArray out(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        // Whole minutes from midnight, so that the times carry no drift.
        out[i].Data.Zeit = start + static_cast<double>(i) * stepMinutes / 1440.0;
        out[i].Data.Nr = static_cast<uint16_t>(nr);
        out[i].Data.Iv = static_cast<uint16_t>(stepMinutes);
        out[i].Data.E = e;
        out[i].Data.P = p;
    }
    return out;
}

TDataArray Join(TDataArray a, const TDataArray& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// A 16-byte heading, then the raw Data part of each record; the marks are not stored.
QByteArray MonthFileBytes(const TDataArray& data) {
    QByteArray bytes("EM1000 DATA FILE");
    for (const TSData& r : data)
        bytes.append(reinterpret_cast<const char*>(&r.Data), sizeof(TZData));
    return bytes;
}

QString WriteMonthFile(const QString& folder, int sensor, int year, int month,
                       const TDataArray& data) {
    // Sensor 1 in March 2024 gives EM01-202403.dat.
    const QString name = QStringLiteral("EM%1-%2%3.dat")
                             .arg(sensor, 2, 10, QLatin1Char('0'))
                             .arg(year, 4, 10, QLatin1Char('0'))
                             .arg(month, 2, 10, QLatin1Char('0'));
    const QString path = QDir(folder).filePath(name);
    testutil::WriteFile(path, MonthFileBytes(data));
    return path;
}

} // namespace tablefix
