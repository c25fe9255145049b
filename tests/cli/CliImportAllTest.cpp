// import --all: every sensor-month of a file written as the single import writes it, the
// summary as JSON and table, the repeat leaving every byte, a damaged month file skipped.
#include "CliFixture.h"

#include "store/MonthStore.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// Electricity (3), gas (9) and water (17) across the end of February 2024; no meter column,
// so gas and water continue their running reading, into March as well.
const QByteArray kCsv = "Zeit;Adresse;Wert;Spitze\n"
                        "29.02.2024 23:30;3;0,25;1\n"
                        "29.02.2024 23:30;9;0,5;1\n"
                        "29.02.2024 23:45;3;0,5;2\n"
                        "29.02.2024 23:45;17;0,125;0\n"
                        "29.02.2024 23:45;9;1,5;1\n"
                        "01.03.2024 00:00;3;0,75;3\n"
                        "01.03.2024 00:00;9;2;1\n"
                        "01.03.2024 00:00;17;0,25;0\n"
                        "01.03.2024 00:15;17;0,5;0\n"
                        "01.03.2024 00:15;3;1;4\n";

const QStringList kOptions{QStringLiteral("--separator=semicolon"), QStringLiteral("--decimal=,"),
                           QStringLiteral("--first-line=2"), QStringLiteral("--columns=1,2,3,0")};

struct TMonthCase {
    int sensor;
    const char* month;
    int taken, replaced, records;
    double total;
    const char* unit;
};

// March of sensor 3 holds a reading in the file's span (replaced) and one after it (kept).
const TMonthCase kMonths[] = {
    {3, "2024-02", 2, 0, 2, 0.75, "kWh"},  {3, "2024-03", 2, 1, 3, 3.75, "kWh"},
    {9, "2024-02", 2, 0, 2, 2.0, "m³"},    {9, "2024-03", 1, 0, 1, 2.0, "m³"},
    {17, "2024-02", 1, 0, 1, 0.125, "m³"}, {17, "2024-03", 2, 0, 2, 0.75, "m³"},
};

class CliImportAllTest : public CliTest {
protected:
    QString Name(int sensor, const char* month) const {
        const QString m = QString::fromLatin1(month);
        return GetDataFileName(
            sensor, EncodeDate(uint16_t(m.left(4).toInt()), uint16_t(m.mid(5).toInt()), 1));
    }
    void WriteBefore() {
        QDir(DataFolder()).removeRecursively();
        WriteMonth(Name(3, "2024-03"), {Reading(EncodeDateTime(2024, 3, 1, 0, 15), 3, 9.0f, 9.0f),
                                        Reading(EncodeDateTime(2024, 3, 2, 0, 0), 3, 2.0f, 7.0f)});
    }
    TCliRun All(const QString& csv, const QStringList& more = {}) const {
        return Cli(QStringList{QStringLiteral("import"), csv, QStringLiteral("--all")} + kOptions +
                   more);
    }
};

