// Both passes of the text import and the merge of what they collect, on files made here.
#include "ImportFixture.h"

#include "import/core/TextLines.h"
#include "tests/support/SystemSupport.h"

#include <QDir>
#include <QFile>

namespace {
TDateTime Mar(int d, int h, int n) {
    return EncodeDateTime(2024, 3, d, h, n);
}

void ExpectReading(const TZData& z, TDateTime t, uint16_t nr, uint16_t iv, float e, float p) {
    EXPECT_NEAR(z.Zeit, t, 1e-9);
    EXPECT_EQ(uint16_t(z.Nr), nr);
    EXPECT_EQ(uint16_t(z.Iv), iv);
    EXPECT_FLOAT_EQ(z.E, e);
    EXPECT_FLOAT_EQ(z.P, p);
}
} // namespace

TEST(ImportFile, SemicolonFileWithQuotesAndCommaDecimals) {
    ImportRun run;
    run.Write("Zeit;Adr;Energie;Spitze\r\n"
              "01.03.2024 00:00;3;0,5;1,2\r\n"
              "01.03.2024 00:00;4;9,9;9,9\r\n"
              "01.03.2024 00:15;3;1.234,5;1\r\n" // thousands separator: skipped
              "01.03.2024 00:15;3;0,25;0,8\r\n"
              "\"01.03.2024 00:30\";\"3\";\"0,75\";\"1,5\"\r\n"
              "\r\n"
              "01.03.2024 00:45;4;1;1\r\n"     // other sensor, but its time stays
              ";3;1,0;2,0\r\n"                 // empty time: the last time read
              "01.03.2024 01:00;3\r\n"         // columns beyond the line keep theirs
              "\"01.03.2024 01:15;3;7;7\r\n"); // unbalanced quote: one bad field
    const ImportOutcome r = run.Run(Options(';', '"', ',', 2));
    ASSERT_EQ(r.Status, isImported);
    EXPECT_TRUE(run.asked.empty());
    const TZArray m = run.Month();
    ASSERT_EQ(m.size(), 5u);
    ExpectReading(m[0], Mar(1, 0, 0), 3, 15, 0.5f, 1.2f);
    ExpectReading(m[1], Mar(1, 0, 15), 3, 15, 0.25f, 0.8f);
    ExpectReading(m[2], Mar(1, 0, 30), 3, 15, 0.75f, 1.5f);
    ExpectReading(m[3], Mar(1, 0, 45), 3, 15, 1.0f, 2.0f);
    ExpectReading(m[4], Mar(1, 1, 0), 3, 15, 1.0f, 2.0f);
}

TEST(ImportFile, DeviceExportWithTabs) {
    const QByteArray body = "Kopf 1\nKopf 2\nKopf 3\n"
                            "01.03.2024 00:00\t3\t0.125\t0.50\n"
                            "01.03.2024 00:15\t\t4\t0.5\n"; // an empty address field
    // Without a quote character the empty field stays and is skipped: the address read
    // before still holds, and 4 is the energy.
    ImportRun plain;
    plain.Write(body);
    ASSERT_EQ(plain.Run(Options('\t', 0, '.', 4)).Status, isImported);
    ASSERT_EQ(plain.mlen, 2);
    ExpectReading(plain.Month()[0], Mar(1, 0, 0), 3, 15, 0.125f, 0.5f);
    ExpectReading(plain.Month()[1], Mar(1, 0, 15), 3, 15, 4, 0.5f);

    // With one the empty field is lost and the columns move down: 4 is now the address.
    ImportRun quoted;
    quoted.Write(body);
    ASSERT_EQ(quoted.Run(Options('\t', '"', '.', 4)).Status, isImported);
    ASSERT_EQ(quoted.mlen, 1);
    ExpectReading(quoted.Month()[0], Mar(1, 0, 0), 3, 5, 0.125f, 0.5f);
}

