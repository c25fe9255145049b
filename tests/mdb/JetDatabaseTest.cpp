// The generated database files, read back by the mdbtools command-line tools: an independent
// check that they are Access files with the tables, columns, values and order we wrote.
#include "MdbTestSupport.h"
#include "tests/support/TestUtil.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

using namespace jetdb;

namespace {

// Runs a tool to its end, for at most 20 seconds, and returns its output as UTF-8. The checks are
// EXPECT and not ASSERT because a function that returns a value cannot use ASSERT; after a failure
// the caller simply compares whatever text came back.
QString Tool(const QString& name, const QStringList& args) {
    const QString exe = QStandardPaths::findExecutable(name);
    EXPECT_FALSE(exe.isEmpty()) << name.toStdString() << " missing: run scripts/setup";
    QProcess p;
    p.start(exe, args);
    EXPECT_TRUE(p.waitForFinished(20000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

// "[name]  type" pairs of one table as mdb-schema prints them.
QStringList SchemaColumns(const QString& schema, const QString& table) {
    // Only the text from this table's CREATE TABLE up to the next ");" is searched, so columns of
    // other tables cannot slip in. A type such as "Text (255)" does not end the range early, as no
    // semicolon follows its bracket.
    const qsizetype at = schema.indexOf(QStringLiteral("CREATE TABLE [%1]").arg(table));
    EXPECT_GE(at, 0) << table.toStdString();
    const qsizetype end = schema.indexOf(QStringLiteral(");"), at);
    QStringList cols;
    // A match is a bracketed name, white space, and the rest of the line without its trailing
    // comma. "[Sensor_Name] Text (255)," gives the name Sensor_Name and the type "Text (255)".
    static const QRegularExpression line(QStringLiteral(R"(\[(\w+)\]\s+([^,\n]+?),?\s*$)"),
                                         QRegularExpression::MultilineOption);
    auto it = line.globalMatch(schema.mid(at, end - at));
    while (it.hasNext()) {
        const auto m = it.next();
        // The white space in the pattern may span a line break, so the bracketed table name in the
        // CREATE TABLE line can match together with what follows it. Dropping the table's own name
        // removes that entry, but would also hide a column named like its table.
        if (m.captured(1) != table) cols << m.captured(1) + QLatin1Char(' ') + m.captured(2);
    }
    return cols;
}

QStringList Export(const QString& file, const QString& table) {
    // The fixed time format and the word for null make the output comparable as plain text. A null
    // appears as NULL without quotes, while text is quoted. Empty parts are skipped, so the final
    // line break adds no entry.
    return Tool(QStringLiteral("mdb-export"),
                {QStringLiteral("-T"), QStringLiteral("%Y-%m-%d %H:%M:%S"), QStringLiteral("-0"),
                 QStringLiteral("NULL"), file, table})
        .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

struct TExpected {
    TTable Table;
    QStringList Schema;
    QStringList Csv; // header first
};

std::vector<TExpected> Cases() {
    std::vector<TExpected> cases;
    TTable names = SensorNamesTable({{5, QStringLiteral("Küche €")}, {17, QStringLiteral("W")}});
    // std::monostate stands for null, so this row checks a number without a name.
    names.Rows.push_back({int64_t(9), std::monostate{}});
    cases.push_back(
        {names,
         {QStringLiteral("Sensor_No Long Integer"), QStringLiteral("Sensor_Name Text (255)")},
         {QStringLiteral("Sensor_No,Sensor_Name"), QStringLiteral("5,\"Küche €\""),
          QStringLiteral("17,\"W\""), QStringLiteral("9,NULL")}});

    // 300 rows fill three data pages: the order must hold across pages.
    std::vector<TSensorRow> rows;
    QStringList csv{QStringLiteral("ID,Time_rounded,Data_edit,Data_max")};
    for (int i = 0; i < 300; ++i) {
        // Time runs backwards while ID counts up: the first row has ID 1 and the latest time, 299
        // * 5 = 1495 minutes after midnight, which is 2 March 00:55. Rows sorted by time would
        // therefore fail the comparison; only the order of writing passes.
        const TDateTime t = EncodeDateTime(2024, 3, 1, 0, 0) + (299 - i) * 5 * OneMinute;
        rows.push_back({t, 125.0 + i, i * 0.5});
        csv << QStringLiteral("%1,\"%2\",%3,%4")
                   .arg(i + 1)
                   .arg(DateTimeToQDateTime(t).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")))
                   .arg(125 + i)
                   .arg(QString::number(i * 0.5));
    }
    cases.push_back({SensorTable(5, rows),
                     {QStringLiteral("ID Long Integer"), QStringLiteral("Time_rounded DateTime"),
                      QStringLiteral("Data_edit Double"), QStringLiteral("Data_max Double")},
                     csv});

    // The first row holds the largest Byte and the smallest Integer and Long, the second only
    // nulls, the third the largest Integer and Long. The smallest Long is written as a subtraction
    // because 2147483648 does not fit an int. 1.5 and -2.0 are exact in single precision and so
    // come back without rounding digits.
    TTable types{
        QStringLiteral("Typen"),
        {{QStringLiteral("B"), TColType::Byte},
         {QStringLiteral("I"), TColType::Integer},
         {QStringLiteral("L"), TColType::Long},
         {QStringLiteral("S"), TColType::Single},
         {QStringLiteral("D"), TColType::Double},
         {QStringLiteral("X"), TColType::Text}},
        {{int64_t(255), int64_t(-32768), int64_t(-2147483647 - 1), 1.5, -0.25,
          QStringLiteral("a\"b,c")},
         {std::monostate{}, std::monostate{}, std::monostate{}, std::monostate{}, std::monostate{},
          std::monostate{}},
         {int64_t(0), int64_t(32767), int64_t(2147483647), -2.0, 1e10, QStringLiteral("ßÄ")}}};
    // In the exported text a quote is doubled and the comma stays inside the quotes, so a"b,c is
    // expected as "a""b,c".
    cases.push_back(
        {types,
         {QStringLiteral("B Byte"), QStringLiteral("I Integer"), QStringLiteral("L Long Integer"),
          QStringLiteral("S Single"), QStringLiteral("D Double"), QStringLiteral("X Text (255)")},
         {QStringLiteral("B,I,L,S,D,X"),
          QStringLiteral("255,-32768,-2147483648,1.5,-0.25,\"a\"\"b,c\""),
          QStringLiteral("NULL,NULL,NULL,NULL,NULL,NULL"),
          QStringLiteral("0,32767,2147483647,-2,10000000000,\"ßÄ\"")}});
    return cases;
}

} // namespace

TEST(JetDatabase, MdbtoolsReadTablesColumnsValuesAndOrder) {
    QTemporaryDir dir;
    const std::vector<TExpected> cases = Cases();
    std::vector<TTable> tables;
    for (const TExpected& c : cases) tables.push_back(c.Table);
    const QString file = WriteDb(dir, QStringLiteral("check.mdb"), tables);

    // The tables must be listed in the order in which they were written, which is the order of
    // Cases().
    EXPECT_EQ(Tool(QStringLiteral("mdb-tables"), {QStringLiteral("-1"), file})
                  .split(QLatin1Char('\n'), Qt::SkipEmptyParts),
              (QStringList{QStringLiteral("Sensornames"), QStringLiteral("Sensor5"),
                           QStringLiteral("Typen")}));
    const QString schema = Tool(QStringLiteral("mdb-schema"), {file});
    for (const TExpected& c : cases) {
        SCOPED_TRACE(c.Table.Name.toStdString());
        EXPECT_EQ(SchemaColumns(schema, c.Table.Name), c.Schema);
        EXPECT_EQ(Export(file, c.Table.Name), c.Csv);
    }
}

TEST(JetDatabase, PropertyLoopKeepsMdbtoolsBusyUntilKilled) {
    // The fixture of the reader's time-limit test: it must really make libmdb loop.
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("loop.mdb"));
    testutil::WriteFile(
        file, BuildDatabaseWithPropertyLoop({SensorNamesTable({{5, QStringLiteral("x")}})}));
    QProcess p;
    p.start(QStandardPaths::findExecutable(QStringLiteral("mdb-tables")), {file});
    // A tool that never started would also fail to finish, so the start is checked first;
    // otherwise a missing program could pass for a loop.
    ASSERT_TRUE(p.waitForStarted());
    // The expected outcome is the timeout: still running after 1.5 seconds.
    EXPECT_FALSE(p.waitForFinished(1500));
    p.kill();
    // After the kill the process is waited for, so that the QProcess is not destroyed while its
    // child is still running.
    p.waitForFinished();
}
