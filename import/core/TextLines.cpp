// Reading a text file line by line without holding it whole; CR LF, LF and CR end a line.
#include "TextLines.h"

#include "platform/RegularFile.h"
#include "platform/SystemError.h"
#include "platform/TextCodec.h"

#include <cstdint>
#include <cstring>

namespace {
// Streams a file through a sliding buffer: Next scans the unread bytes FPos..FEnd for a line end,
// has Fill read another chunk when there is none, and hands out a view into FBuf that a later Next
// may overwrite. FFileAtEnd moves with each read, so a line's offset follows from it and can be
// given back to Seek. Open has to come before both. The encoding is settled by a separate pass
// over the file, and ReadFirstLines joins that pass with the reader and the decoding. Read errors
// are kept in FFailed and FError, where Status finds them.
constexpr qsizetype ChunkBytes = 1024 * 1024;
} // namespace

// Both texts go in with one arg call, so a file name that itself contains "%2" is not taken for a
// placeholder.
QString ReadErrorText(const QString& fileName, const QString& reason) {
    return QStringLiteral("Die Datei \"%1\" kann nicht gelesen werden:\n%2").arg(fileName, reason);
}

TLineReader::TLineReader(const QString& fileName) : FFile(fileName) {}

// Callers put the reason into FError first. The flag set here makes Fill refuse further reads and
// Status repeat the same message.
TError TLineReader::Fail() {
    FFailed = true;
    return TError{ReadErrorText(FFile.fileName(), FError)};
}

TStatus TLineReader::Open() {
    // Unbuffered: the reader keeps its own buffer, a second copy would only cost time.
    if (const TStatus opened = OpenRegularFile(FFile); !opened) {
        FError = opened.error();
        return Fail();
    }
    FBuf.resize(ChunkBytes);
    return {};
}

TStatus TLineReader::Seek(qint64 offset, qint64 lineNo) {
    if (!FFile.isOpen() || !FFile.seek(offset)) {
        FError = FileErrorText(FFile);
        return Fail();
    }
    // The buffered bytes belong to the old place in the file, and so does a CR still waiting for
    // its LF. The limit from SetEnd stays in force.
    FPos = FEnd = 0;
    FEof = FSkipLF = false;
    // Next counts up before it returns: Seek(offset, 5) stores 4 here, and the line then read is
    // number 5.
    FLineNo = lineNo - 1;
    FLineStart = offset;
    FFileAtEnd = offset;
    return {};
}

TStatus TLineReader::Status() const {
    if (FFailed) return TError{ReadErrorText(FFile.fileName(), FError)};
    return {};
}

bool TLineReader::Fill() {
    if (FEof || FFailed || !FFile.isOpen()) return false;
    if (FPos > 0) { // keep the unread rest at the front
        std::memmove(FBuf.data(), FBuf.data() + FPos, size_t(FEnd - FPos));
        FEnd -= FPos;
        FPos = 0;
    }
    // Makes room for a full chunk behind the unread rest. With a line of 1.5 MiB at the front, the
    // first read fills 1 MiB without a line end, and the second call grows the buffer to 2 MiB.
    if (qsizetype(FBuf.size()) - FEnd < ChunkBytes) FBuf.resize(size_t(FEnd + ChunkBytes));
    const qint64 n = FFile.read(FBuf.data() + FEnd, ChunkBytes);
    if (n < 0) {
        FFailed = true;
        FError = FileErrorText(FFile);
        return false;
    }
    if (n == 0) {
        FEof = true;
        return false;
    }
    FEnd += n;
    FFileAtEnd += n;
    return true;
}

const char* FindLineEnd(const char* p, size_t n) {
    // Eight bytes at a time: a word holds a line end when one of its bytes equals CR or LF.
    constexpr uint64_t ones = 0x0101010101010101ull, highs = 0x8080808080808080ull;
    size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        uint64_t w;
        std::memcpy(&w, p + i, 8);
        // The XOR turns a byte equal to the sought character into 0. Subtracting 1 from a zero
        // byte sets its top bit, while the mask ~lf or ~cr discards bytes whose top bit was set
        // before.
        const uint64_t lf = w ^ (ones * '\n'), cr = w ^ (ones * '\r');
        if ((((lf - ones) & ~lf) | ((cr - ones) & ~cr)) & highs) break;
    }
    // A hit only says that the word holds a line end, so the exact byte is found here, from the
    // word's start. The last bytes, fewer than eight, are also handled here.
    for (; i < n; ++i)
        if (p[i] == '\n' || p[i] == '\r') return p + i;
    return nullptr;
}

