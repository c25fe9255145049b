// The CSV export's lines and files: quoting, padding, headers, months and marks.
#include "export/core/CsvExport.h"
#include "tests/support/MonthData.h"
#include "tests/support/TestUtil.h"

#include <QDir>
#include <QTemporaryDir>

using testdata::Row;

// Compares the export's output byte for byte with literal text, which fixes quotes, padding, the
// decimal comma, the separator after the last field and the line end. ExportField is tested for
// one field, BuildExport for the header and the chosen rows, WriteExportFile for what reaches the
// disk. BuildExport takes the rows, a flag for marked rows only, a date naming the month, the kind
// of meter and the format; the tests share no state.
TEST(CsvExport, DefaultFormatWritesQuotedFieldsEachFollowedByTheSeparator) {
    // Consumption comes out with three decimals and the second value with two: 0.25 becomes 0,250
    // and 1.5 becomes 1,50.
    const TDataArray data{Row(EncodeDateTime(2024, 3, 1, 0, 15), 3, 0.25f, 1.5f)};
    const QByteArray bytes =
        BuildExport(data, false, EncodeDate(2024, 3, 1), dmStrom, TExportFormat{});
    EXPECT_EQ(bytes, QByteArray("\"Zeit\",\"Adresse\",\"Energie/kWh\",\"Spitzenleistung/kW\",\r\n"
                                "\"2024-03-01 00:15\",\"3\",\"0,250\",\"1,50\",\r\n"));
}

TEST(CsvExport, FixedWidthPadsOnTheLeftAndNeverCuts) {
    TExportFormat fmt;
    fmt.Sep = QLatin1Char(';');
    fmt.Enclose = false;
    fmt.Fill = true;
    fmt.CWidth = 8;
    // Width 8 puts seven spaces before the 3; the time has 16 characters and is written whole.
    EXPECT_EQ(ExportField(fmt, QStringLiteral("3")), QStringLiteral("       3"));
    EXPECT_EQ(ExportField(fmt, QStringLiteral("2024-03-01 00:15")),
              QStringLiteral("2024-03-01 00:15"));
    const TDataArray data{Row(EncodeDateTime(2024, 3, 1, 0, 15), 3, 0.25f, 1.5f)};
    EXPECT_EQ(BuildExport(data, false, EncodeDate(2024, 3, 1), dmStrom, fmt),
              QByteArray("    Zeit; Adresse;Energie/kWh;Spitzenleistung/kW;\r\n"
                         "2024-03-01 00:15;       3;   0,250;    1,50;\r\n"));
    // With quotes the width counts them.
    fmt.Enclose = true;
    // Five spaces and the three characters of the quoted 3 make 8.
    EXPECT_EQ(ExportField(fmt, QStringLiteral("3")), QStringLiteral("     \"3\""));
}

TEST(CsvExport, GasAndWaterHeadersCarryCubicMetresAsOneByte) {
    TExportFormat fmt;
    fmt.Enclose = false;
    // No rows still gives the header. \xB3 is the superscript three in Latin-1, where UTF-8 would
    // need two bytes; the comma after it ends the escape, which a hex digit there would extend.
    EXPECT_EQ(BuildExport({}, false, EncodeDate(2024, 3, 1), dmGas, fmt),
              QByteArray("Zeit,Adresse,Gasverbrauch/m\xB3,Gesamtverbrauch/m\xB3,\r\n"));
    EXPECT_EQ(BuildExport({}, false, EncodeDate(2024, 3, 1), dmWasser, fmt),
              QByteArray("Zeit,Adresse,Wasserverbrauch/m\xB3,Gesamtverbrauch/m\xB3,\r\n"));
}

TEST(CsvExport, MonthTakesTheDisplayedMonthAndMarksTakeOnlyMarkedRowsInListOrder) {
    TExportFormat fmt;
    fmt.Enclose = false;
    const TDataArray data{
        Row(EncodeDateTime(2024, 3, 1, 0, 5), 3, 1.0f, 0.0f),
        Row(EncodeDateTime(2024, 3, 31, 23, 55), 3, 2.0f, 0.0f, 15, true),
        Row(EncodeDateTime(2024, 3, 2, 0, 0), 3, 3.0f, 0.0f, 15, true),
        // the following month's reading behind the month's own ones
        Row(EncodeDateTime(2024, 4, 1, 0, 0), 3, 4.0f, 0.0f),
        // same month of another year
        Row(EncodeDateTime(2023, 3, 5, 0, 0), 3, 5.0f, 0.0f),
    };
    const QByteArray header("Zeit,Adresse,Energie/kWh,Spitzenleistung/kW,\r\n");
    // The 10th only names March 2024. 31 March stays ahead of 2 March as in the list, for nothing
    // is sorted. Without quotes the decimal commas look like separators: 3,1,000,0,00 is 3, then
    // 1,000, then 0,00.
    EXPECT_EQ(BuildExport(data, false, EncodeDate(2024, 3, 10), dmStrom, fmt),
              header + "2024-03-01 00:05,3,1,000,0,00,\r\n"
                       "2024-03-31 23:55,3,2,000,0,00,\r\n"
                       "2024-03-02 00:00,3,3,000,0,00,\r\n");
    EXPECT_EQ(BuildExport(data, true, EncodeDate(2024, 3, 10), dmStrom, fmt),
              header + "2024-03-31 23:55,3,2,000,0,00,\r\n"
                       "2024-03-02 00:00,3,3,000,0,00,\r\n");
    EXPECT_EQ(CountSelected(data), 2);
}

TEST(CsvExport, FailedWriteKeepsTheOldFile) {
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("out.csv"));
    // Gives the later failures an old file to be compared with; reading it back also shows that
    // \r\n reaches the disk unchanged.
    ASSERT_TRUE(WriteExportFile(name, "old\r\n").ok());
    EXPECT_EQ(testutil::ReadFile(name), QByteArray("old\r\n"));
    // A file in a folder that does not exist cannot be written; the error says so in German.
    TStatus written = WriteExportFile(dir.filePath(QStringLiteral("no/such/out.csv")), "x");
    EXPECT_FALSE(written.ok());
    EXPECT_TRUE(written.error().contains(QStringLiteral("Datei")));
    EXPECT_EQ(testutil::ReadFile(name), QByteArray("old\r\n"));
    // Under a file there is no folder: the reason is worded in German, not by the C library.
    written = WriteExportFile(name + QStringLiteral("/out.csv"), "x");
    EXPECT_FALSE(written.ok());
    EXPECT_TRUE(written.error().contains(QStringLiteral("kein Ordner")))
        << written.error().toStdString();
    EXPECT_EQ(testutil::ReadFile(name), QByteArray("old\r\n"));
}
