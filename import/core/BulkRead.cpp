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
#include <limits>
#include <map>
#include <memory>
#include <mutex>
#include <set>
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
// lines are finished with what the stretches before left. Each group's interval is the one
// the single import of a month gives it: from the month's second reading, or, for a month of
// one reading, from the sensor's last reading after it (known only at the end of the file).
class TJoiner {
public:
    using TKeyOf = std::pair<int, int>; // sensor, month
    // What the sensors' lines left before a stretch: the values its head lines take.
    using TState = std::array<TZData, kMaxAddress + 1>;
    struct TKey {
        int Group = -1;                  // in FGroups while the month is open
        bool Finished = false;           // handed on
        bool Again = false;              // had lines after that
        size_t Count = 0;                // its readings in all the stretches joined
        std::vector<uint32_t> Stretches; // those that hold its lines
    };

    TJoiner() {
        for (size_t nr = 0; nr < FSensors.size(); ++nr) {
            FSensors[nr].Rec.Nr = uint16_t(nr);
            FSensors[nr].Rec.Iv = 5;
        }
    }

    // Only the lines of these months are kept (reading months again).
    void KeepOnly(std::set<TKeyOf> keys) { FKeep = std::move(keys); }
    TState State() const {
        TState s;
        for (size_t nr = 0; nr < s.size(); ++nr) s[nr] = FSensors[nr].Rec;
        return s;
    }
    void SetState(const TState& s) {
        for (size_t nr = 0; nr < s.size(); ++nr) FSensors[nr].Rec = s[nr];
    }

    void Add(TStretch& st, uint32_t index) {
        FIndex = index;
        FLeast = std::numeric_limits<int>::max();
        size_t h = 0, r = 0;
        std::vector<TDateTime> lastOfRun(st.Runs.size());
        // In line order, so that the groups stand in the order of their first lines.
        while (h < st.Head.size() || r < st.Runs.size()) {
            if (r >= st.Runs.size() || (h < st.Head.size() && st.Head[h].Seq < st.Runs[r].Seq)) {
                AddHead(st.Head[h++].V);
                continue;
            }
            TStretch::TRun& run = st.Runs[r];
            lastOfRun[r++] = run.Readings.back().Zeit;
            TKey* k = Touch(run.Sensor, run.Month);
            if (!k) continue;
            k->Count += run.Readings.size();
            if (k->Group < 0) continue; // finished before: it is read again
            TBulkGroup& g = FGroups[size_t(k->Group)];
            g.Count += run.Readings.size();
            g.Pieces.push_back(std::move(run.Readings));
        }
        for (size_t nr = 1; nr <= kMaxAddress; ++nr) {
            const TStretch::TSensorEnd& e = st.End[nr];
            if (!e.Complete) continue;
            TSensor& s = FSensors[nr];
            s.Rec = e.Rec;
            s.Rec.Iv = 5;
            if (e.LastRun >= 0) {
                s.LastMonth = st.Runs[size_t(e.LastRun)].Month;
                s.Last = lastOfRun[size_t(e.LastRun)];
            }
        }
    }

    // The groups of the months before the least month of the stretch joined last (every
    // sensor is past them, if the file is in time order), but those of a lone reading.
    void TakeFinished(std::vector<TBulkGroup>& out) {
        if (FLeast == std::numeric_limits<int>::max()) return; // the stretch had no reading
        std::vector<TBulkGroup> open;
        for (TBulkGroup& g : FGroups) {
            TKey& k = FKeys[{g.Sensor, g.Month}];
            if (g.Month < FLeast && g.Count >= 2) {
                SetInterval(g);
                k.Group = -1;
                k.Finished = true;
                out.push_back(std::move(g));
            } else {
                k.Group = int(open.size());
                open.push_back(std::move(g));
            }
        }
        FGroups = std::move(open);
    }

