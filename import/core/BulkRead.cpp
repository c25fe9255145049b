// The reading half of the bulk import: the file read in stretches by a pool of workers.
#include "BulkRead.h"

#include "import/core/LineScan.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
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

constexpr size_t kMaxAddress = 23;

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

// One stretch as its worker leaves it: the readings of each sensor and month in runs, and the
// lines that need what the stretches before leave (a sensor's lines up to the first line by
// which the stretch itself has given every value that the options read).
struct TStretch {
    struct THeadLine {
        size_t Seq; // the line's place among the stretch's lines
        TLineValues V;
    };
    struct TRun {
        size_t Seq; // of its first line
        uint16_t Sensor = 0;
        int Month = 0;
        TZArray Readings;
    };
    struct TSensorEnd {
        bool Complete = false; // the stretch gave every value: Rec is the state at its end
        TZData Rec;
        int LastRun = -1; // the run of the sensor's last reading in the stretch
    };
    std::vector<THeadLine> Head;
    std::vector<TRun> Runs;
    std::array<TSensorEnd, kMaxAddress + 1> End;
    size_t BadAddress = 0;
    TStatus Status;
    bool Done = false;
};

// Parses the used lines that begin in [from, to) and groups their readings (lines without a
// sensor left out), with a reader that each worker keeps from stretch to stretch.
template <class Ch>
void ParseRange(TUsedLines<Ch>& lines, const TImportOptions& o, qint64 from, qint64 to,
                TStretch& out) {
    // Past the first line every line read lies behind the first used one.
    if (TStatus st = lines.Seek(from, from > 0 ? std::max<qint64>(o.FLine, 2) : 1); !st) {
        out.Status = st;
        return;
    }
    lines.SetEnd(to);
    TFieldCutter<Ch> cut(o);
    TTimeCache<Ch> cache;
    const TDatColOrder& c = o.Cols;
    const int lastCol = std::max({c[dcTime], c[dcAdr], c[dcEnergy], c[dcPeakPower]});
    const uint8_t needed =
        uint8_t(HasT | (c[dcEnergy] > 0 ? HasE : 0) | (c[dcPeakPower] > 0 ? HasP : 0));
    std::array<uint8_t, kMaxAddress + 1> known{};
    std::array<int, kMaxAddress + 1> run;
    run.fill(-1);
    for (size_t nr = 1; nr <= kMaxAddress; ++nr) out.End[nr].Rec.Nr = uint16_t(nr);
    const Ch none = Ch(0);
    TView<Ch> rest;
    size_t seq = 0;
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
        if (valid && badNr) ++out.BadAddress; // counted, so that the summary names them
        if (!valid || !hasNr) continue;       // no sensor, no group
        const size_t at = seq++;
        TStretch::TSensorEnd& s = out.End[v.Nr];
        if (v.Has & HasT) s.Rec.Zeit = v.T;
        if (v.Has & HasE) s.Rec.E = v.E;
        if (v.Has & HasP) s.Rec.P = v.P;
        known[v.Nr] |= v.Has;
        if ((known[v.Nr] & needed) != needed) {
            out.Head.push_back({at, v}); // its values come partly from before the stretch
            continue;
        }
        s.Complete = true;
        if (!InReadingRange(s.Rec.Zeit)) continue;
        const int key = MonthKey(s.Rec.Zeit);
        int& r = run[v.Nr];
        if (r < 0 || out.Runs[size_t(r)].Month != key) {
            r = -1;
            for (size_t i = 0; i < out.Runs.size(); ++i)
                if (out.Runs[i].Sensor == v.Nr && out.Runs[i].Month == key) r = int(i);
            if (r < 0) {
                r = int(out.Runs.size());
                out.Runs.push_back({at, v.Nr, key, {}});
            }
        }
        out.Runs[size_t(r)].Readings.push_back(s.Rec);
        s.LastRun = r;
    }
    out.Status = lines.Status();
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

// Puts the stretches together in file order: the runs join their groups whole, the head
// lines are finished with what the stretches before left. Then each group's interval, as the
// single import of a month gives it: from the month's second reading, or, for a month of one
// reading, from the sensor's last reading after it.
class TJoiner {
public:
    explicit TJoiner(std::vector<TBulkGroup>& groups) : FGroups(groups) {
        for (size_t nr = 0; nr < FSensors.size(); ++nr) {
            FSensors[nr].Rec.Nr = uint16_t(nr);
            FSensors[nr].Rec.Iv = 5;
        }
    }

