// The XLSX workbook read back by an independent reader: cell values and types, date-times,
// the day and month totals, the frozen and filtered header, the properties.
#include "logic/Costs.h"
#include "logic/ExportForms.h"
#include "logic/MonthTable.h"
#include "tests/support/MonthData.h"
#include "tests/support/TestUtil.h"
#include "tests/support/XlsxRead.h"

#include <QJsonArray>
#include <QTemporaryDir>
#include <limits>

using testdata::Row;
using testdata::Series;

namespace {

QJsonObject Sheet(const QJsonObject& book, const char* name) {
    for (const QJsonValue& s : book[QStringLiteral("sheets")].toArray())
        if (s[QStringLiteral("name")].toString() == QLatin1String(name)) return s.toObject();
    return {};
}

QJsonObject Cell(const QJsonObject& sheet, const char* ref) {
    return sheet[QStringLiteral("cells")][QLatin1String(ref)].toObject();
}

QJsonObject Written(const TXlsxWorkbook& book, const QTemporaryDir& dir) {
    const TResult<QByteArray> bytes = BuildExportForm(TExportForm::Xlsx, book);
    EXPECT_TRUE(bytes) << (bytes ? std::string() : bytes.error().toStdString());
    if (!bytes) return {};
    const QString path = dir.filePath(QStringLiteral("t.xlsx"));
    testutil::WriteFile(path, bytes.value());
    return testutil::ReadXlsx(path);
}

} // namespace

TEST(XlsxExport, AMonthsReadingsAndDayTotalsAsTypedCells) {
    QTemporaryDir dir;
    // Two days of 12-hourly readings and the first of the third day; one reading infinite.
    const TDateTime d = EncodeDate(2024, 3, 1);
    TDataArray data{Row(d + 0.5, 3, 0.25f, 1.5f, 720), Row(d + 1, 3, 0.004f, 2.25f, 720),
                    Row(d + 1.5, 3, std::numeric_limits<float>::infinity(), 3.0f, 720),
                    Row(d + 2, 3, 1.75f, 4.0f, 720)};
    const int mlen = int(data.size());
    const QJsonObject book = Written(MonthWorkbook(data, mlen, false, d, 3), dir);

    EXPECT_EQ(book[QStringLiteral("title")].toString(), QStringLiteral("Sensor 3 (Strom)"));
    EXPECT_EQ(book[QStringLiteral("subject")].toString(),
              QString::fromUtf8("Messwerte 01.03.2024 – 31.03.2024"));
    const QJsonObject r = Sheet(book, "Messwerte");
    EXPECT_EQ(r[QStringLiteral("frozen_rows")].toInt(), 1);
    EXPECT_EQ(r[QStringLiteral("filter")].toString(), QStringLiteral("A1:E5"));
    const struct {
        const char* ref;
        const char* type;
        double number;
        const char* text;
        const char* format;
    } cells[] = {
        {"A1", "s", 0, "Zeit", ""},
        {"D1", "s", 0, "Energie/kWh", ""},
        {"E1", "s", 0, "Spitzenleistung/kW", ""},
        {"A2", "n", d + 0.5, "", "dd.mm.yyyy hh:mm"},
        {"B2", "n", 3, "", ""},
        {"C2", "n", 720, "", ""},
        {"D2", "n", 0.25, "", ""},
        {"E2", "n", 1.5, "", ""},
        {"D3", "n", 0.004, "", ""}, // the single's shortest decimal, not 0.004000000189...
        {"D4", "s", 0, "INF", ""},  // what the table shows; a spreadsheet has no infinity
        {"A5", "n", d + 2, "", "dd.mm.yyyy hh:mm"},
    };
    for (const auto& c : cells) {
        const QJsonObject cell = Cell(r, c.ref);
        EXPECT_EQ(cell[QStringLiteral("type")].toString(), QLatin1String(c.type)) << c.ref;
        if (QLatin1String(c.type) == QLatin1String("n"))
            EXPECT_DOUBLE_EQ(cell[QStringLiteral("value")].toDouble(), c.number) << c.ref;
        else
            EXPECT_EQ(cell[QStringLiteral("value")].toString(), QString::fromUtf8(c.text)) << c.ref;
        EXPECT_EQ(cell[QStringLiteral("format")].toString(), QLatin1String(c.format)) << c.ref;
    }

    // The day sheet holds the table page's day totals, day by day.
    const QJsonObject days = Sheet(book, "Tage");
    EXPECT_EQ(days[QStringLiteral("frozen_rows")].toInt(), 1);
    const std::vector<TDayTotal> expected = DayTotals(data, mlen);
    ASSERT_FALSE(expected.empty());
    for (size_t i = 0; i < expected.size(); ++i) {
        const QByteArray row = QByteArray::number(qulonglong(i + 2));
        const QJsonObject day = Cell(days, ("A" + row).constData());
        EXPECT_DOUBLE_EQ(day[QStringLiteral("value")].toDouble(), expected[i].Day);
        EXPECT_EQ(day[QStringLiteral("format")].toString(), QStringLiteral("dd.mm.yyyy"));
        const double total =
            Cell(days, ("B" + row).constData())[QStringLiteral("value")].toDouble();
        if (std::isfinite(expected[i].Total)) {
            EXPECT_DOUBLE_EQ(total, expected[i].Total);
        }
    }
    // One month: no month sheet.
    EXPECT_TRUE(Sheet(book, "Monate").isEmpty());
}