TEST(ImportFile, AddressColumnZeroTakesEveryLine) {
    ImportRun run;
    run.Write("01.03.2024 00:00;7;1\n01.03.2024 00:05;8;2\n");
    ASSERT_EQ(run.Run(Options(';', 0, '.', 1, {1, 0, 3, 0})).Status, isImported);
    const TZArray m = run.Month();
    ASSERT_EQ(m.size(), 2u);
    ExpectReading(m[0], Mar(1, 0, 0), 0, 5, 1, 0);
    ExpectReading(m[1], Mar(1, 0, 5), 0, 5, 2, 0);
}

TEST(ImportFile, IntervalFromFirstTwoValidLinesAlsoOfAnotherMonth) {
    ImportRun run;
    run.Write("01.03.2024 23:50;3;1;0\n"
              "02.03.2024 00:10;3;1;0\n"
              "02.03.2024 00:15;3;1;0\n");
    ASSERT_EQ(run.Run(Options(';', 0, '.', 1)).Status, isImported);
    for (const TZData& z : run.Month()) EXPECT_EQ(int(z.Iv), 20);

    // The second valid line lies in April: it still sets the interval.
    ImportRun other;
    other.Write("31.03.2024 23:45;3;1;0\n01.04.2024 00:00;3;1;0\n");
    ASSERT_EQ(other.Run(Options(';', 0, '.', 1)).Status, isImported);
    ASSERT_EQ(other.mlen, 1);
    EXPECT_EQ(int(other.Month()[0].Iv), 15);
}

TEST(ImportFile, TimeCorrectionMovesIntoFebruary) {
    ImportRun run;
    run.adt = EncodeDateTime(2024, 2, 1, 0, 0);
    run.Write("01.03.2024 00:30;3;1;0\n01.03.2024 00:45;3;1;0\n01.03.2024 01:00;3;1;0\n");
    const ImportOutcome r = run.Run(Options(';', 0, '.', 1, {1, 2, 3, 4}, -1));
    ASSERT_EQ(r.Status, isImported);
    EXPECT_TRUE(run.asked.empty()); // the span begins in February now
    ASSERT_EQ(run.mlen, 2);
    EXPECT_NEAR(run.Month()[0].Zeit, EncodeDateTime(2024, 2, 29, 23, 30), 1e-9);
    EXPECT_NEAR(run.Month()[1].Zeit, EncodeDateTime(2024, 2, 29, 23, 45), 1e-9);
}

TEST(ImportFile, SameFileTwiceIsRefusedAndChangesNothing) {
    ImportRun run;
    run.SetMonth({}, {Reading(EncodeDateTime(2024, 4, 1, 0, 0), 3, 9, 9)});
    run.Write("01.03.2024 00:00;3;1;0\n01.03.2024 00:15;3;2;0\n");
    ASSERT_EQ(run.Run(Options(';', 0, '.', 1)).Status, isImported);
    EXPECT_EQ(run.mlen, 2);
    EXPECT_EQ(run.mdata.size(), 2u); // the next month's readings went

    run.SetMonth(run.Month(), {Reading(EncodeDateTime(2024, 4, 1, 0, 0), 3, 9, 9)});
    const TDataArray before = run.mdata;
    const ImportOutcome again = run.Run(Options(';', 0, '.', 1));
    EXPECT_EQ(again.Status, isDuplicate);
    EXPECT_EQ(run.mlen, 2);
    EXPECT_EQ(Times(run.mdata), Times(before));
}