bool TLineReader::Next(std::string_view& line) {
    qsizetype scanned = 0; // bytes of the current line already known to hold no line end
    bool cut = false;      // the line grew beyond MaxLineBytes
    for (;;) {
        // After a CR the LF may still be unread, in the next chunk. The flag therefore waits until
        // a byte is there, and CR LF split between two reads still counts as one line end.
        if (FSkipLF && FPos < FEnd) {
            if (FBuf[size_t(FPos)] == '\n') ++FPos;
            FSkipLF = false;
        }
        if (scanned == 0 && !cut) {
            // In "ab\r\ncd" the second line starts with FPos at 4, FEnd and FFileAtEnd at 6: 6 -
            // (6 - 4) = 4. Once part of the line is scanned the value must stand, because cutting
            // drops bytes and breaks this sum.
            FLineStart = FFileAtEnd - (FEnd - FPos);
            if (FLineStart >= FEndLimit) return false;
        }
        const char* begin = FBuf.data() + FPos;
        const size_t avail = size_t(FEnd - FPos - scanned);
        const char* from = begin + scanned;
        const char* stop = FindLineEnd(from, avail);
        if (stop) {
            const qsizetype len = stop - begin;
            line = std::string_view(begin, size_t(cut ? std::min(len, MaxLineBytes) : len));
            FPos += len + 1;
            FSkipLF = (*stop == '\r');
            ++FLineNo;
            return true;
        }
        // The next search starts behind these bytes, so a long line is not scanned again from its
        // beginning after each Fill.
        scanned = FEnd - FPos;
        if (scanned > MaxLineBytes) { // drop the middle of an endless line, keep its head
            cut = true;
            const qsizetype keep = FPos + MaxLineBytes;
            // The bytes dropped here were already searched and hold no line end. Each later read
            // lands on this same spot, so the buffer stops growing however long the line is.
            FEnd = keep;
            scanned = MaxLineBytes;
            if (qsizetype(FBuf.size()) < FEnd + ChunkBytes) FBuf.resize(size_t(FEnd + ChunkBytes));
            // Everything read from here on up to the line end is passed over.
            for (;;) {
                const qint64 n = FFile.read(FBuf.data() + FEnd, ChunkBytes);
                if (n > 0) FFileAtEnd += n;
                if (n <= 0) {
                    FFailed = n < 0;
                    if (FFailed) FError = FileErrorText(FFile);
                    FEof = n == 0;
                    break;
                }
                const char* p = FBuf.data() + FEnd;
                // CR is sought only in front of the LF found, so the earlier of the two wins. For
                // CR LF that is the CR, and the main loop then skips the LF as usual.
                const char* e1 = static_cast<const char*>(std::memchr(p, '\n', size_t(n)));
                const char* e2 =
                    static_cast<const char*>(std::memchr(p, '\r', e1 ? size_t(e1 - p) : size_t(n)));
                const char* e = e2 ? e2 : e1;
                if (e) { // keep what follows the line end
                    const qsizetype tail = n - (e - p);
                    // The line end itself is kept too: the main loop finds it right behind the
                    // kept head and finishes the line there, with the following lines intact
                    // behind it.
                    std::memmove(FBuf.data() + FEnd, e, size_t(tail));
                    FEnd += tail;
                    break;
                }
            }
            if (FFailed) return false;
            continue;
        }
        const bool more = Fill();
        if (FFailed) return false;
        if (!more) {
            // Nothing left means that the file ended with a line end (or is empty), which gives no
            // extra empty line.
            if (FPos >= FEnd) return false;
            // last line without a line end
            const qsizetype len = FEnd - FPos;
            line = std::string_view(FBuf.data() + FPos, size_t(len));
            FPos = FEnd;
            ++FLineNo;
            return true;
        }
        // Fill may have moved the rest to the front; 'scanned' stays valid relative to FPos.
    }
}

bool StartsWithUtf8Bom(std::string_view bytes) {
    return bytes.size() >= 3 && bytes.substr(0, 3) == std::string_view("\xEF\xBB\xBF", 3);
}