TEST(XlsxExport, ASpanOfMonthsGetsAMonthSheetWithTheYearBefore) {
    QTemporaryDir dir;
    // Sensor 9 (gas): January and March 2024 have readings, February none; January 2023 too.
    const auto month = [](int year, int m) {
        TMonthState s;
        s.dm = dmGas;
        if ((year == 2024 && m != 2) || (year == 2023 && m == 1))
            s.MData =
                Series(EncodeDateTime(year, m, 1, 1, 0), 48, 60, 9, year == 2023 ? 0.5f : 0.25f);
        s.MLen = int(s.MData.size());
        return s;
    };
    const TMonthLoader load = [&](int, TDateTime m) -> TResult<TMonthState> {
        return month(YearOf(m), MonthOf(m));
    };
    const TResult<TXlsxWorkbook> span =
        SpanWorkbook(load, 9, EncodeDate(2024, 1, 1), EncodeDate(2024, 4, 1), true);
    ASSERT_TRUE(span);
    EXPECT_EQ(span->Readings.size(), 96u);
    const QJsonObject book = Written(span.value(), dir);
    const QJsonObject r = Sheet(book, "Messwerte");
    EXPECT_EQ(Cell(r, "D1")[QStringLiteral("value")].toString(),
              QString::fromUtf8("Gasverbrauch/m³"));
    const QJsonObject months = Sheet(book, "Monate");
    ASSERT_FALSE(months.isEmpty());
    EXPECT_EQ(Cell(months, "A2")[QStringLiteral("format")].toString(), QStringLiteral("mm.yyyy"));
    EXPECT_DOUBLE_EQ(Cell(months, "B2")[QStringLiteral("value")].toDouble(), 48);
    EXPECT_DOUBLE_EQ(Cell(months, "C2")[QStringLiteral("value")].toDouble(), 12.0);
    EXPECT_DOUBLE_EQ(Cell(months, "D2")[QStringLiteral("value")].toDouble(), 24.0);
    // February: no readings, so no total and no 0; no year before either.
    EXPECT_DOUBLE_EQ(Cell(months, "B3")[QStringLiteral("value")].toDouble(), 0);
    EXPECT_TRUE(Cell(months, "C3").isEmpty());
    EXPECT_TRUE(Cell(months, "D3").isEmpty());
    EXPECT_TRUE(Cell(months, "D4").isEmpty()); // March 2023 has no readings
}

// With a tariff the day sheet carries each day's cost as the readings table computes it; a day
// before the first period has none (never 0).
TEST(XlsxExport, DaysCarryTheirCostWhereATariffPricesThem) {
    QTemporaryDir dir;
    const TDateTime d = EncodeDate(2024, 3, 1);
    TDataArray data;
    for (int i = 1; i <= 12; ++i) data.push_back(Row(d + i * 0.25, 3, 0.5f, 1.0f, 360));
    const int mlen = int(data.size());
    TTariffs tariffs;
    tariffs.Strom.push_back({EncodeDate(2024, 3, 2), 0.30, 12.0, 1, 1, QStringLiteral("Strom1")});
    const TXlsxWorkbook made = MonthWorkbook(data, mlen, false, d, 3, &tariffs);
    EXPECT_TRUE(made.WithCosts);
    ASSERT_EQ(made.Days.size(), 4u);             // 1 to 3 March and the 00:00 reading of the 4th
    EXPECT_FALSE(made.Days[0].Cost.has_value()); // 1 March: before the first period
    const QJsonObject days = Sheet(Written(made, dir), "Tage");
    EXPECT_EQ(Cell(days, "C1")[QStringLiteral("value")].toString(), QString::fromUtf8("Kosten/€"));
    EXPECT_TRUE(Cell(days, "C2").isEmpty());
    // As the readings table shows them: "–" (here an empty cell) where a day's readings reach
    // into an unpriced day.
    int priced = 0;
    for (int row = 3; row <= 5; ++row) {
        int a = 0;
        while (!IsSameDay(data[size_t(a)].Data.Zeit, made.Days[size_t(row - 2)].Day)) ++a;
        const TCostSum want = DayCost(tariffs, 3, data, mlen, a);
        const QJsonObject cell = Cell(days, ("C" + QByteArray::number(row)).constData());
        if (want.Priced()) {
            EXPECT_DOUBLE_EQ(cell[QStringLiteral("value")].toDouble(), want.Total()) << row;
            ++priced;
        } else {
            EXPECT_TRUE(cell.isEmpty()) << row;
        }
    }
    EXPECT_GE(priced, 2);
    // Without tariffs: no cost column.
    EXPECT_FALSE(MonthWorkbook(data, mlen, false, d, 3).WithCosts);
}
