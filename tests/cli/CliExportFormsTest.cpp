// The export's other forms: the window's file types and the tool give the same files for the
// same month; spans, --all and a month without readings.
#include "CliFixture.h"

#include "store/MonthStore.h"
#include "tests/support/XlsxRead.h"

#include <QComboBox>
#include <QFileDialog>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLineEdit>

namespace {

class CliExportFormsTest : public CliTest {
protected:
    // Two days of March 2024 for sensor, 6-hourly, and one of April.
    void March(int sensor) {
        const TDateTime d = EncodeDate(2024, 3, 1);
        std::vector<TZData> march;
        for (int i = 1; i <= 8; ++i)
            march.push_back(Reading(d + i * 0.25, sensor, 0.125f * float(i), 1.5f, 360));
        WriteMonth(GetDataFileName(sensor, d), march);
        WriteMonth(GetDataFileName(sensor, IncMonth(d)),
                   {Reading(IncMonth(d) + 0.25, sensor, 3.0f, 2.0f, 360)});
    }
    // The window's export of the month on display, with the name typed and, when given, a file
    // type chosen in the save dialog.
    QByteArray WindowExport(int sensor, const QString& file, int type = -1) {
        TfrmMain& w = StartIn("10.03.2024 12:00:00", sensor);
        QString written = file;
        ModalSeam::Push([file, type](QDialog* d) {
            auto* name = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            auto* types = d->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
            if (!name || !types) return int(QDialog::Rejected);
            if (type >= 0) {
                types->setCurrentIndex(type);
                Q_EMIT types->activated(type);
                Q_EMIT types->textActivated(types->itemText(type));
            }
            name->setText(file);
            return int(QDialog::Accepted);
        });
        w.itmExportClick();
        written = w.ExpName;
        Stop();
        LastWritten = written;
        return testutil::ReadFile(written);
    }
    QString LastWritten;
};

TEST_F(CliExportFormsTest, TheWindowsFileTypesAndTheToolWriteTheSameFiles) {
    March(3);
    const struct {
        const char* file;
        const char* format;
    } forms[] = {{"m.jsonl", "jsonl"}, {"m.lp", "influx"}};
    for (const auto& f : forms) {
        const QByteArray window =
            WindowExport(3, Home() + QLatin1Char('/') + QLatin1String(f.file));
        ASSERT_EQ(window.count('\n'), 8) << f.file << window.constData();
        const TCliRun tool =
            Cli({QStringLiteral("export"), QStringLiteral("-s"), QStringLiteral("3"),
                 QStringLiteral("-m"), QStringLiteral("2024-03"), QStringLiteral("--format"),
                 QLatin1String(f.format)});
        ASSERT_EQ(tool.Code, 0) << tool.Err.toStdString();
        EXPECT_EQ(tool.Out, window) << f.file;
    }
    // The spreadsheet: the same cells (its file carries the time it was made).
    WindowExport(3, Home() + QStringLiteral("/m.xlsx"));
    const QString toolFile = Home() + QStringLiteral("/werkzeug.xlsx");
    const TCliRun tool =
        Cli({QStringLiteral("export"), QStringLiteral("-s"), QStringLiteral("3"),
             QStringLiteral("-m"), QStringLiteral("2024-03"), QStringLiteral("-o"), toolFile});
    ASSERT_EQ(tool.Code, 0) << tool.Err.toStdString();
    const QJsonObject a = testutil::ReadXlsx(Home() + QStringLiteral("/m.xlsx"));
    const QJsonObject b = testutil::ReadXlsx(toolFile);
    ASSERT_FALSE(a.isEmpty());
    EXPECT_EQ(a[QStringLiteral("sheets")], b[QStringLiteral("sheets")]);
    EXPECT_EQ(a[QStringLiteral("sheets")].toArray().size(), 2);
}

TEST_F(CliExportFormsTest, ANameWithoutExtensionTakesTheChosenTypesForm) {
    March(3);
    const QByteArray bytes = WindowExport(3, Home() + QStringLiteral("/ohne"), 2);
    EXPECT_TRUE(LastWritten.endsWith(QStringLiteral("/ohne.jsonl")))
        << LastWritten.toStdString() << bytes.constData();
    EXPECT_TRUE(bytes.startsWith("{\"time\":\"2024-03-01T06:00:00\",\"sensor\":3,"))
        << bytes.constData();
    // A known extension wins over the chosen type.
    const QByteArray csv = WindowExport(3, Home() + QStringLiteral("/tabelle.csv"), 3);
    EXPECT_TRUE(csv.startsWith("\"Zeit\",")) << csv.constData();
}

TEST_F(CliExportFormsTest, SpansAllSensorsAndEmptyMonths) {
    March(3);
    March(9);
    // A span across the month boundary: the readings of both files within it.
    TCliRun run =
        Cli({QStringLiteral("export"), QStringLiteral("-s"), QStringLiteral("3"),
             QStringLiteral("--from"), QStringLiteral("2024-03-02"), QStringLiteral("--to"),
             QStringLiteral("2024-04-02"), QStringLiteral("--format=jsonl")});
    ASSERT_EQ(run.Code, 0) << run.Err.toStdString();
    EXPECT_EQ(run.Out.count('\n'), 6); // 2 March 00:00 to 3 March 00:00, and 1 April 06:00
    // Every sensor in one stream, in time order.
    run = Cli({QStringLiteral("export"), QStringLiteral("--all"), QStringLiteral("-m"),
               QStringLiteral("2024-03"), QStringLiteral("--format=influx")});
    ASSERT_EQ(run.Code, 0) << run.Err.toStdString();
    const QList<QByteArray> lines = run.Out.trimmed().split('\n');
    ASSERT_EQ(lines.size(), 16);
    EXPECT_TRUE(lines[0].startsWith("strovia,sensor=3,kind=Strom "));
    EXPECT_TRUE(lines[1].startsWith("strovia,sensor=9,kind=Gas "));
    qint64 last = 0;
    for (const QByteArray& l : lines) {
        const qint64 t = l.mid(l.lastIndexOf(' ') + 1).toLongLong();
        EXPECT_GE(t, last);
        last = t;
    }
    // A month without readings is an empty export with a note, not a failure.
    run = Cli({QStringLiteral("export"), QStringLiteral("-s"), QStringLiteral("5"),
               QStringLiteral("-m"), QStringLiteral("2024-03"), QStringLiteral("--format=jsonl")});
    EXPECT_EQ(run.Code, 0);
    EXPECT_TRUE(run.Out.isEmpty());
    EXPECT_TRUE(run.Err.contains("Keine Messwerte")) << run.Err.toStdString();
    // Wrong calls.
    for (const QStringList& wrong :
         {QStringList{QStringLiteral("--all"), QStringLiteral("-m"), QStringLiteral("2024-03")},
          QStringList{QStringLiteral("-s"), QStringLiteral("3"), QStringLiteral("--format=ods"),
                      QStringLiteral("-m"), QStringLiteral("2024-03")},
          QStringList{QStringLiteral("-s"), QStringLiteral("3"), QStringLiteral("-m"),
                      QStringLiteral("2024-03"), QStringLiteral("--year=2024")},
          QStringList{QStringLiteral("-s"), QStringLiteral("3"),
                      QStringLiteral("--from=2024-03-05"), QStringLiteral("--to=2024-03-05")}})
        EXPECT_EQ(Cli(QStringList{QStringLiteral("export")} + wrong).Code, 2)
            << wrong.join(QLatin1Char(' ')).toStdString();
}

} // namespace
