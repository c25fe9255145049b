// The second pass reads only the stretch of the displayed month where that gives the same
// readings as reading the whole file: compared with the whole-file pass on files whose lines
// carry values over, lie unsorted or end the month with a single reading.
#include "ImportFixture.h"

#include "import/core/TextLines.h"

#include <cstring>

namespace {
// Compares raw bytes, so each field has to match exactly. The test for empty lists keeps memcmp
// from being given a null pointer, which is not allowed even for a length of 0.
bool SameBytes(const TZArray& a, const TZArray& b) {
    return a.size() == b.size() &&
           (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(TZData)) == 0);
}
} // namespace

// Each file is read twice per sensor, once whole and once with the span from ReadTimeSpan, and
// both must give the same bytes. Several cases fail if reading simply starts at the month's first
// line: in the case with carried energy, the line of 1 March 00:00 has an empty field whose value,
// 7, stands in the February line before it.
TEST(SecondPass, StretchGivesTheWholeFilesReadings) {
    struct Case {
        const char* name;
        QByteArray bytes;
        char delim = ';';
    } cases[] = {
        {"sorted, two sensors",
         "29.02.2024 23:55;3;1;1\n29.02.2024 23:55;4;9;9\n01.03.2024 00:00;3;2;2\n"
         "01.03.2024 00:00;4;8;8\n01.03.2024 00:05;3;3;3\n01.04.2024 00:00;3;4;4\n"},
        {"empty time after the month's last line",
         "01.03.2024 00:00;3;1;1\n31.03.2024 23:55;4;1;1\n;3;5;5\n01.04.2024 00:00;3;6;6\n"},
        {"energy carried from before the month",
         "29.02.2024 23:55;3;7;1\n01.03.2024 00:00;3;;2\n01.03.2024 00:05;3;3;3\n"},
        {"address carried from before the month",
         "29.02.2024 23:55;3;7;1\n01.03.2024 00:00;;1;2\n"},
        {"one reading, interval from the next month",
         "01.03.2024 00:00;3;1;1\n01.04.2024 00:15;3;2;2\n"},
        {"unsorted months",
         "01.03.2024 00:00;3;1;1\n01.04.2024 00:00;3;2;2\n02.03.2024 00:00;3;3;3\n"
         "01.02.2024 00:00;3;4;4\n03.03.2024 00:00;3;5;5\n"},
        {"unreadable time inside the month",
         "01.03.2024 00:00;3;1;1\nspäter;3;2;2\n01.03.2024 00:10;3;3;3\n"},
        {"no line of the month", "01.02.2024 00:00;3;1;1\n01.04.2024 00:00;3;2;2\n"},
        {"non-ASCII separator, CR LF",
         "29.02.2024 23:55\xA7"
         "3\xA7"
         "1\xA7"
         "1\r\n01.03.2024 00:00\xA7"
         "3\xA7"
         "2\xA7"
         "2\r\n01.03.2024 00:05\xA7"
         "3\xA7\xA7"
         "3\r\n",
         '\xA7'},
    };
    for (const Case& c : cases) {
        ImportRun run;
        run.Write(c.bytes);
        TImportOptions o = Options(';', 0, '.', 1);
        // Where char is signed, 0xA7 is negative and would widen to 0xFFA7; going through unsigned
        // char keeps it at 0xA7.
        if (c.delim != ';') o.Delim = QChar(char16_t(static_cast<unsigned char>(c.delim)));
        // The span must come from the same file with the same options, including the separator set
        // just above.
        const TResult<TTimeSpan> span = ReadTimeSpan(run.path, o);
        ASSERT_TRUE(span.ok()) << c.name;
        for (const int sensor : {3, 4}) {
            const TResult<TZArray> whole = CollectReadings(run.path, o, sensor, run.adt);
            const TResult<TZArray> stretch =
                CollectReadings(run.path, o, sensor, run.adt, &span.value());
            ASSERT_TRUE(whole.ok() && stretch.ok()) << c.name;
            EXPECT_TRUE(SameBytes(whole.value(), stretch.value())) << c.name << " " << sensor;
            // Two empty results are equal as well, so this makes sure that something was compared.
            // Sensor 4 is left out because several files have no line for it.
            if (sensor == 3 && !QByteArray(c.name).startsWith("no line")) {
                EXPECT_FALSE(whole->empty()) << c.name;
            }
        }
    }
}

// LF CR counts as two line ends, which gives the empty third line. The lines start at offsets 0,
// 3, 6, 7 and 11: after "bb" at 3 and 4 come LF at 5 and CR at 6, so "ccc" starts at 7.
TEST(SecondPass, LineOffsetsLeadBackToTheirLines) {
    ImportRun run;
    run.Write("a\r\nbb\n\rccc\rd");
    TLineReader reader(run.path);
    ASSERT_TRUE(reader.Open().ok());
    std::vector<std::pair<qint64, qint64>> at; // offset, number
    std::vector<std::string> text;
    std::string_view line;
    while (reader.Next(line)) {
        at.emplace_back(reader.LineOffset(), reader.LineNumber());
        // Stores a copy, since a string_view does not own its characters and the reader moves on.
        text.emplace_back(line);
    }
    ASSERT_EQ(text, (std::vector<std::string>{"a", "bb", "", "ccc", "d"}));
    EXPECT_EQ(at[1].first, 3);
    EXPECT_EQ(at[3].first, 7);
    for (size_t i = 0; i < at.size(); ++i) {
        // The reader has already reached the end here, so Seek must also work from that state. The
        // line number is passed along with the offset, and the next line read must report it.
        ASSERT_TRUE(reader.Seek(at[i].first, at[i].second).ok());
        ASSERT_TRUE(reader.Next(line));
        EXPECT_EQ(std::string(line), text[i]);
        EXPECT_EQ(reader.LineNumber(), at[i].second);
    }
}
