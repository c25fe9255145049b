// Importing readings from a delimited text file into the month on display.
#include "TextImport.h"

#include "import/core/LineScan.h"
#include "platform/DateFormat.h"
#include "store/MonthStore.h"

#include <cmath>

using namespace fieldscan;
using namespace linescan;

namespace {

template <class Ch>
TResult<TTimeSpan> ReadTimeSpanT(const QString& fileName, const TImportOptions& o) {
    TTimeSpan span;
    TFieldCutter<Ch> cut(o);
    TTimeCache<Ch> cache;
    const int tcol = o.Cols[dcTime];
    TUsedLines<Ch> lines(fileName, o);
    if (TStatus st = lines.Open(); !st) return TError{st.error()};
    TMonthStretch* last = nullptr; // the month of the line before, looked up once per change
    int lastKey = -1;
    TView<Ch> rest;
    while (lines.Next(rest)) {
        TView<Ch> f;
        int col = 0;
        while (!rest.empty() && col < tcol) {
            f = cut.Next(rest);
            ++col;
        }
        TDateTime t = 0;
        if (col != tcol || f.empty() || !cache.Scan(f, o.TmKorr, t)) continue;
        if (!span.Any || t < span.First) span.First = t;
        if (!span.Any || t > span.Last) span.Last = t;
        span.Any = true;
        if (cache.Month != lastKey || !last) {
            lastKey = cache.Month;
            auto [it, added] = span.Months.try_emplace(lastKey);
            last = &it->second;
            if (added) {
                last->FirstOffset = lines.LineOffset();
                last->FirstLine = lines.LineNumber();
            }
        }
        last->LastOffset = lines.LineOffset();
        last->LastLine = lines.LineNumber();
    }
    if (TStatus st = lines.Status(); !st) return TError{st.error()};
    return span;
}

// The second pass. With a stretch it starts at the month's first line and ends as soon as no
// later line can be taken; it falls back to the whole file when a kept line would use a value
// carried over from a line before the stretch.
template <class Ch> class TCollector {
public:
    TCollector(const QString& fileName, const TImportOptions& o, int sensor, TDateTime adt)
        : FName(fileName), FOpt(o), FSensor(sensor), FAdt(adt) {
        for (int k = 0; k < 4; ++k)
            if (o.Cols[k] > 0) FAssigned |= 1u << k;
    }

    TResult<TZArray> Run(const TMonthStretch* stretch) {
        if (stretch) {
            TResult<bool> r = Pass(stretch);
            if (!r) return TError{r.error()};
            if (r.value()) return std::move(FGot);
        }
        TResult<bool> r = Pass(nullptr);
        if (!r) return TError{r.error()};
        return std::move(FGot);
    }

private:
    // True when done; false when the stretch cannot stand for the whole file.
    TResult<bool> Pass(const TMonthStretch* stretch) {
        FGot.clear();
        TFieldCutter<Ch> cut(FOpt);
        TTimeCache<Ch> cache;
        // One record for the whole run: what a line lacks keeps the value read last.
        TZData rec;
        rec.Zeit = 0;
        rec.Nr = 0;
        rec.Iv = 5;
        rec.E = 0;
        rec.P = 0;
        unsigned set = 0; // the values read into rec during this pass
        const TDatColOrder& c = FOpt.Cols;
        const Ch none = Ch(0); // never in a field: the scanners read all of it
        const TDateTime monthStart = StartOfTheMonth(FAdt);
        const TDateTime monthEnd = IncMonth(monthStart, 1);
        auto inMonth = [&](TDateTime t) {
            // Same month and year as adt (dates before 1899 are compared the long way).
            return t >= 0 && monthStart >= 0 ? t >= monthStart && t < monthEnd
                                             : IsSameMonth(t, FAdt);
        };
        TUsedLines<Ch> lines(FName, FOpt);
        if (TStatus st = lines.Open(); !st) return TError{st.error()};
        if (stretch)
            if (TStatus st = lines.Seek(stretch->FirstOffset, stretch->FirstLine); !st)
                return TError{st.error()};
        TView<Ch> rest;
        while (lines.Next(rest)) {
            // Behind the month's last line a line is taken only with a time carried over, and
            // the interval may still wait for its second line.
            if (stretch && lines.LineOffset() > stretch->LastOffset && FGot.size() != 1 &&
                !inMonth(rec.Zeit))
                break;
            int col = 0;
            bool valid = true;
            while (!rest.empty() && valid) {
                TView<Ch> f = cut.Next(rest);
                ++col;
                if (f.empty()) continue;
                if (col == c[dcTime]) {
                    set |= 1u << dcTime;
                    valid = cache.Scan(f, FOpt.TmKorr, rec.Zeit);
                    if (!valid) break;
                }
                if (col == c[dcAdr]) {
                    set |= 1u << dcAdr;
                    valid = ScanWord(f, none, rec.Nr) && rec.Nr == FSensor;
                    if (!valid) break;
                }
                if (col == c[dcEnergy]) {
                    set |= 1u << dcEnergy;
                    valid = ScanFloat(f, none, cut.Dec, rec.E, cut.FloatScratch);
                    if (!valid) break;
                }
                if (col == c[dcPeakPower]) {
                    set |= 1u << dcPeakPower;
                    valid = ScanFloat(f, none, cut.Dec, rec.P, cut.FloatScratch);
                }
            }
            if (!valid) continue;
            if (stretch && (set & FAssigned) != FAssigned) return false;
            if (FGot.size() == 1) {
                const double minutes = std::abs(rec.Zeit + OneSecond - FGot[0].Zeit) * 1440.0;
                rec.Iv = static_cast<uint16_t>(static_cast<int64_t>(minutes));
                FGot[0].Iv = rec.Iv;
            }
            if (inMonth(rec.Zeit)) FGot.push_back(rec);
        }
        if (TStatus st = lines.Status(); !st) return TError{st.error()};
        return true;
    }

    QString FName;
    TImportOptions FOpt;
    int FSensor;
    TDateTime FAdt;
    unsigned FAssigned = 0;
    TZArray FGot;
};

} // namespace

