#include "BulkRead.h"

#include "import/core/LineScan.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <thread>
#include <utility>

using namespace fieldscan;
using namespace linescan;

namespace {

// What one line says, before the values its sensor's earlier lines leave are filled in.
struct TLineValues {
    TDateTime T = 0;
    float E = 0, P = 0;
    uint16_t Nr = 0;
    uint8_t Has = 0; // HasT, HasE, HasP
};
constexpr uint8_t HasT = 1, HasE = 2, HasP = 4;

int Threads() {
    return int(std::clamp(std::thread::hardware_concurrency(), 1u, 8u));
}

// Parses the used lines that begin in [from, to) into out (lines without a sensor left out),
// with a reader that each thread keeps from stretch to stretch.
// A sensor address as the bulk import takes it: a whole number from 1 to 23. Others would
// make month files of sensors that do not exist (16 bits would wrap -1 to 65535).
template <class Ch> bool ScanAddress(TView<Ch>& f, uint16_t& nr) {
    Trim(f);
    int32_t v = 0;
    if (!StrToIntView(f, v) || v < 1 || v > 23) return false;
    nr = uint16_t(v);
    return true;
}

template <class Ch>
TStatus ParseRange(TUsedLines<Ch>& lines, const TImportOptions& o, qint64 from, qint64 to,
                   std::vector<TLineValues>& out, size_t& badAddress) {
    // Past the first line every line read lies behind the first used one.
    if (TStatus st = lines.Seek(from, from > 0 ? std::max<qint64>(o.FLine, 2) : 1); !st) return st;
    lines.SetEnd(to);
    TFieldCutter<Ch> cut(o);
    TTimeCache<Ch> cache;
    const TDatColOrder& c = o.Cols;
    const int lastCol = std::max({c[dcTime], c[dcAdr], c[dcEnergy], c[dcPeakPower]});
    const Ch none = Ch(0);
    TView<Ch> rest;
    while (lines.Next(rest)) {
        TLineValues v;
        bool hasNr = false, valid = true, badNr = false;
        for (int col = 1; !rest.empty() && col <= lastCol && valid; ++col) {
            TView<Ch> f = cut.Next(rest);
            if (f.empty()) continue;
            if (col == c[dcTime]) {
                valid = cache.Scan(f, o.TmKorr, v.T);
                v.Has |= HasT;
            }
            if (col == c[dcAdr]) {
                hasNr = ScanAddress(f, v.Nr);
                badNr = !hasNr;
            }
            if (valid && col == c[dcEnergy]) {
                valid = ScanFloat(f, none, cut.Dec, v.E, cut.FloatScratch);
                v.Has |= HasE;
            }
            if (valid && col == c[dcPeakPower]) {
                valid = ScanFloat(f, none, cut.Dec, v.P, cut.FloatScratch);
                v.Has |= HasP;
            }
        }
        if (valid && badNr)
            ++badAddress; // counted, so that the summary names them
        else if (valid && hasNr)
            out.push_back(v); // no sensor, no group
    }
    return lines.Status();
}

// Where the first line that begins at or after pos begins (the file's size when none does).
qint64 LineStartFrom(QFile& f, qint64 pos, qint64 size) {
    if (pos <= 0) return 0;
    if (pos >= size) return size;
    char buf[1 << 16];
    qint64 at = pos - 1; // a line end just before pos makes pos a line start
    while (at < size) {
        if (!f.seek(at)) return size;
        const qint64 n = f.read(buf, sizeof buf);
        if (n <= 0) return size;
        for (qint64 i = 0; i < n; ++i) {
            if (buf[i] == '\n') return at + i + 1;
            if (buf[i] != '\r') continue;
            if (i + 1 < n) return at + i + (buf[i + 1] == '\n' ? 2 : 1);
            char next = 0; // the CR ends the window: look at the byte behind it
            if (!f.seek(at + i + 1) || f.read(&next, 1) != 1) return size;
            return at + i + (next == '\n' ? 2 : 1);
        }
        at += n;
    }
    return size;
}

// The byte offset of line `line` (counted from 1), or the file's size when it has fewer.
TResult<qint64> OffsetOfLine(const QString& fileName, qint64 line) {
    if (line <= 1) return qint64(0);
    TLineReader r(fileName);
    if (TStatus st = r.Open(); !st) return TError{st.error()};
    std::string_view text;
    while (r.Next(text))
        if (r.LineNumber() == line) return r.LineOffset();
    if (TStatus st = r.Status(); !st) return TError{st.error()};
    return QFileInfo(fileName).size();
}

// Puts the lines of each sensor together with what its earlier lines left: the values a
// line lacks, the interval of a month's first two readings.
class TGrouper {
public:
    explicit TGrouper(std::vector<TBulkGroup>& groups) : FGroups(groups) {
        FSensorIndex.assign(65536, -1);
    }

