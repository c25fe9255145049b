#pragma once
// Reading a text file line by line without holding the whole file: CR LF, LF and CR all end a
// line. The bytes of a line are handed out as they stand; decoding is left to the caller,
// because the values a reading consists of are plain ASCII and need none.
#include <QFile>
#include <QString>
#include <QStringList>
#include <string_view>
#include <vector>

// The device software writes Windows-1252; files made on Linux are UTF-8. A file counts as
// UTF-8 when all of it is valid UTF-8 (plain ASCII included); a leading byte order mark is
// dropped then.
enum class TTextEncoding { Cp1252, Utf8 };

class TLineReader {
public:
    // A longer line is cut to this many bytes; the rest of it is passed over.
    static constexpr qsizetype MaxLineBytes = 16 * 1024 * 1024;

    explicit TLineReader(const QString& fileName);
    // False when the file could not be opened (see ErrorString).
    bool Open();
    // The next line without its line end; false at the end of the file or on a read error.
    bool Next(std::string_view& line);
    // Number of the line last returned, counted from 1.
    qint64 LineNumber() const { return FLineNo; }
    bool Failed() const { return FFailed; }
    QString ErrorString() const { return FError; }

private:
    bool Fill(); // reads more bytes behind the unread rest; false at end or error

    QFile FFile;
    std::vector<char> FBuf;
    qsizetype FPos = 0, FEnd = 0;
    bool FEof = false, FFailed = false, FSkipLF = false;
    qint64 FLineNo = 0;
    QString FError;
};

// Looks at the whole file. Unreadable files give Cp1252; the reader reports those.
TTextEncoding DetectTextEncoding(const QString& fileName);
bool StartsWithUtf8Bom(std::string_view bytes);
QString DecodeLine(std::string_view bytes, TTextEncoding enc);

// The first MaxLines lines of a file, decoded. False with ErrorString set when the file cannot
// be opened or read.
bool ReadFirstLines(const QString& fileName, int maxLines, QStringList& lines, QString& error);
