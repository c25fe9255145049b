// Readings and month files made in a test.
#include "MonthData.h"

#include "TestUtil.h"

#include <QDir>

namespace testdata {

// Builds records in memory and lays them out as month files. Row wraps Reading and Series repeats
// Row, while the file builders copy the raw memory of each TZData behind a text header. The file
// layout is therefore that of the struct itself, and a change to TZData changes the files too.
TZData Reading(TDateTime when, int sensor, float e, float p, int iv) {
    TZData r;
    r.Zeit = when;
    r.Nr = static_cast<uint16_t>(sensor);
    r.Iv = static_cast<uint16_t>(iv);
    r.E = e;
    r.P = p;
    return r;
}

TSData Row(TDateTime when, int sensor, float e, float p, int iv, bool selected) {
    return TSData{Reading(when, sensor, e, p, iv), selected};
}

TDataArray Rows(const TZArray& records) {
    TDataArray d(records.size());
    for (size_t i = 0; i < records.size(); ++i) d[i].Data = records[i];
    return d;
}

TDataArray Series(TDateTime start, int count, int stepMinutes, int sensor, float e, float p) {
    TDataArray out;
    // The count must not be negative: the cast would turn it into a huge size.
    out.reserve(static_cast<size_t>(count));
    // Times count in days, so minutes are divided by 1440: with a step of 15, reading 4 lies 60 /
    // 1440 of a day, one hour, after start. The step is also the reading's interval.
    for (int i = 0; i < count; ++i)
        out.push_back(
            Row(start + static_cast<double>(i) * stepMinutes / 1440.0, sensor, e, p, stepMinutes));
    return out;
}

TDataArray Join(TDataArray a, const TDataArray& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

QByteArray MonthFile(std::initializer_list<TZData> records) {
    return MonthFile(TZArray(records));
}

QByteArray MonthFile(const TZArray& records) {
    // The text is appended without its terminating zero, so the first record starts at byte 16.
    QByteArray bytes("EM1000 DATA FILE");
    for (const TZData& r : records) bytes.append(reinterpret_cast<const char*>(&r), sizeof r);
    return bytes;
}

QByteArray MonthFile(const TDataArray& records) {
    QByteArray bytes("EM1000 DATA FILE");
    // Just the stored part of each row is written; the selection mark is lost.
    for (const TSData& r : records)
        bytes.append(reinterpret_cast<const char*>(&r.Data), sizeof(TZData));
    return bytes;
}

QString WriteMonthFile(const QString& folder, int sensor, int year, int month,
                       const TDataArray& records) {
    // Sensor 3 in March 2024 gives EM03-202403.dat.
    const QString name = QStringLiteral("EM%1-%2%3.dat")
                             .arg(sensor, 2, 10, QLatin1Char('0'))
                             .arg(year, 4, 10, QLatin1Char('0'))
                             .arg(month, 2, 10, QLatin1Char('0'));
    const QString path = QDir(folder).filePath(name);
    testutil::WriteFile(path, MonthFile(records));
    return path;
}

} // namespace testdata
