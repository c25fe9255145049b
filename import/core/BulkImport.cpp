#include "BulkImport.h"

#include "import/core/LineScan.h"
#include "import/core/Merge.h"
#include "import/core/TextImport.h"
#include "store/MonthStore.h"
#include "util/FileUtils.h"

#include <QFileInfo>
#include <algorithm>
#include <cmath>
#include <map>

using namespace fieldscan;
using namespace linescan;

namespace {

// The readings of one sensor and month, in file order.
struct TGroup {
    int Sensor = 0;
    int Month = 0; // MonthKey
    TZArray Readings;
    uint16_t Iv = 5;
};

// What a line of one sensor leaves behind for the next line of that sensor: values a line
// lacks are taken from it, and the group whose interval waits for its second line.
struct TSensorState {
    TZData Rec;
    int LastGroup = -1; // the group of the sensor's line before, looked up once per change
    int PendingIv = -1; // a group with one reading whose interval waits for the next line
};

constexpr qint64 ProgressLines = 1 << 16;

class TBulkReader {
public:
    TBulkReader(const TImportOptions& o, const TBulkProgress& progress, qint64 size)
        : FOpt(o), FProgress(progress), FSize(std::max<qint64>(size, 1)) {
        FSensorIndex.assign(65536, -1);
    }

    template <class Ch> TResult<bool> Read(const QString& fileName) {
        TUsedLines<Ch> lines(fileName, FOpt);
        if (TStatus st = lines.Open(); !st) return TError{st.error()};
        TFieldCutter<Ch> cut(FOpt);
        TTimeCache<Ch> cache;
        const TDatColOrder& c = FOpt.Cols;
        const int lastCol = std::max({c[dcTime], c[dcAdr], c[dcEnergy], c[dcPeakPower]});
        const Ch none = Ch(0);
        TView<Ch> rest;
        qint64 count = 0;
        while (lines.Next(rest)) {
            if (++count % ProgressLines == 0 && FProgress &&
                !FProgress(int(lines.LineOffset() * 500 / FSize)))
                return false;
            // The line's own values; unset ones come from the sensor's line before.
            TDateTime t = 0;
            uint16_t nr = 0;
            float e = 0, p = 0;
            bool hasT = false, hasNr = false, hasE = false, hasP = false, valid = true;
            for (int col = 1; !rest.empty() && col <= lastCol && valid; ++col) {
                TView<Ch> f = cut.Next(rest);
                if (f.empty()) continue;
                if (col == c[dcTime]) valid = hasT = cache.Scan(f, FOpt.TmKorr, t);
                if (valid && col == c[dcAdr]) valid = hasNr = ScanWord(f, none, nr);
                if (valid && col == c[dcEnergy])
                    valid = hasE = ScanFloat(f, none, cut.Dec, e, cut.FloatScratch);
                if (valid && col == c[dcPeakPower])
                    valid = hasP = ScanFloat(f, none, cut.Dec, p, cut.FloatScratch);
            }
            if (!valid || !hasNr) continue; // no sensor, no group
            TSensorState& s = State(nr);
            if (hasT) s.Rec.Zeit = t;
            if (hasE) s.Rec.E = e;
            if (hasP) s.Rec.P = p;
            if (!InReadingRange(s.Rec.Zeit)) continue; // no time read for this sensor yet
            Take(s);
        }
        if (TStatus st = lines.Status(); !st) return TError{st.error()};
        return true;
    }

    std::vector<TGroup>& Groups() { return FGroups; }

private:
    TSensorState& State(uint16_t nr) {
        int& i = FSensorIndex[nr];
        if (i < 0) {
            i = int(FSensors.size());
            TSensorState s;
            s.Rec.Nr = nr;
            s.Rec.Iv = 5;
            FSensors.push_back(s);
        }
        return FSensors[size_t(i)];
    }

    // A valid line of the sensor: the interval as the single import takes it (from a
    // month's first reading to the sensor's next valid line), then into the month's group.
    void Take(TSensorState& s) {
        const TZData& r = s.Rec;
        if (s.PendingIv >= 0) {
            TGroup& g = FGroups[size_t(s.PendingIv)];
            const double minutes = std::abs(r.Zeit + OneSecond - g.Readings[0].Zeit) * 1440.0;
            g.Iv = static_cast<uint16_t>(static_cast<int64_t>(minutes));
            s.PendingIv = -1;
        }
        const int key = MonthKey(r.Zeit);
        if (s.LastGroup < 0 || FGroups[size_t(s.LastGroup)].Month != key) {
            auto [it, added] = FIndex.try_emplace({r.Nr, key}, int(FGroups.size()));
            if (added) {
                TGroup g;
                g.Sensor = r.Nr;
                g.Month = key;
                FGroups.push_back(std::move(g));
            }
            s.LastGroup = it->second;
        }
        TGroup& g = FGroups[size_t(s.LastGroup)];
        if (g.Readings.empty()) s.PendingIv = s.LastGroup;
        g.Readings.push_back(r);
    }

