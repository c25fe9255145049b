// Line reading: line ends, very long lines, encodings.
#include "import/core/TextLines.h"
#include "tests/support/TestUtil.h"

#include <QTemporaryDir>

namespace {
// ok stays false when the file cannot be opened, which tells that case from an empty file, where
// ok is true and lines is empty.
struct Lines {
    bool ok = false;
    std::vector<std::string> lines;
};
Lines ReadAll(const QString& path) {
    Lines r;
    TLineReader reader(path);
    if (!reader.Open().ok()) return r;
    std::string_view line;
    while (reader.Next(line)) r.lines.emplace_back(line);
    // Next returns false at the end of the file and also when reading fails; Failed tells the two
    // apart.
    r.ok = !reader.Failed();
    return r;
}
using V = std::vector<std::string>;
} // namespace

// CR LF is one line end, while LF CR is two and leaves an empty line between them. A line end
// closes its line without starting another: "a\rb\r" gives two lines, a lone LF gives one empty
// line and an empty file none.
TEST(TextLines, AllLineEnds) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("t.txt"));
    struct Case {
        QByteArray bytes;
        V want;
    } cases[] = {
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\nb", {"a", "b"}},
        {"a\rb\r", {"a", "b"}},
        {"a\r\n\r\nb\n\rc", {"a", "", "b", "", "c"}},
        {"", {}},
        {"\n", {""}},
        // Line ends at every place of an eight-byte word, beside bytes above 0x7F.
        {"0123456789abcdef\rx\x8a\x8d\r\n0123456\n01234567\r\n\xff\xfe\xfd\xfc\xfb\xfa\xf9\n",
         {"0123456789abcdef", "x\x8a\x8d", "0123456", "01234567", "\xff\xfe\xfd\xfc\xfb\xfa\xf9"}},
    };
    for (const Case& c : cases) {
        testutil::WriteFile(path, c.bytes);
        const Lines got = ReadAll(path);
        EXPECT_TRUE(got.ok);
        // Prints the bytes as hex, because line ends and bytes above 0x7F would be unreadable in a
        // failure message.
        EXPECT_EQ(got.lines, c.want) << c.bytes.toHex().toStdString();
    }
}

TEST(TextLines, LongLinesAndBufferBoundaries) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("t.txt"));
    // A CR LF split across the reader's 1 MiB chunks, and a line of several megabytes.
    QByteArray bytes(1024 * 1024 - 1, 'x');
    // The x bytes fill offsets 0 to 1048574, so CR is the last byte of the first chunk and LF the
    // first of the second. A reader that forgot the CR would see an extra empty line and return
    // five lines instead of four.
    bytes += "\r\nshort\r\n";
    bytes += QByteArray(3 * 1024 * 1024, 'y');
    bytes += "\rend";
    testutil::WriteFile(path, bytes);
    const Lines got = ReadAll(path);
    ASSERT_TRUE(got.ok);
    ASSERT_EQ(got.lines.size(), 4u);
    EXPECT_EQ(got.lines[0].size(), size_t(1024 * 1024 - 1));
    EXPECT_EQ(got.lines[1], "short");
    EXPECT_EQ(got.lines[2].size(), size_t(3 * 1024 * 1024));
    EXPECT_EQ(got.lines[3], "end");
}

// The first line is 3 MiB longer than MaxLineBytes. It comes back cut to exactly that length, and
// the rest is skipped up to the line end instead of being returned as further lines, so "next" is
// the second line.
TEST(TextLines, EndlessLineIsCutNotHeld) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("t.txt"));
    QByteArray bytes(TLineReader::MaxLineBytes + 3 * 1024 * 1024, 'z');
    bytes += "\nnext";
    testutil::WriteFile(path, bytes);
    const Lines got = ReadAll(path);
    ASSERT_TRUE(got.ok);
    ASSERT_EQ(got.lines.size(), 2u);
    EXPECT_EQ(qsizetype(got.lines[0].size()), TLineReader::MaxLineBytes);
    EXPECT_EQ(got.lines[1], "next");
}

// The encoding has to be found from the bytes alone: 0xE4 followed by a plain letter is not valid
// UTF-8, while C3 A4 is. A byte order mark must not appear in the first line. Nine lines are asked
// for, but each file has two, so a short file is no error.
TEST(TextLines, EncodingOfPreviewLines) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("t.txt"));
    struct Case {
        QByteArray bytes;
        QString first;
    } cases[] = {
        {"Z\xE4hler \x80\r\nx", QString::fromUtf8("Zähler €")},           // Windows-1252
        {"Z\xC3\xA4hler \xE2\x82\xAC\nx", QString::fromUtf8("Zähler €")}, // UTF-8
        {"\xEF\xBB\xBFZ\xC3\xA4hler\nx", QString::fromUtf8("Zähler")},    // UTF-8 with BOM
        {"ok\nx\xC3", QStringLiteral("ok")}, // cut UTF-8 sequence at the end: Windows-1252
        {"Messwerte vom Z\xC3\xA4hler\nx", QString::fromUtf8("Messwerte vom Zähler")},
        {"Messwerte vom Z\xE4hler\nx", QString::fromUtf8("Messwerte vom Zähler")},
    };
    for (const Case& c : cases) {
        testutil::WriteFile(path, c.bytes);
        const TResult<QStringList> lines = ReadFirstLines(path, 9);
        ASSERT_TRUE(lines.ok());
        ASSERT_EQ(lines->size(), 2);
        EXPECT_EQ(lines->at(0), c.first);
    }
    // "ok" reads the same in both encodings, so the table cannot show which one was chosen for
    // this file. Asking DetectTextEncoding directly does: 0xC3 opens a two-byte sequence that the
    // end of the file cuts off.
    testutil::WriteFile(path, "ok\nx\xC3");
    EXPECT_EQ(DetectTextEncoding(path), TTextEncoding::Cp1252);
    // A file that cannot be opened gives an error that names it, not an empty list.
    const TResult<QStringList> missing =
        ReadFirstLines(dir.filePath(QStringLiteral("missing.txt")), 9);
    EXPECT_FALSE(missing.ok());
    EXPECT_TRUE(missing.error().contains(QStringLiteral("missing.txt")));
}