    // The groups still open, with their intervals.
    void TakeRest(std::vector<TBulkGroup>& out) {
        for (TBulkGroup& g : FGroups) {
            SetInterval(g);
            FKeys[{g.Sensor, g.Month}].Group = -1;
            out.push_back(std::move(g));
        }
        FGroups.clear();
    }

    const std::map<TKeyOf, TKey>& Keys() const { return FKeys; }

private:
    struct TSensor {
        TZData Rec;
        int LastMonth = -1; // of the sensor's last reading so far
        TDateTime Last = 0; // and its time
    };

    void SetInterval(TBulkGroup& g) const {
        const TSensor& s = FSensors[size_t(g.Sensor)];
        TDateTime next = 0;
        if (g.Count >= 2) {
            const TZArray& first = g.Pieces.front();
            next = first.size() >= 2 ? first[1].Zeit : g.Pieces[1].front().Zeit;
        } else if (s.LastMonth >= 0 && s.LastMonth != g.Month) {
            next = s.Last;
        } else {
            return; // no later reading of the sensor: the interval stays
        }
        const double minutes = std::abs(next + OneSecond - g.First().Zeit) * 1440.0;
        g.Iv = static_cast<uint16_t>(static_cast<int64_t>(minutes));
    }

    void AddHead(const TLineValues& v) {
        TSensor& s = FSensors[v.Nr];
        if (v.Has & HasT) s.Rec.Zeit = v.T;
        if (v.Has & HasE) s.Rec.E = v.E;
        if (v.Has & HasP) s.Rec.P = v.P;
        if (!InReadingRange(s.Rec.Zeit)) return; // no time read for this sensor yet
        const int month = MonthKey(s.Rec.Zeit);
        s.LastMonth = month;
        s.Last = s.Rec.Zeit;
        TKey* k = Touch(v.Nr, month);
        if (!k) return;
        ++k->Count;
        if (k->Group >= 0) FGroups[size_t(k->Group)].Add(s.Rec);
    }

    // The month's entry, its group made when it has none yet; null for a month not kept.
    TKey* Touch(int sensor, int month) {
        if (!FKeep.empty() && !FKeep.count({sensor, month})) return nullptr;
        TKey& k = FKeys[{sensor, month}];
        FLeast = std::min(FLeast, month);
        if (k.Stretches.empty() || k.Stretches.back() != FIndex) k.Stretches.push_back(FIndex);
        if (k.Finished) {
            k.Again = true;
            return &k;
        }
        if (k.Group < 0) {
            TBulkGroup g;
            g.Sensor = sensor;
            g.Month = month;
            g.From = EncodeDate(month / 12, month % 12 + 1, 1);
            g.To = IncMonth(g.From, 1);
            k.Group = int(FGroups.size());
            FGroups.push_back(std::move(g));
        }
        return &k;
    }

    std::vector<TBulkGroup> FGroups; // the open months in the order of their first lines
    std::array<TSensor, kMaxAddress + 1> FSensors;
    std::map<TKeyOf, TKey> FKeys;
    std::set<TKeyOf> FKeep;
    uint32_t FIndex = 0; // of the stretch being joined
    int FLeast = 0;      // the least month it touched
};

} // namespace

class TBulkReader::TImpl {
public:
    virtual ~TImpl() = default;
    virtual TResult<bool> Read(const TBulkProgress& progress, std::vector<TBulkGroup>& rest,
                               const TBulkGroups& finished) = 0;
    virtual TResult<bool> ReadAgain(const TBulkGroups& again, size_t maxReadings) = 0;
    size_t BadAddress = 0;
};

