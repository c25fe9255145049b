#pragma once
// Reading a text file line by line without holding the whole file: CR LF, LF and CR all end a
// line. The bytes of a line are handed out as they stand; decoding is left to the caller,
// because the values a reading consists of are plain ASCII and need none.
#include "platform/Result.h"

#include <QFile>
#include <QString>
#include <QStringDecoder>
#include <QStringList>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

// The device software writes Windows-1252; files made on Linux are UTF-8. A file counts as
// UTF-8 when all of it is valid UTF-8 (plain ASCII included); a leading byte order mark is
// dropped then.
enum class TTextEncoding { Cp1252, Utf8 };

// "Die Datei "…" kann nicht gelesen werden:" and the reason on a line of its own.
QString ReadErrorText(const QString& fileName, const QString& reason);

// Errors name the file (ReadErrorText).
class TLineReader {
public:
    // A longer line is cut to this many bytes; the rest of it is passed over.
    static constexpr qsizetype MaxLineBytes = 16 * 1024 * 1024;

    explicit TLineReader(const QString& fileName);
    TStatus Open();
    // The next line without its line end; false at the end of the file or on a read error.
    bool Next(std::string_view& line);
    // Number of the line last returned, counted from 1.
    qint64 LineNumber() const { return FLineNo; }
    // Byte offset in the file where the line last returned begins.
    qint64 LineOffset() const { return FLineStart; }
    // Continues with the line that begins at byte `offset` and counts it as line `lineNo`
    // (both as LineOffset and LineNumber gave them).
    TStatus Seek(qint64 offset, qint64 lineNo);
    // Lines that begin at or after this byte offset are not returned.
    void SetEnd(qint64 offset) { FEndLimit = offset; }
    // After Next returned false: an error when it was a read error, not the end of the file.
    TStatus Status() const;
    bool Failed() const { return FFailed; }

private:
    bool Fill(); // reads more bytes behind the unread rest; false at end or error

    TError Fail(); // notes the file's error and returns it worded for the user

    QFile FFile;
    std::vector<char> FBuf;
    qsizetype FPos = 0, FEnd = 0;
    bool FEof = false, FFailed = false, FSkipLF = false;
    qint64 FLineNo = 0, FLineStart = 0, FEndLimit = std::numeric_limits<qint64>::max();
    qint64 FFileAtEnd = 0; // offset in the file of the byte behind the buffer's end
    QString FError;
};

// The first CR or LF of [p, p + n), or nullptr: one pass over the bytes for both.
const char* FindLineEnd(const char* p, size_t n);

// Looks at the whole file. Unreadable files give Cp1252; the reader reports those.
TTextEncoding DetectTextEncoding(const QString& fileName);
bool StartsWithUtf8Bom(std::string_view bytes);
QString DecodeLine(std::string_view bytes, TTextEncoding enc);

// Decodes line after line into one buffer that it keeps: nothing is set up per line.
class TLineDecoder {
public:
    explicit TLineDecoder(TTextEncoding enc);
    // Valid until the next call.
    std::u16string_view Decode(std::string_view bytes);

private:
    TTextEncoding FEnc;
    QStringDecoder FUtf8;
    std::u16string FBuf;
};

// The first maxLines lines of a file, decoded.
TResult<QStringList> ReadFirstLines(const QString& fileName, int maxLines);