namespace {

// Options that need decoding serve a Windows-1252 file as bytes all the same (Win1252Options).
bool AsBytes(const QString& fileName, const TImportOptions& options, TImportOptions& bytes) {
    return DetectTextEncoding(fileName) == TTextEncoding::Cp1252 && Win1252Options(options, bytes);
}

} // namespace

TResult<TTimeSpan> ReadTimeSpan(const QString& fileName, const TImportOptions& options) {
    if (!NeedsDecoding(options)) return ReadTimeSpanT<char>(fileName, options);
    if (TImportOptions bytes; AsBytes(fileName, options, bytes))
        return ReadTimeSpanT<char>(fileName, bytes);
    return ReadTimeSpanT<char16_t>(fileName, options);
}

TResult<TZArray> CollectReadings(const QString& fileName, const TImportOptions& options, int sensor,
                                 TDateTime adt, const TTimeSpan* span) {
    const TMonthStretch* stretch = nullptr;
    TMonthStretch none; // a month without lines: nothing to read but the file's first line
    if (span) {
        const auto it = InReadingRange(adt) ? span->Months.find(MonthKey(adt)) : span->Months.end();
        stretch = it != span->Months.end() ? &it->second : &none;
    }
    if (!NeedsDecoding(options))
        return TCollector<char>(fileName, options, sensor, adt).Run(stretch);
    if (TImportOptions bytes; AsBytes(fileName, options, bytes))
        return TCollector<char>(fileName, bytes, sensor, adt).Run(stretch);
    return TCollector<char16_t>(fileName, options, sensor, adt).Run(stretch);
}

TResult<TImportResult> ImportSpan(const QString& fileName, const TImportOptions& options,
                                  const TTimeSpan& span, bool overwrite, int sensor,
                                  TDisplayMode mode, TDateTime displayStart, TDataArray& mdata,
                                  int& mlen) {
    TImportResult r;
    const TResult<TZArray> got = CollectReadings(fileName, options, sensor, displayStart, &span);
    if (!got) return TError{got.error()};
    TMergeOptions m;
    m.Overwrite = overwrite;
    m.OverFrom = span.First;
    m.OverTo = span.Last;
    m.RunningTotal = mode != dmStrom && options.Cols[dcPeakPower] == 0;
    const TMergeResult mr = MergeReadings(mdata, mlen, got.value(), m);
    r.Position = mr.Position;
    r.Collected = int(got->size());
    switch (mr.Status) {
    case msEmpty:
        r.Status = isNoData;
        break;
    case msDuplicate:
        r.Status = isDuplicate;
        break;
    case msInserted:
        r.Status = isImported;
        r.Count = int(got->size());
        break;
    }
    return r;
}

TResult<TImportResult> ImportFile(const QString& fileName, const TImportOptions& options,
                                  const TImportHost& host, TDataArray& mdata, int& mlen) {
    const TResult<TTimeSpan> span = ReadTimeSpan(fileName, options);
    if (!span) return TError{span.error()};
    // Without any readable time there is nothing to move the display to.
    if (!span->Any) return TImportResult();
    bool overwrite = false;
    if (!IsSameMonth(span->First, host.DisplayStart()))
        overwrite = host.AskMoveDisplay && host.AskMoveDisplay(span->First, span->Last);
    return ImportSpan(fileName, options, span.value(), overwrite, host.Sensor, host.Mode,
                      host.DisplayStart(), mdata, mlen);
}

QString MoveDisplayQuestion(TDateTime first, TDateTime last) {
    return QStringLiteral("Die Importdatei enthält Daten für den Zeitraum\nvon ") +
           DateToStr(first) + QLatin1Char(' ') + TimeToStr(first) + QStringLiteral(" bis ") +
           DateToStr(last) + QLatin1Char(' ') + TimeToStr(last) +
           QStringLiteral(".\nSollen die Anzeige angepasst und vorhandene Daten überschrieben "
                          "werden?");
}