namespace {

template <class Ch> class TReaderOf : public TBulkReader::TImpl {
public:
    TReaderOf(const QString& fileName, const TImportOptions& o, qint64 stretchBytes)
        : FName(fileName), FOptions(o), FStretchBytes(std::max<qint64>(stretchBytes, 1)) {}

    TResult<bool> Read(const TBulkProgress& progress, std::vector<TBulkGroup>& rest,
                       const TBulkGroups& finished) override {
        if (TStatus st = Prepare(); !st) return TError{st.error()};
        const size_t count = FCuts.size() - 1;
        std::vector<TStretch> stretches(count);
        // One pool for the whole file: each worker takes the next stretch, parses and groups
        // it, but runs no further ahead of the joining than its readings may hold memory.
        const size_t threads = std::min(size_t(Threads()), std::max<size_t>(count, 1));
        const size_t ahead = 2 * threads;
        std::vector<std::unique_ptr<TUsedLines<Ch>>> readers;
        for (size_t k = 0; k < threads; ++k) {
            readers.push_back(std::make_unique<TUsedLines<Ch>>(FName, FOptions, FEnc));
            if (TStatus st = readers.back()->Open(); !st) return TError{st.error()};
        }
        std::mutex mu;
        std::condition_variable parsed, room; // a stretch is parsed; one more may be
        size_t next = 0, joined = 0;
        bool stop = false;
        std::vector<std::thread> pool;
        for (size_t k = 0; k < threads; ++k)
            pool.emplace_back([&, k] {
                for (;;) {
                    size_t i;
                    {
                        std::unique_lock lock(mu);
                        room.wait(lock,
                                  [&] { return stop || next >= count || next < joined + ahead; });
                        if (stop || next >= count) return;
                        i = next++;
                    }
                    ParseRange<Ch>(*readers[k], FOptions, FCuts[i], FCuts[i + 1], stretches[i]);
                    {
                        std::lock_guard lock(mu);
                        stretches[i].Done = true;
                    }
                    parsed.notify_one();
                }
            });
        // The stretches are joined in file order as they are done.
        TResult<bool> result = true;
        std::vector<TBulkGroup> done;
        for (size_t i = 0; i < count; ++i) {
            {
                std::unique_lock lock(mu);
                parsed.wait(lock, [&] { return stretches[i].Done; });
            }
            TStretch& st = stretches[i];
            if (!st.Status) {
                result = TError{st.Status.error()};
                break;
            }
            FStates.push_back(FJoiner.State());
            FJoiner.Add(st, uint32_t(i));
            BadAddress += st.BadAddress;
            st = TStretch(); // its memory goes now
            {
                std::lock_guard lock(mu);
                joined = i + 1;
            }
            room.notify_one();
            if (finished) {
                FJoiner.TakeFinished(done);
                if (!done.empty()) finished(done);
                done.clear();
            }
            if (progress && !progress(int(FCuts[i + 1] * 499 / std::max<qint64>(FSize, 1)))) {
                result = false;
                break;
            }
        }
        {
            std::lock_guard lock(mu);
            stop = true;
        }
        room.notify_all();
        for (std::thread& t : pool) t.join();
        if (result && result.value()) FJoiner.TakeRest(rest);
        return result;
    }

    TResult<bool> ReadAgain(const TBulkGroups& again, size_t maxReadings) override {
        // In batches of months, each with the stretches that hold them.
        std::vector<std::pair<TJoiner::TKeyOf, const TJoiner::TKey*>> keys;
        for (const auto& [key, k] : FJoiner.Keys())
            if (k.Again) keys.push_back({key, &k});
        std::stable_sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) {
            return a.first.second < b.first.second;
        });
        TUsedLines<Ch> lines(FName, FOptions, FEnc);
        if (!keys.empty())
            if (TStatus st = lines.Open(); !st) return TError{st.error()};
        for (size_t from = 0; from < keys.size();) {
            std::set<TJoiner::TKeyOf> batch;
            std::set<uint32_t> stretches;
            size_t readings = 0;
            for (; from < keys.size() && (batch.empty() || readings < maxReadings); ++from) {
                batch.insert(keys[from].first);
                readings += keys[from].second->Count;
                stretches.insert(keys[from].second->Stretches.begin(),
                                 keys[from].second->Stretches.end());
            }
            TJoiner joiner;
            joiner.KeepOnly(std::move(batch));
            for (const uint32_t i : stretches) {
                TStretch st;
                ParseRange<Ch>(lines, FOptions, FCuts[i], FCuts[i + 1], st);
                if (!st.Status) return TError{st.Status.error()};
                joiner.SetState(FStates[i]);
                joiner.Add(st, i);
            }
            std::vector<TBulkGroup> groups;
            joiner.TakeRest(groups);
            for (TBulkGroup& g : groups) g.Again = true;
            if (!groups.empty()) again(groups);
        }
        return true;
    }