    void Add(TStretch& st) {
        std::vector<int> runGroup(st.Runs.size(), -1);
        size_t h = 0, r = 0;
        // In line order, so that the groups stand in the order of their first lines.
        while (h < st.Head.size() || r < st.Runs.size()) {
            if (r >= st.Runs.size() || (h < st.Head.size() && st.Head[h].Seq < st.Runs[r].Seq)) {
                AddHead(st.Head[h++].V);
                continue;
            }
            TStretch::TRun& run = st.Runs[r];
            const int g = GroupOf(run.Sensor, run.Month);
            runGroup[r++] = g;
            FGroups[size_t(g)].Count += run.Readings.size();
            FGroups[size_t(g)].Pieces.push_back(std::move(run.Readings));
        }
        for (size_t nr = 1; nr <= kMaxAddress; ++nr) {
            const TStretch::TSensorEnd& e = st.End[nr];
            if (!e.Complete) continue;
            TSensor& s = FSensors[nr];
            s.Rec = e.Rec;
            s.Rec.Iv = 5;
            if (e.LastRun >= 0) {
                s.LastGroup = runGroup[size_t(e.LastRun)];
                s.Last = FGroups[size_t(s.LastGroup)].Pieces.back().back().Zeit;
            }
        }
    }

    void SetIntervals() {
        for (TBulkGroup& g : FGroups) {
            const TSensor& s = FSensors[size_t(g.Sensor)];
            TDateTime next = 0;
            if (g.Count >= 2) {
                const TZArray& first = g.Pieces.front();
                next = first.size() >= 2 ? first[1].Zeit : g.Pieces[1].front().Zeit;
            } else if (s.LastGroup >= 0 && &FGroups[size_t(s.LastGroup)] != &g) {
                next = s.Last;
            } else {
                continue; // no later reading of the sensor: the interval stays
            }
            const double minutes = std::abs(next + OneSecond - g.First().Zeit) * 1440.0;
            g.Iv = static_cast<uint16_t>(static_cast<int64_t>(minutes));
        }
    }

private:
    struct TSensor {
        TZData Rec;
        int LastGroup = -1; // the group of the sensor's last reading so far
        TDateTime Last = 0; // and its time
    };

    void AddHead(const TLineValues& v) {
        TSensor& s = FSensors[v.Nr];
        if (v.Has & HasT) s.Rec.Zeit = v.T;
        if (v.Has & HasE) s.Rec.E = v.E;
        if (v.Has & HasP) s.Rec.P = v.P;
        if (!InReadingRange(s.Rec.Zeit)) return; // no time read for this sensor yet
        const int g = GroupOf(v.Nr, MonthKey(s.Rec.Zeit));
        FGroups[size_t(g)].Add(s.Rec);
        s.LastGroup = g;
        s.Last = s.Rec.Zeit;
    }

    int GroupOf(int sensor, int key) {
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
    std::array<TSensor, kMaxAddress + 1> FSensors;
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

    // The stretches, cut at line starts.
    std::vector<qint64> cuts{0};
    while (cuts.back() < size) {
        const qint64 want = std::max(firstUsed.value(), cuts.back() + stretchBytes);
        cuts.push_back(std::max(cuts.back() + 1, LineStartFrom(f, want, size)));
    }
    cuts.back() = std::min(cuts.back(), size);
    const size_t count = cuts.size() - 1;
    std::vector<TStretch> stretches(count);

    // One pool for the whole file: each worker takes the next stretch, parses and groups it.
    const size_t threads = std::min(size_t(Threads()), std::max<size_t>(count, 1));
    std::vector<std::unique_ptr<TUsedLines<Ch>>> readers;
    for (size_t k = 0; k < threads; ++k) {
        readers.push_back(std::make_unique<TUsedLines<Ch>>(fileName, o, enc));
        if (TStatus st = readers.back()->Open(); !st) return TError{st.error()};
    }
    std::mutex mu;
    std::condition_variable done;
    std::atomic<size_t> next{0};
    std::atomic<bool> stop{false};
    std::vector<std::thread> pool;
    for (size_t k = 0; k < threads; ++k)
        pool.emplace_back([&, k] {
            for (size_t i; !stop && (i = next++) < count;) {
                ParseRange<Ch>(*readers[k], o, cuts[i], cuts[i + 1], stretches[i]);
                {
                    std::lock_guard lock(mu);
                    stretches[i].Done = true;
                }
                done.notify_all();
            }
        });
    // The stretches are joined in file order as they are done.
    TJoiner joiner(groups);
    TResult<bool> result = true;
    for (size_t i = 0; i < count; ++i) {
        {
            std::unique_lock lock(mu);
            done.wait(lock, [&] { return stretches[i].Done; });
        }
        TStretch& st = stretches[i];
        if (!st.Status) {
            result = TError{st.Status.error()};
            break;
        }
        joiner.Add(st);
        badAddress += st.BadAddress;
        st = TStretch(); // its memory goes now
        if (progress && !progress(int(cuts[i + 1] * 499 / std::max<qint64>(size, 1)))) {
            result = false;
            break;
        }
    }
    stop = true;
    for (std::thread& t : pool) t.join();
    if (result && result.value()) joiner.SetIntervals();
    return result;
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
