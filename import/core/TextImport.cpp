#include "TextImport.h"

#include "import/core/FieldScan.h"
#include "import/core/TextLines.h"
#include "platform/DateFormat.h"
#include "store/MonthStore.h"

#include <cmath>

using namespace fieldscan;

namespace {

// Decoding only matters when one of the special characters is not ASCII: the values of a
// reading are ASCII in every encoding, so otherwise the bytes are parsed as they stand.
bool NeedsDecoding(const TImportOptions& o) {
    return o.Delim.unicode() >= 0x80 || o.Quote.unicode() >= 0x80 || o.Dec.unicode() >= 0x80;
}

template <class Ch> struct TFieldCutter {
    Ch Delim, Quote, Dec;
    bool Quoted;
    std::basic_string<Ch> QuoteScratch, FloatScratch;

    explicit TFieldCutter(const TImportOptions& o)
        : Delim(Ch(o.Delim.unicode())), Quote(Ch(o.Quote.unicode())), Dec(Ch(o.Dec.unicode())),
          Quoted(o.Quote.unicode() != 0) {}

    TView<Ch> Next(TView<Ch>& rest) {
        return Quoted ? NextQuotedField(rest, Delim, Quote, QuoteScratch) : NextField(rest, Delim);
    }
};

// Lines in a row usually carry the same time (one line per sensor): read each text once.
template <class Ch> struct TTimeCache {
    std::basic_string<Ch> Text;
    TDateTime Value = 0;
    bool Valid = false, Filled = false;

    bool Scan(TView<Ch> field, int tmKorr, TDateTime& t) {
        if (!Filled || TView<Ch>(Text) != field) {
            Text.assign(field);
            Valid = ScanDateTime(field, tmKorr, Value);
            Filled = true;
        }
        t = Value;
        return Valid;
    }
};

// Calls fn(line) for every used line: not empty and not before the first line.
template <class Ch, class Fn>
bool ForEachUsedLine(const QString& fileName, const TImportOptions& o, QString& error, Fn&& fn) {
    TTextEncoding enc = TTextEncoding::Cp1252;
    bool encKnown = false;
    if constexpr (std::is_same_v<Ch, char16_t>) {
        enc = DetectTextEncoding(fileName);
        encKnown = true;
    }
    TLineReader reader(fileName);
    if (!reader.Open()) {
        error = reader.ErrorString();
        return false;
    }
    QString text;
    std::string_view line;
    while (reader.Next(line)) {
        if (reader.LineNumber() == 1 && StartsWithUtf8Bom(line)) {
            if (!encKnown) enc = DetectTextEncoding(fileName);
            if (enc == TTextEncoding::Utf8) line.remove_prefix(3);
        }
        if (line.empty() || reader.LineNumber() < o.FLine) continue;
        if constexpr (std::is_same_v<Ch, char16_t>) {
            text = DecodeLine(line, enc);
            fn(TView<char16_t>(reinterpret_cast<const char16_t*>(text.utf16()),
                               size_t(text.size())));
        } else {
            fn(line);
        }
    }
    if (reader.Failed()) {
        error = reader.ErrorString();
        return false;
    }
    return true;
}

template <class Ch>
TTimeSpan ReadTimeSpanT(const QString& fileName, const TImportOptions& o, TDateTime now) {
    TTimeSpan span;
    span.First = IncMonth(now, 12);
    span.Last = 0;
    TFieldCutter<Ch> cut(o);
    TTimeCache<Ch> cache;
    const int tcol = o.Cols[dcTime];
    span.Ok = ForEachUsedLine<Ch>(fileName, o, span.Error, [&](TView<Ch> rest) {
        TView<Ch> f;
        int col = 0;
        while (!rest.empty() && col < tcol) {
            f = cut.Next(rest);
            ++col;
        }
        TDateTime t = 0;
        if (col == tcol && !f.empty() && cache.Scan(f, o.TmKorr, t)) {
            if (t < span.First) span.First = t;
            if (t > span.Last) span.Last = t;
        }
    });
    return span;
}

template <class Ch>
TCollected CollectReadingsT(const QString& fileName, const TImportOptions& o, int sensor,
                            TDateTime adt) {
    TCollected res;
    TFieldCutter<Ch> cut(o);
    TTimeCache<Ch> cache;
    // One record for the whole run: what a line lacks keeps the value read last.
    TZData rec;
    rec.Zeit = 0;
    rec.Nr = 0;
    rec.Iv = 5;
    rec.E = 0;
    rec.P = 0;
    const TDatColOrder& c = o.Cols;
    const Ch none = Ch(0); // never in a field: the scanners read all of it
    const TDateTime monthStart = StartOfTheMonth(adt);
    const TDateTime monthEnd = IncMonth(monthStart, 1);
    res.Ok = ForEachUsedLine<Ch>(fileName, o, res.Error, [&](TView<Ch> rest) {
        int col = 0;
        while (!rest.empty()) {
            TView<Ch> f = cut.Next(rest);
            ++col;
            if (f.empty()) continue;
            if (col == c[dcTime] && !cache.Scan(f, o.TmKorr, rec.Zeit)) return;
            if (col == c[dcAdr] && (!ScanWord(f, none, rec.Nr) || rec.Nr != sensor)) return;
            if (col == c[dcEnergy] && !ScanFloat(f, none, cut.Dec, rec.E, cut.FloatScratch)) return;
            if (col == c[dcPeakPower] && !ScanFloat(f, none, cut.Dec, rec.P, cut.FloatScratch))
                return;
        }
        TZArray& got = res.Readings;
        if (got.size() == 1) {
            const double minutes = std::abs(rec.Zeit + OneSecond - got[0].Zeit) * 1440.0;
            rec.Iv = static_cast<uint16_t>(static_cast<int64_t>(minutes));
            got[0].Iv = rec.Iv;
        }
        // Same month and year as adt (dates before 1899 are compared the long way).
        const bool inMonth = rec.Zeit >= 0 && monthStart >= 0
                                 ? rec.Zeit >= monthStart && rec.Zeit < monthEnd
                                 : IsSameMonth(rec.Zeit, adt);
        if (inMonth) got.push_back(rec);
    });
    if (!res.Ok) res.Readings.clear();
    return res;
}

} // namespace