TEST(ImportFile, FileStartingInAnotherMonth) {
    const QByteArray file = "29.02.2024 23:30;3;1;0\n"
                            "29.02.2024 23:45;3;2;0\n"
                            "01.03.2024 00:00;3;3;0\n"
                            "01.03.2024 00:15;3;4;0\n";
    const TZArray february = {Reading(EncodeDateTime(2024, 2, 29, 23, 0), 3, 5, 0),
                              Reading(EncodeDateTime(2024, 2, 29, 23, 30), 3, 6, 0),
                              Reading(EncodeDateTime(2024, 2, 29, 23, 45), 3, 7, 0)};
    const TZArray march = {Reading(Mar(1, 0, 30), 3, 8, 0)};
    for (bool yes : {false, true}) {
        ImportRun run;
        run.SetMonth(march);
        run.answer = yes;
        run.onMove = [&](TDateTime first) {
            run.adt = DateOf(first);
            run.SetMonth(february); // the window shows February now
        };
        run.Write(file);
        ASSERT_EQ(run.Run(Options(';', 0, '.', 1)).Status, isImported) << yes;
        ASSERT_EQ(run.asked.size(), 1u);
        EXPECT_NEAR(run.asked[0].first, EncodeDateTime(2024, 2, 29, 23, 30), 1e-9);
        EXPECT_NEAR(run.asked[0].second, Mar(1, 0, 15), 1e-9);
        EXPECT_EQ(
            MoveDisplayQuestion(run.asked[0].first, run.asked[0].second),
            QString::fromUtf8("Die Importdatei enthält Daten für den Zeitraum\nvon "
                              "29.02.2024 23:30:00 bis 01.03.2024 00:15:00.\nSollen die "
                              "Anzeige angepasst und vorhandene Daten überschrieben werden?"));
        const std::vector<TDateTime> want =
            yes ? std::vector<TDateTime>{EncodeDateTime(2024, 2, 29, 23, 0),
                                         EncodeDateTime(2024, 2, 29, 23, 30),
                                         EncodeDateTime(2024, 2, 29, 23, 45)}
                : std::vector<TDateTime>{Mar(1, 0, 0), Mar(1, 0, 15), Mar(1, 0, 30)};
        const std::vector<float> energy =
            yes ? std::vector<float>{5, 1, 2} : std::vector<float>{3, 4, 8};
        const TZArray m = run.Month();
        ASSERT_EQ(m.size(), want.size()) << yes;
        for (size_t i = 0; i < m.size(); ++i) {
            EXPECT_NEAR(m[i].Zeit, want[i], 1e-9) << yes << i;
            EXPECT_FLOAT_EQ(m[i].E, energy[i]) << yes << i;
        }
    }
}