    const TImportOptions& FOpt;
    const TBulkProgress& FProgress;
    qint64 FSize;
    std::vector<int> FSensorIndex;
    std::vector<TSensorState> FSensors;
    std::vector<TGroup> FGroups;
    std::map<std::pair<int, int>, int> FIndex;
};

TDateTime MonthStartOf(int key) {
    return EncodeDate(key / 12, key % 12 + 1, 1);
}

double SumOfE(const TDataArray& d) {
    double sum = 0;
    for (const TSData& s : d)
        if (std::isfinite(s.Data.E)) sum += s.Data.E;
    return sum;
}

// Merges one group into its month file; the summary line says what happened.
TBulkMonth MergeGroup(TGroup& g, const TImportOptions& o, const QString& dataPath) {
    TBulkMonth m;
    m.Sensor = g.Sensor;
    m.Month = MonthStartOf(g.Month);
    m.FileName = AddPathDelim(dataPath) + GetDataFileName(g.Sensor, m.Month);
    m.Taken = int(g.Readings.size());
    m.Unit = UnitOf(g.Sensor);
    for (TZData& r : g.Readings) r.Iv = g.Iv;

    TMonthState month;
    month.dm = DisplayModeOf(g.Sensor);
    if (QFileInfo::exists(m.FileName) && !LoadDataFile(m.FileName, month.MData)) {
        m.Skipped = InvalidMonthFileText(m.FileName);
        return m;
    }
    // Gas and water: the meter reading runs on from the first record's stored one, as a
    // month load gives it.
    if (month.dm != dmStrom && !month.MData.empty()) {
        float p = month.MData[0].Data.P;
        for (TSData& s : month.MData) {
            s.Data.P = p;
            p += s.Data.E;
        }
    }
    month.MLen = int(month.MData.size());
    TMergeOptions mo;
    mo.Overwrite = true;
    mo.OverFrom = mo.OverTo = g.Readings[0].Zeit;
    for (const TZData& r : g.Readings) {
        mo.OverFrom = std::min(mo.OverFrom, r.Zeit);
        mo.OverTo = std::max(mo.OverTo, r.Zeit);
    }
    mo.RunningTotal = month.dm != dmStrom && o.Cols[dcPeakPower] == 0;
    for (const TSData& s : month.MData)
        if (s.Data.Zeit >= mo.OverFrom && s.Data.Zeit <= mo.OverTo) ++m.Replaced;
    const int before = month.MLen;
    if (MergeReadings(month.MData, month.MLen, g.Readings, mo).Status != msInserted) {
        m.Skipped = QLatin1String(DuplicateText);
        m.Replaced = 0;
        m.Records = before;
        return m;
    }
    g.Readings = TZArray(); // its memory goes before the next group
    QString error;
    if (!SaveDataFile(month, m.FileName, g.Month % 12 + 1, &error)) {
        m.Skipped = error;
        m.Replaced = 0;
        m.Records = before;
        return m;
    }
    m.Records = month.MLen;
    m.Total = SumOfE(month.MData);
    return m;
}

} // namespace

QString InvalidMonthFileText(const QString& fileName) {
    return QStringLiteral("Die Datei %1 hat kein gültiges Monatsformat und wird nicht "
                          "überschrieben.")
        .arg(fileName);
}

QString UnitOf(int sensor) {
    return DisplayModeOf(sensor) == dmStrom ? QStringLiteral("kWh") : QStringLiteral("m³");
}

TResult<TBulkOutcome> BulkImport(const QString& fileName, const TImportOptions& options,
                                 const QString& dataPath, const TBulkProgress& progress) {
    if (options.Cols[dcAdr] <= 0) return TError{QString::fromUtf8(BulkNeedsAddressText)};
    TBulkOutcome out;
    TBulkReader reader(options, progress, QFileInfo(fileName).size());
    const TResult<bool> read =
        NeedsDecoding(options) ? reader.Read<char16_t>(fileName) : reader.Read<char>(fileName);
    if (!read) return TError{read.error()};
    if (!read.value()) { // stopped while reading: nothing was written
        out.Cancelled = true;
        return out;
    }
    std::vector<TGroup>& groups = reader.Groups();
    std::sort(groups.begin(), groups.end(), [](const TGroup& a, const TGroup& b) {
        return a.Sensor != b.Sensor ? a.Sensor < b.Sensor : a.Month < b.Month;
    });
    for (size_t i = 0; i < groups.size(); ++i) {
        if (!out.Cancelled && progress && !progress(500 + int(i * 500 / groups.size())))
            out.Cancelled = true;
        if (out.Cancelled) {
            TBulkMonth m;
            m.Sensor = groups[i].Sensor;
            m.Month = MonthStartOf(groups[i].Month);
            m.FileName = AddPathDelim(dataPath) + GetDataFileName(m.Sensor, m.Month);
            m.Taken = int(groups[i].Readings.size());
            m.Unit = UnitOf(m.Sensor);
            m.Skipped = QString::fromUtf8(BulkCancelledText);
            out.Months.push_back(m);
            continue;
        }
        out.Months.push_back(MergeGroup(groups[i], options, dataPath));
    }
    if (progress && !out.Cancelled) progress(1000);
    return out;
}