TTimeSpan ReadTimeSpan(const QString& fileName, const TImportOptions& options, TDateTime now) {
    return NeedsDecoding(options) ? ReadTimeSpanT<char16_t>(fileName, options, now)
                                  : ReadTimeSpanT<char>(fileName, options, now);
}

TCollected CollectReadings(const QString& fileName, const TImportOptions& options, int sensor,
                           TDateTime adt) {
    return NeedsDecoding(options) ? CollectReadingsT<char16_t>(fileName, options, sensor, adt)
                                  : CollectReadingsT<char>(fileName, options, sensor, adt);
}

TImportResult ImportSpan(const QString& fileName, const TImportOptions& options,
                         const TTimeSpan& span, bool overwrite, int sensor, TDisplayMode mode,
                         TDateTime displayStart, TDataArray& mdata, int& mlen) {
    TImportResult r;
    const TCollected got = CollectReadings(fileName, options, sensor, displayStart);
    if (!got.Ok) {
        r.Status = isReadError;
        r.Error = got.Error;
        return r;
    }
    TMergeOptions m;
    m.Overwrite = overwrite;
    m.OverFrom = span.First;
    m.OverTo = span.Last;
    m.RunningTotal = mode != dmStrom && options.Cols[dcPeakPower] == 0;
    const TMergeResult mr = MergeReadings(mdata, mlen, got.Readings, m);
    r.Position = mr.Position;
    r.Collected = int(got.Readings.size());
    switch (mr.Status) {
    case msEmpty:
        r.Status = isNoData;
        break;
    case msDuplicate:
        r.Status = isDuplicate;
        break;
    case msInserted:
        r.Status = isImported;
        r.Count = int(got.Readings.size());
        break;
    }
    return r;
}

TImportResult ImportFile(const QString& fileName, const TImportOptions& options,
                         const TImportHost& host, TDataArray& mdata, int& mlen) {
    const TTimeSpan span = ReadTimeSpan(fileName, options, host.Now);
    if (!span.Ok) {
        TImportResult r;
        r.Status = isReadError;
        r.Error = span.Error;
        return r;
    }
    bool overwrite = false;
    if (!IsSameMonth(span.First, host.DisplayStart()))
        overwrite = host.AskMoveDisplay && host.AskMoveDisplay(span.First, span.Last);
    return ImportSpan(fileName, options, span, overwrite, host.Sensor, host.Mode,
                      host.DisplayStart(), mdata, mlen);
}

QString ReadErrorText(const QString& fileName, const QString& reason) {
    return QStringLiteral("Die Datei \"%1\" kann nicht gelesen werden:\n%2").arg(fileName, reason);
}

QString MoveDisplayQuestion(TDateTime first, TDateTime last) {
    return QStringLiteral("Die Importdatei enthält Daten für den Zeitraum\nvon ") +
           DateToStr(first) + QLatin1Char(' ') + TimeToStr(first) + QStringLiteral(" bis ") +
           DateToStr(last) + QLatin1Char(' ') + TimeToStr(last) +
           QStringLiteral(".\nSollen die Anzeige angepasst und vorhandene Daten überschrieben "
                          "werden?");
}