    void Add(const TLineValues& v) {
        TSensor& s = Sensor(v.Nr);
        if (v.Has & HasT) s.Rec.Zeit = v.T;
        if (v.Has & HasE) s.Rec.E = v.E;
        if (v.Has & HasP) s.Rec.P = v.P;
        if (!InReadingRange(s.Rec.Zeit)) return; // no time read for this sensor yet
        const TZData& r = s.Rec;
        // As the single import of a month takes it: every later line of the sensor sets the
        // interval of a month with one reading so far, up to the month's second reading.
        for (const int pending : s.PendingIv) {
            TBulkGroup& g = FGroups[size_t(pending)];
            const double minutes = std::abs(r.Zeit + OneSecond - g.First().Zeit) * 1440.0;
            g.Iv = static_cast<uint16_t>(static_cast<int64_t>(minutes));
        }
        if (s.Group < 0 || r.Zeit < FGroups[size_t(s.Group)].From ||
            r.Zeit >= FGroups[size_t(s.Group)].To)
            s.Group = GroupOf(r.Nr, r.Zeit);
        TBulkGroup& g = FGroups[size_t(s.Group)];
        g.Add(r);
        if (g.Count == 1)
            s.PendingIv.push_back(s.Group);
        else if (g.Count == 2)
            std::erase(s.PendingIv, s.Group);
    }

private:
    struct TSensor {
        TZData Rec;
        int Group = -1;             // the group of the sensor's line before
        std::vector<int> PendingIv; // its groups with one reading: their interval may change
    };

    TSensor& Sensor(uint16_t nr) {
        int& i = FSensorIndex[nr];
        if (i < 0) {
            i = int(FSensors.size());
            TSensor s;
            s.Rec.Nr = nr;
            s.Rec.Iv = 5;
            FSensors.push_back(s);
        }
        return FSensors[size_t(i)];
    }

    int GroupOf(int sensor, TDateTime t) {
        const int key = MonthKey(t);
        auto [it, added] = FIndex.try_emplace({sensor, key}, int(FGroups.size()));
        if (added) {
            TBulkGroup g;
            g.Sensor = sensor;
            g.Month = key;
            g.From = EncodeDate(key / 12, key % 12 + 1, 1);
            g.To = IncMonth(g.From, 1);
            FGroups.push_back(std::move(g));
        }
        return it->second;
    }