namespace {
// Incremental UTF-8 check: shortest forms only, no surrogates, nothing above U+10FFFF.
class TUtf8Check {
public:
    // State carries over between calls, so a character may be split between chunks: E2 at the end
    // of one leaves FNeed at 2, and 82 AC at the start of the next brings it back to 0.
    bool Feed(const unsigned char* p, qint64 n) {
        for (qint64 i = 0; i < n; ++i) {
            if (FNeed == 0) { // plain ASCII eight bytes at a time
                uint64_t w;
                while (i + 8 <= n && (std::memcpy(&w, p + i, 8), (w & 0x8080808080808080ull) == 0))
                    i += 8;
                if (i >= n) break;
            }
            const unsigned char c = p[i];
            if (FNeed == 0) {
                if (c < 0x80) continue;
                // C0 and C1 are left out because they could only begin overlong forms; a
                // continuation byte with no lead byte before it fails as well.
                if (c >= 0xC2 && c <= 0xDF) {
                    FNeed = 1;
                    FLo = 0x80;
                    FHi = 0xBF;
                } else if (c >= 0xE0 && c <= 0xEF) {
                    FNeed = 2;
                    // Only the second byte has narrower bounds: after E0 and F0 they exclude
                    // overlong forms, after ED the surrogates, after F4 values above U+10FFFF.
                    // Later bytes return to 80..BF.
                    FLo = c == 0xE0 ? 0xA0 : 0x80;
                    FHi = c == 0xED ? 0x9F : 0xBF;
                } else if (c >= 0xF0 && c <= 0xF4) {
                    FNeed = 3;
                    FLo = c == 0xF0 ? 0x90 : 0x80;
                    FHi = c == 0xF4 ? 0x8F : 0xBF;
                } else
                    return false;
            } else {
                if (c < FLo || c > FHi) return false;
                FLo = 0x80;
                FHi = 0xBF;
                --FNeed;
            }
        }
        return true;
    }
    // False when the input stopped in the middle of a character.
    bool Complete() const { return FNeed == 0; }

private:
    int FNeed = 0;
    unsigned char FLo = 0x80, FHi = 0xBF;
};
} // namespace

TTextEncoding DetectTextEncoding(const QString& fileName) {
    QFile f(fileName);
    if (!OpenRegularFile(f)) return TTextEncoding::Cp1252;
    std::vector<unsigned char> buf(static_cast<size_t>(ChunkBytes));
    TUtf8Check check;
    for (;;) {
        const qint64 n = f.read(reinterpret_cast<char*>(buf.data()), ChunkBytes);
        if (n < 0) return TTextEncoding::Cp1252;
        if (n == 0) break;
        if (!check.Feed(buf.data(), n)) return TTextEncoding::Cp1252;
    }
    // An empty file passes as UTF-8; one ending inside a character does not.
    return check.Complete() ? TTextEncoding::Utf8 : TTextEncoding::Cp1252;
}

QString DecodeLine(std::string_view bytes, TTextEncoding enc) {
    // Wraps the caller's bytes without copying them, so b must not outlive this call.
    const QByteArray b = QByteArray::fromRawData(bytes.data(), qsizetype(bytes.size()));
    return enc == TTextEncoding::Utf8 ? QString::fromUtf8(b) : DecodeWin1252(bytes);
}

// Stateless keeps an incomplete character at the end of one line from being carried into the next.
TLineDecoder::TLineDecoder(TTextEncoding enc)
    : FEnc(enc), FUtf8(QStringDecoder::Utf8, QStringConverter::Flag::Stateless) {}

std::u16string_view TLineDecoder::Decode(std::string_view bytes) {
    FBuf.resize(bytes.size()); // UTF-8 never gives more characters than bytes
    if (FEnc == TTextEncoding::Cp1252) {
        DecodeWin1252To(bytes, FBuf.data());
        return std::u16string_view(FBuf.data(), FBuf.size());
    }
    QChar* out = reinterpret_cast<QChar*>(FBuf.data());
    // FBuf keeps the byte count as its size, so the view has to end where the decoder stopped: C3
    // A4 takes two places but gives one character.
    const QChar* end =
        FUtf8.appendToBuffer(out, QByteArrayView(bytes.data(), qsizetype(bytes.size())));
    return std::u16string_view(FBuf.data(), size_t(end - out));
}

TResult<QStringList> ReadFirstLines(const QString& fileName, int maxLines) {
    QStringList lines;
    const TTextEncoding enc = DetectTextEncoding(fileName);
    TLineReader reader(fileName);
    if (TStatus opened = reader.Open(); !opened) return TError{opened.error()};
    std::string_view line;
    // The count is tested first, so no line beyond maxLines is read; with maxLines at 0 or below
    // the list stays empty.
    while (lines.size() < maxLines && reader.Next(line)) {
        if (reader.LineNumber() == 1 && enc == TTextEncoding::Utf8 && StartsWithUtf8Bom(line))
            line.remove_prefix(3);
        lines << DecodeLine(line, enc);
    }
    // A read error discards the lines collected so far.
    if (TStatus st = reader.Status(); !st) return TError{st.error()};
    return lines;
}
