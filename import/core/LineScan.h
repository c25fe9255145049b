#pragma once
// The line and field reading shared by the single and the bulk text import: used lines of a
// file, cut into fields, for bytes (char) or decoded text (char16_t).
#include "import/core/FieldScan.h"
#include "import/core/ImportOptions.h"
#include "import/core/TextLines.h"
#include "platform/Result.h"
#include "platform/TextCodec.h"

#include <QString>
#include <type_traits>

namespace linescan {

using fieldscan::TView;

// Decoding only matters when one of the special characters is not ASCII: the values of a
// reading are ASCII in every encoding, so otherwise the bytes are parsed as they stand.
inline bool NeedsDecoding(const TImportOptions& o) {
    return o.Delim.unicode() >= 0x80 || o.Quote.unicode() >= 0x80 || o.Dec.unicode() >= 0x80;
}

// The special characters outside ASCII as the bytes of a Windows-1252 file: each the one byte
// that the code page decodes to it, so that the bytes are parsed as they stand, as decoded text
// would be. False when one has no byte of its own.
inline bool Win1252Options(const TImportOptions& o, TImportOptions& bytes) {
    static const QString table = [] {
        char all[256];
        for (int i = 0; i < 256; ++i) all[i] = char(i);
        return DecodeWin1252(std::string_view(all, sizeof all));
    }();
    auto byteOf = [](QChar c, QChar& b) {
        if (c.unicode() < 0x80) return (b = c), true;
        int found = -1;
        for (int i = 0x80; i < 256; ++i)
            if (table.at(i) == c) {
                if (found >= 0) return false;
                found = i;
            }
        if (found < 0) return false;
        b = QChar(char16_t(found));
        return true;
    };
    bytes = o;
    return byteOf(o.Delim, bytes.Delim) && byteOf(o.Quote, bytes.Quote) && byteOf(o.Dec, bytes.Dec);
}

template <class Ch> struct TFieldCutter {
    Ch Delim, Quote, Dec;
    bool Quoted;
    std::basic_string<Ch> QuoteScratch, FloatScratch;

    explicit TFieldCutter(const TImportOptions& o)
        : Delim(Ch(o.Delim.unicode())), Quote(Ch(o.Quote.unicode())), Dec(Ch(o.Dec.unicode())),
          Quoted(o.Quote.unicode() != 0) {}

    TView<Ch> Next(TView<Ch>& rest) {
        return Quoted ? fieldscan::NextQuotedField(rest, Delim, Quote, QuoteScratch)
                      : fieldscan::NextField(rest, Delim);
    }
};

// Readings lie in the years the display can show; a time outside them is no reading.
inline bool InReadingRange(TDateTime t) {
    static const TDateTime from = EncodeDate(1900, 1, 1), to = EncodeDate(2101, 1, 1);
    return t >= from && t < to;
}

// Calendar month of a time in the reading range, as year * 12 + month - 1.
inline int MonthKey(TDateTime t) {
    int y, m, d;
    DecodeDate(t, y, m, d);
    return y * 12 + m - 1;
}

// Lines in a row usually carry the same time (one line per sensor): read each text once.
// A time outside the reading range is read as no time (0, false).
template <class Ch> struct TTimeCache {
    std::basic_string<Ch> Text;
    TDateTime Value = 0;
    int Month = 0; // MonthKey of Value when Valid
    bool Valid = false, Filled = false;

    bool Scan(TView<Ch> field, int tmKorr, TDateTime& t) {
        if (!Filled || TView<Ch>(Text) != field) {
            Text.assign(field);
            Valid = fieldscan::ScanDateTime(field, tmKorr, Value) && InReadingRange(Value);
            if (!Valid) Value = 0;
            if (Valid) Month = MonthKey(Value);
            Filled = true;
        }
        t = Value;
        return Valid;
    }
};

// The used lines of a file (not empty, not before the first line), as bytes or decoded.
template <class Ch> class TUsedLines {
public:
    TUsedLines(const QString& fileName, const TImportOptions& o)
        : FName(fileName), FLine(o.FLine), FReader(fileName), FDecoder(Encoding()) {}
    // With the file's encoding known already.
    TUsedLines(const QString& fileName, const TImportOptions& o, TTextEncoding enc)
        : FName(fileName), FLine(o.FLine), FEnc(enc), FEncKnown(true), FReader(fileName),
          FDecoder(enc) {}

    TStatus Open() { return FReader.Open(); }
    TStatus Seek(qint64 offset, qint64 lineNo) { return FReader.Seek(offset, lineNo); }
    void SetEnd(qint64 offset) { FReader.SetEnd(offset); }
    // False at the end of the file or on a read error (Status).
    bool Next(TView<Ch>& out) {
        std::string_view line;
        while (FReader.Next(line)) {
            if (FReader.LineNumber() == 1 && StartsWithUtf8Bom(line)) {
                if (!FEncKnown) FEnc = DetectTextEncoding(FName), FEncKnown = true;
                if (FEnc == TTextEncoding::Utf8) line.remove_prefix(3);
            }
            if (line.empty() || FReader.LineNumber() < FLine) continue;
            if constexpr (std::is_same_v<Ch, char16_t>)
                out = FDecoder.Decode(line);
            else
                out = line;
            return true;
        }
        return false;
    }
    TStatus Status() const { return FReader.Status(); }
    qint64 LineNumber() const { return FReader.LineNumber(); }
    qint64 LineOffset() const { return FReader.LineOffset(); }

private:
    // Decoded text needs the file's encoding before the first line; bytes only need it to
    // know whether a leading byte order mark belongs to the text.
    TTextEncoding Encoding() {
        if constexpr (std::is_same_v<Ch, char16_t>) {
            FEnc = DetectTextEncoding(FName);
            FEncKnown = true;
        }
        return FEnc;
    }

    QString FName;
    int FLine;
    TTextEncoding FEnc = TTextEncoding::Cp1252;
    bool FEncKnown = false;
    TLineReader FReader;
    TLineDecoder FDecoder;
};

} // namespace linescan