QJsonArray ParseJson(const QByteArray& out) {
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(out, &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << out.toStdString();
    EXPECT_TRUE(doc.isArray());
    return doc.array();
}

TEST_F(CliImportAllTest, WritesEveryMonthAsTheSingleImportAndRepeatsByteForByte) {
    const QString csv = TextFile(QStringLiteral("alle.csv"), kCsv);
    // The reference: one single import per sensor and month, in the order of the months.
    WriteBefore();
    std::vector<QByteArray> single;
    for (const TMonthCase& c : kMonths) {
        const TCliRun run = Cli(QStringList{QStringLiteral("import"), csv,
                                            QStringLiteral("--sensor=%1").arg(c.sensor),
                                            QStringLiteral("--month=") + QLatin1String(c.month)} +
                                kOptions);
        ASSERT_EQ(run.Code, 0) << run.Err.toStdString();
        single.push_back(MonthBytes(Name(c.sensor, c.month)));
    }

    WriteBefore();
    const TCliRun run = All(csv, {QStringLiteral("--json")});
    ASSERT_EQ(run.Code, 0) << run.Err.toStdString();
    EXPECT_TRUE(run.Err.isEmpty()) << run.Err.toStdString(); // no progress bar into a pipe
    const QJsonArray got = ParseJson(run.Out);
    ASSERT_EQ(got.size(), qsizetype(std::size(kMonths)));
    for (size_t i = 0; i < std::size(kMonths); ++i) {
        const TMonthCase& c = kMonths[i];
        const QJsonObject o = got.at(qsizetype(i)).toObject();
        SCOPED_TRACE(testing::Message() << c.sensor << " " << c.month);
        EXPECT_EQ(o.keys().size(), 8);
        EXPECT_EQ(o.value(QStringLiteral("sensor")).toInt(), c.sensor);
        EXPECT_EQ(o.value(QStringLiteral("month")).toString(), QLatin1String(c.month));
        EXPECT_EQ(o.value(QStringLiteral("taken")).toInt(), c.taken);
        EXPECT_EQ(o.value(QStringLiteral("replaced")).toInt(), c.replaced);
        EXPECT_EQ(o.value(QStringLiteral("records")).toInt(), c.records);
        EXPECT_DOUBLE_EQ(o.value(QStringLiteral("total")).toDouble(), c.total);
        EXPECT_EQ(o.value(QStringLiteral("unit")).toString(), QString::fromUtf8(c.unit));
        EXPECT_TRUE(o.value(QStringLiteral("skipped")).isNull());
        EXPECT_EQ(MonthBytes(Name(c.sensor, c.month)), single[i]);
    }

    // Again, as a table: the readings of each span replaced by the same ones, every byte kept.
    const TCliRun again = All(csv);
    ASSERT_EQ(again.Code, 0) << again.Err.toStdString();
    const QStringList lines = QString::fromUtf8(again.Out).split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), qsizetype(std::size(kMonths)) + 2); // header, rows, final newline
    EXPECT_EQ(lines.first(), QStringLiteral("Sensor  Monat    in der Datei  ersetzt  im Monat  "
                                            "Verbrauch  Übersprungen"));
    EXPECT_EQ(lines.at(1), QStringLiteral("     3  02.2024             2        2         2  "
                                          "0,750 kWh"));
    EXPECT_EQ(lines.at(6), QStringLiteral("    17  03.2024             2        2         2   "
                                          "0,750 m³"));
    for (size_t i = 0; i < std::size(kMonths); ++i)
        EXPECT_EQ(MonthBytes(Name(kMonths[i].sensor, kMonths[i].month)), single[i]);
}

// A file in a month file's place that is no month file: listed with its reason and left as
// it is, the other months written, and the run ends with 1.
TEST_F(CliImportAllTest, DamagedMonthFileIsSkippedAndListed) {
    const QString csv = TextFile(QStringLiteral("alle.csv"), kCsv);
    WriteBefore();
    const QByteArray damaged("EM1000 DATA FILX and something else");
    const QString name = Name(17, "2024-03");
    testutil::WriteFile(MonthPath(name), damaged);
    const TCliRun run = All(csv, {QStringLiteral("--json")});
    EXPECT_EQ(run.Code, 1);
    EXPECT_TRUE(QString::fromUtf8(run.Err).contains(MonthPath(name))) << run.Err.toStdString();
    const QJsonArray got = ParseJson(run.Out);
    ASSERT_EQ(got.size(), qsizetype(std::size(kMonths)));
    for (size_t i = 0; i < std::size(kMonths); ++i) {
        const TMonthCase& c = kMonths[i];
        const QJsonValue skipped = got.at(qsizetype(i)).toObject().value(QStringLiteral("skipped"));
        if (Name(c.sensor, c.month) == name) {
            EXPECT_TRUE(skipped.toString().contains(MonthPath(name))) << i;
        } else {
            EXPECT_TRUE(skipped.isNull()) << i;
            EXPECT_EQ(MonthBytes(Name(c.sensor, c.month)).size(), 16 + 20 * c.records) << i;
        }
    }
    EXPECT_EQ(MonthBytes(name), damaged);
}

} // namespace