private:
    // The encoding, where the first line read begins, and the stretches, cut at line starts.
    TStatus Prepare() {
        FSize = QFileInfo(FName).size();
        // The encoding matters for decoded text, and for bytes only with a byte order mark.
        {
            TLineReader probe(FName); // also reports a file that cannot be read
            if (TStatus st = probe.Open(); !st) return st;
            std::string_view first;
            if (std::is_same_v<Ch, char16_t> || (probe.Next(first) && StartsWithUtf8Bom(first)))
                FEnc = DetectTextEncoding(FName);
            if (TStatus st = probe.Status(); !st) return st;
        }
        const TResult<qint64> firstUsed = OffsetOfLine(FName, FOptions.FLine);
        if (!firstUsed) return TError{firstUsed.error()};
        QFile f(FName);
        if (!f.open(QIODevice::ReadOnly)) return TError{ReadErrorText(FName, f.errorString())};
        FCuts = {0};
        while (FCuts.back() < FSize) {
            const qint64 want = std::max(firstUsed.value(), FCuts.back() + FStretchBytes);
            FCuts.push_back(std::max(FCuts.back() + 1, LineStartFrom(f, want, FSize)));
        }
        FCuts.back() = std::min(FCuts.back(), FSize);
        return {};
    }

    QString FName;
    TImportOptions FOptions;
    qint64 FStretchBytes;
    qint64 FSize = 0;
    TTextEncoding FEnc = TTextEncoding::Cp1252;
    std::vector<qint64> FCuts;
    std::vector<TJoiner::TState> FStates; // before each stretch joined
    TJoiner FJoiner;
};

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
    Readings(all);
    return all;
}

void TBulkGroup::Readings(TZArray& all) const {
    all.clear();
    all.reserve(Count);
    for (const TZArray& p : Pieces) all.insert(all.end(), p.begin(), p.end());
    for (TZData& r : all) r.Iv = Iv;
}

TBulkReader::TBulkReader(const QString& fileName, const TImportOptions& options,
                         qint64 stretchBytes) {
    if (NeedsDecoding(options))
        FImpl = std::make_unique<TReaderOf<char16_t>>(fileName, options, stretchBytes);
    else
        FImpl = std::make_unique<TReaderOf<char>>(fileName, options, stretchBytes);
}

TBulkReader::~TBulkReader() = default;

TResult<bool> TBulkReader::Read(const TBulkProgress& progress, std::vector<TBulkGroup>& rest,
                                const TBulkGroups& finished) {
    return FImpl->Read(progress, rest, finished);
}

size_t TBulkReader::BadAddressLines() const {
    return FImpl->BadAddress;
}

TResult<bool> TBulkReader::ReadAgain(const TBulkGroups& again, size_t maxReadings) {
    return FImpl->ReadAgain(again, maxReadings);
}

TResult<bool> ReadBulkGroups(const QString& fileName, const TImportOptions& options,
                             const TBulkProgress& progress, std::vector<TBulkGroup>& groups,
                             size_t* badAddressLines, qint64 stretchBytes) {
    TBulkReader reader(fileName, options, stretchBytes);
    const TResult<bool> r = reader.Read(progress, groups);
    if (badAddressLines) *badAddressLines = reader.BadAddressLines();
    return r;
}