    std::vector<TBulkGroup>& FGroups;
    std::vector<int> FSensorIndex;
    std::vector<TSensor> FSensors;
    std::map<std::pair<int, int>, int> FIndex;
};

template <class Ch>
TResult<bool> ReadGroups(const QString& fileName, const TImportOptions& o,
                         const TBulkProgress& progress, std::vector<TBulkGroup>& groups,
                         qint64 stretchBytes, size_t& badAddress) {
    QFile f(fileName);
    const qint64 size = QFileInfo(fileName).size();
    // The encoding matters for decoded text, and for bytes only with a byte order mark.
    TTextEncoding enc = TTextEncoding::Cp1252;
    {
        TLineReader probe(fileName); // also reports a file that cannot be read
        if (TStatus st = probe.Open(); !st) return TError{st.error()};
        std::string_view first;
        if (std::is_same_v<Ch, char16_t> || (probe.Next(first) && StartsWithUtf8Bom(first)))
            enc = DetectTextEncoding(fileName);
        if (TStatus st = probe.Status(); !st) return TError{st.error()};
    }
    const TResult<qint64> firstUsed = OffsetOfLine(fileName, o.FLine);
    if (!firstUsed) return TError{firstUsed.error()};
    if (!f.open(QIODevice::ReadOnly)) return TError{ReadErrorText(fileName, f.errorString())};

    const size_t threads = size_t(Threads());
    std::vector<std::vector<TLineValues>> parts(threads);
    std::vector<TStatus> status(threads);
    std::vector<size_t> bad(threads, 0);
    std::vector<std::unique_ptr<TUsedLines<Ch>>> readers;
    for (size_t k = 0; k < threads; ++k) {
        readers.push_back(std::make_unique<TUsedLines<Ch>>(fileName, o, enc));
        if (TStatus st = readers.back()->Open(); !st) return TError{st.error()};
    }
    TGrouper grouper(groups);
    qint64 start = 0;
    while (start < size) {
        // The block's lines, split at line starts into one stretch per thread.
        std::vector<qint64> cuts{start};
        for (size_t k = 1; k <= threads; ++k) {
            const qint64 want = std::max(firstUsed.value(), start + qint64(k) * stretchBytes);
            cuts.push_back(std::max(cuts.back(), LineStartFrom(f, want, size)));
        }
        std::vector<std::thread> pool;
        for (size_t k = 0; k < threads; ++k) {
            parts[k].clear();
            if (cuts[k] >= cuts[k + 1]) continue;
            pool.emplace_back([&, k] {
                status[k] = ParseRange<Ch>(*readers[k], o, cuts[k], cuts[k + 1], parts[k], bad[k]);
            });
        }
        for (std::thread& t : pool) t.join();
        for (size_t k = 0; k < threads; ++k) {
            if (!status[k]) return TError{status[k].error()};
            status[k] = TStatus();
            for (const TLineValues& v : parts[k]) grouper.Add(v);
        }
        start = cuts.back();
        for (size_t& b : bad) badAddress += std::exchange(b, 0);
        if (progress && !progress(int(start * 499 / std::max<qint64>(size, 1)))) return false;
    }
    return true;
}

} // namespace

void TBulkGroup::Add(const TZData& r) {
    constexpr size_t PieceReadings = 2048;
    if (Pieces.empty() || Pieces.back().size() == PieceReadings) {
        Pieces.emplace_back();
        Pieces.back().reserve(PieceReadings);
    }
    Pieces.back().push_back(r);
    ++Count;
}

TZArray TBulkGroup::Readings() const {
    TZArray all;
    all.reserve(Count);
    for (const TZArray& p : Pieces) all.insert(all.end(), p.begin(), p.end());
    for (TZData& r : all) r.Iv = Iv;
    return all;
}

TResult<bool> ReadBulkGroups(const QString& fileName, const TImportOptions& options,
                             const TBulkProgress& progress, std::vector<TBulkGroup>& groups,
                             size_t* badAddressLines, qint64 stretchBytes) {
    stretchBytes = std::max<qint64>(stretchBytes, 1);
    size_t bad = 0;
    const TResult<bool> r =
        NeedsDecoding(options)
            ? ReadGroups<char16_t>(fileName, options, progress, groups, stretchBytes, bad)
            : ReadGroups<char>(fileName, options, progress, groups, stretchBytes, bad);
    if (badAddressLines) *badAddressLines = bad;
    return r;
}