TEST(ImportFile, GasWithoutMeterColumnRecomputesRunningTotal) {
    ImportRun run;
    run.sensor = 9;
    run.mode = dmGas;
    run.SetMonth({Reading(Mar(1, 0, 0), 9, 1, 100), Reading(Mar(1, 0, 30), 9, 2, 101),
                  Reading(Mar(1, 0, 45), 9, 3, 103)});
    run.Write("01.03.2024 00:15;9;0,5\n");
    ASSERT_EQ(run.Run(Options(';', 0, ',', 1, {1, 2, 3, 0})).Status, isImported);
    const TZArray m = run.Month();
    ASSERT_EQ(m.size(), 4u);
    const float p[] = {100, 101, 101.5f, 103.5f};
    for (size_t i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(m[i].P, p[i]) << i;

    // With a meter column the file's values stay.
    ImportRun meter;
    meter.sensor = 9;
    meter.mode = dmGas;
    meter.SetMonth({Reading(Mar(1, 0, 0), 9, 1, 100), Reading(Mar(1, 0, 30), 9, 2, 101)});
    meter.Write("01.03.2024 00:15;9;0,5;77\n");
    ASSERT_EQ(meter.Run(Options(';', 0, ',', 1)).Status, isImported);
    EXPECT_FLOAT_EQ(meter.Month()[1].P, 77);
    EXPECT_FLOAT_EQ(meter.Month()[2].P, 101);
}

TEST(ImportFile, FileWithoutReadableTime) {
    // Nothing to move the display to: no question, the display stays.
    ImportRun run;
    run.answer = true;
    const TDateTime shown = run.adt;
    run.Write("Zeit;Adr\nirgendwann;3;1;1\n");
    EXPECT_EQ(run.Run(Options(';', 0, '.', 1)).Status, isNoData);
    EXPECT_TRUE(run.asked.empty());
    EXPECT_DOUBLE_EQ(run.adt, shown);
}

TEST(ImportFile, TimesOutsideTheDisplayYearsAreNoReadings) {
    // The display shows 1900 to 2100; a time outside (two-digit years, typing errors) is an
    // unreadable line. The span is taken from the readable times only.
    struct Case {
        const char* name;
        QByteArray bytes;
        TImportStatus want;
        int asked;             // questions
        TDateTime first, last; // of the question, or of the one reading taken
    } cases[] = {
        {"two-digit years", "01.03.24 00:00;3;1;0\n01.03.24 00:05;3;1;0\n", isNoData, 0, 0, 0},
        {"after 2100", "01.03.2101 00:00;3;1;0\n", isNoData, 0, 0, 0},
        {"before 1900 by the time correction", "01.01.1900 00:30;3;1;0\n", isNoData, 0, 0, 0},
        {"mixed", "01.03.0024 00:00;3;1;0\n01.03.2024 00:05;3;2;0\n01.03.1899 00:10;3;1;0\n",
         isImported, 0, Mar(1, 0, 5), Mar(1, 0, 5)},
        {"all beyond next year", "01.03.2030 00:00;3;1;0\n02.03.2030 00:00;3;1;0\n", isNoData, 1,
         EncodeDate(2030, 3, 1), EncodeDate(2030, 3, 2)},
    };
    for (const Case& c : cases) {
        ImportRun run;
        const TDateTime shown = run.adt;
        run.Write(c.bytes);
        TImportOptions o = Options(';', 0, '.', 1);
        o.TmKorr = QByteArray(c.name).startsWith("before") ? -1 : 0;
        EXPECT_EQ(run.Run(o).Status, c.want) << c.name;
        ASSERT_EQ(int(run.asked.size()), c.asked) << c.name;
        EXPECT_DOUBLE_EQ(run.adt, shown) << c.name; // answered no, or never asked
        if (c.asked) {
            EXPECT_NEAR(run.asked[0].first, c.first, 1e-9) << c.name;
            EXPECT_NEAR(run.asked[0].second, c.last, 1e-9) << c.name;
        }
        if (c.want == isImported) {
            ASSERT_EQ(run.mlen, 1) << c.name;
            EXPECT_NEAR(run.Month()[0].Zeit, c.first, 1e-9) << c.name;
            EXPECT_FLOAT_EQ(run.Month()[0].E, 2) << c.name;
        }
    }
}

TEST(ImportFile, BadInputChangesNothing) {
    QByteArray binary;
    for (int i = 0; i < 4096; ++i) binary += char((i * 7919 + 13) % 256);
    QByteArray longLine = "01.03.2024 00:00;3;1;0;" + QByteArray(1024 * 1024, 'x') + "\n";
    struct Case {
        const char* name;
        QByteArray bytes;
        TImportStatus want;
    } cases[] = {
        {"binary", binary, isNoData},
        {"empty", "", isNoData},
        {"unbalanced quotes", "\"01.03.2024 00:00;3;1;0\n\"\"\"\n", isNoData},
        {"bad dates", "31.02.2024 00:00;3;1;0\n01.03.2024 25:61;3;1;0\n", isNoData},
        {"thousands", "01.03.2024 00:00;3;1.234,5;0\n", isNoData},
        {"megabyte line", longLine, isImported},
    };
    for (const Case& c : cases) {
        ImportRun run;
        run.SetMonth({Reading(Mar(2, 0, 0), 3, 1, 1)}, {Reading(EncodeDate(2024, 4, 1), 3, 1, 1)});
        run.Write(c.bytes);
        EXPECT_EQ(run.Run(Options(';', '"', ',', 1)).Status, c.want) << c.name;
        if (c.want != isImported) {
            EXPECT_EQ(run.mlen, 1) << c.name;
            EXPECT_EQ(run.mdata.size(), 2u) << c.name;
        }
    }
}

TEST(ImportFile, UnreadableOrVanishingFile) {
    ImportRun run;
    run.SetMonth({Reading(Mar(2, 0, 0), 3, 1, 1)});
    run.path = run.dir.filePath(QStringLiteral("fehlt.csv"));
    EXPECT_TRUE(run.Run(Options(';', 0, '.', 1)).ReadError);

    run.path = run.dir.path(); // a folder cannot be read as a file
    ImportOutcome r = run.Run(Options(';', 0, '.', 1));
    EXPECT_TRUE(r.ReadError);
    EXPECT_FALSE(r.Error.isEmpty());

    // A FIFO put in the file's place has no writer (a file held by another on Windows):
    // reading it must fail, not wait for one.
    run.path = run.dir.filePath(QStringLiteral("fifo.slk"));
    const testutil::TUnreadableFile unreadable(run.path);
    ASSERT_TRUE(unreadable.Unavailable().isEmpty()) << unreadable.Unavailable().toStdString();
    r = run.Run(Options(';', 0, '.', 1));
    EXPECT_TRUE(r.ReadError);
    EXPECT_FALSE(r.Error.isEmpty());
    const TResult<QStringList> preview = ReadFirstLines(run.path, 9);
    EXPECT_FALSE(preview.ok());
    EXPECT_TRUE(preview.error().contains(run.path));

    // The file goes away while the question of the first pass is open.
    run.path = run.dir.filePath(QStringLiteral("import.csv"));
    run.Write("29.02.2024 23:45;3;1;0\n01.03.2024 00:00;3;1;0\n");
    run.onMove = [&](TDateTime) { QFile::remove(run.path); };
    run.answer = true;
    r = run.Run(Options(';', 0, '.', 1));
    EXPECT_TRUE(r.ReadError);
    EXPECT_EQ(run.mlen, 1);
    EXPECT_EQ(run.mdata.size(), 1u);
}

TEST(ImportFile, EncodingsReadTheSame) {
    // "§" is one byte in Windows-1252 and two in UTF-8; a byte order mark before the first
    // field of a UTF-8 file is no part of it.
    struct Case {
        QByteArray bytes;
        char16_t delim;
    } cases[] = {
        {"01.03.2024 00:00\xA7"
         "3\xA7"
         "1\xA7"
         "0\n",
         u'\u00A7'},
        {"01.03.2024 00:00\xC2\xA7"
         "3\xC2\xA7"
         "1\xC2\xA7"
         "0\n",
         u'\u00A7'},
        {"\xEF\xBB\xBF"
         "01.03.2024 00:00\xC2\xA7"
         "3\xC2\xA7"
         "1\xC2\xA7"
         "0\n",
         u'\u00A7'},
        {"\xEF\xBB\xBF"
         "01.03.2024 00:00;3;1;0\n",
         u';'},
        // "€" is byte 0x80 in Windows-1252, three bytes in UTF-8; "ä" of the first line tells
        // the encodings apart.
        {"Z\xE4hler\n01.03.2024 00:00\x80"
         "3\x80"
         "1\x80"
         "0\n",
         u'\u20AC'},
        {"Z\xC3\xA4hler\n01.03.2024 00:00\xE2\x82\xAC"
         "3\xE2\x82\xAC"
         "1\xE2\x82\xAC"
         "0\n",
         u'\u20AC'},
        {"Z\xE4hler\n01.03.2024 00:00\xA7"
         "3\xA7"
         "1\xA7"
         "0\n",
         u'\u00A7'},
    };
    for (const Case& c : cases) {
        ImportRun run;
        run.Write(c.bytes);
        TImportOptions o = Options(';', 0, '.', 1);
        o.Delim = QChar(c.delim);
        ASSERT_EQ(run.Run(o).Status, isImported) << c.bytes.toHex().toStdString();
        ExpectReading(run.Month()[0], Mar(1, 0, 0), 3, 5, 1, 0);
    }
}
