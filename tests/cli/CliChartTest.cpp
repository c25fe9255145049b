// strovia-cli chart and report as processes without a display: the files, and their refusals.
#include "logic/ChartOutput.h"
#include "store/MonthStore.h"
#include "tests/cli/CliFixture.h"
#include "tests/output/OutputTestUtil.h"

#include <QFile>
#include <QImage>
#include <QXmlStreamReader>

namespace {

using namespace outputtest;

// Runs chart and report through Cli() and compares what lands on disk or on standard output with
// what the program's own drawing code makes. SetUp stores three days of readings for sensor 1, and
// kRange selects a day and a half of them, so the chart tests share the same data and range.
// Loaded() reads that month back inside the test process, where RenderChartImage draws the
// reference picture. PDF files are judged by page count and extracted text, SVG by its elements.
// Exit code 2 stands for arguments that are refused, 1 for a file that cannot be read or written.
const TDateTime March = EncodeDate(2024, 3, 1);

class CliChartTest : public CliTest {
protected:
    void SetUp() override {
        CliTest::SetUp();
        std::vector<TZData> r;
        // March + 4 is 5 March 00:00, because a TDateTime counts in days and March is the 1st. 3 *
        // 96 quarter hours give 288 readings, the last at 7 March 23:45. The values run through
        // 0.05 to 0.25, so the curve is not flat.
        for (int i = 0; i < 3 * 96; ++i)
            r.push_back(Reading(March + 4 + i * 15 * OneMinute, 1, 0.05f * float(1 + i % 5)));
        WriteMonth(QStringLiteral("EM01-202403.dat"), r);
    }
    QString Out(const char* name) const { return Home() + QLatin1Char('/') + QLatin1String(name); }
    // Loads the month that SetUp wrote, for use as the reference. The function returns a value, so
    // it can use EXPECT_TRUE but not ASSERT_TRUE: after a failed load the test goes on with the
    // state as it is.
    TMonthState Loaded() const {
        TMonthState s;
        s.DataPath = DataFolder();
        EXPECT_TRUE(LoadMonth(s, true, March, 1));
        return s;
    }
};

// Begins with the subcommand, so tests append options to it. It has no --output on purpose: the
// refusal test passes it alone to get the "--output fehlt" message.
const QStringList kRange{
    QStringLiteral("chart"),           QStringLiteral("--sensor"),         QStringLiteral("1"),
    QStringLiteral("--from"),          QStringLiteral("2024-03-05 00:00"), QStringLiteral("--to"),
    QStringLiteral("2024-03-06 12:00")};

TEST_F(CliChartTest, ChartFilesAreTheEnginesDrawingOfThatRange) {
    const TCliRun png =
        Cli(kRange + QStringList{QStringLiteral("--scale"), QStringLiteral("2"),
                                 QStringLiteral("--size"), QStringLiteral("640x400"),
                                 QStringLiteral("--output"), Out("c.png")});
    ASSERT_EQ(png.Code, 0) << png.Err.toStdString();
    // The view must repeat the command line: the same start and end, FullScale 2 for --scale 2,
    // and the size 640 x 400 below. Any difference would change pixels and fail the comparison.
    TChartView view;
    view.Power.ADt = EncodeDateTime(2024, 3, 5, 0, 0);
    view.Power.EDt = EncodeDateTime(2024, 3, 6, 12, 0);
    view.Power.FullScale = 2;
    view.MonStart = March;
    const TMonthState s = Loaded();
    // Both pictures are brought to RGB32 first, since a PNG read from disk may come back in
    // another pixel format than the one drawn in memory, and QImage's comparison depends on the
    // format.
    EXPECT_TRUE(QImage(Out("c.png")).convertToFormat(QImage::Format_RGB32) ==
                RenderChartImage({640, 400}, s.MData, view).convertToFormat(QImage::Format_RGB32));

    // The time mark adds the second curve.
    ASSERT_EQ(Cli(kRange + QStringList{QStringLiteral("--scale"), QStringLiteral("2"),
                                       QStringLiteral("--size"), QStringLiteral("640x400"),
                                       QStringLiteral("--mark"), QStringLiteral("2024-03-04 00:00"),
                                       QStringLiteral("--output"), Out("m.png")})
                  .Code,
              0);
    // Both files are read back from PNG in the same way, so no conversion is needed here. The two
    // calls differ in nothing but --mark and the file name.
    EXPECT_FALSE(QImage(Out("m.png")) == QImage(Out("c.png")));

    // No --format is given, so the ending .svg chooses the form. The default size and scale do,
    // because the test looks for drawn elements and not for pixels.
    ASSERT_EQ(Cli(kRange + QStringList{QStringLiteral("-o"), Out("c.svg")}).Code, 0);
    QXmlStreamReader xml(testutil::ReadFile(Out("c.svg")));
    int paths = 0;
    // atEnd() also becomes true after a parse error, so the loop ends on broken XML too;
    // hasError() below tells the two apart. readNext() comes first in the condition so that the
    // reader moves on in each round.
    while (!xml.atEnd())
        if (xml.readNext() == QXmlStreamReader::StartElement &&
            (xml.name() == QLatin1String("path") || xml.name() == QLatin1String("polyline")))
            ++paths;
    EXPECT_FALSE(xml.hasError());
    EXPECT_GT(paths, 0);

    ASSERT_EQ(Cli(kRange +
                  QStringList{QStringLiteral("--consumption"), QStringLiteral("-o"), Out("v.pdf")})
                  .Code,
              0);
    EXPECT_EQ(PdfInfo(Out("v.pdf"), QStringLiteral("Pages")), QStringLiteral("1"));
    // With --consumption the axis is labelled as consumption in kWh; finding the label also shows
    // that the PDF holds real text and not just a picture.
    EXPECT_TRUE(PdfText(Out("v.pdf")).contains(QStringLiteral("Stromverbrauch / kWh")));
}

TEST_F(CliChartTest, ReportHoldsTheMonthsFigures) {
    const TCliRun r =
        Cli({QStringLiteral("report"), QStringLiteral("--sensor"), QStringLiteral("1"),
             QStringLiteral("--month"), QStringLiteral("2024-03"), QStringLiteral("--output"),
             Out("bericht.pdf")});
    ASSERT_EQ(r.Code, 0) << r.Err.toStdString();
    EXPECT_EQ(PdfInfo(Out("bericht.pdf"), QStringLiteral("Pages")), QStringLiteral("2"));
    const QString text = PdfText(Out("bericht.pdf"));
    // 288 is 3 * 96, the number of readings that SetUp wrote.
    EXPECT_TRUE(text.contains(QStringLiteral("Anzahl der Messwerte: 288")));
    EXPECT_TRUE(text.contains(QStringLiteral("Monatsbericht März 2024")));
    EXPECT_TRUE(text.contains(QStringLiteral("Datei EM01-202403.dat")));

    // A month without readings still gets its report.
    ASSERT_EQ(Cli({QStringLiteral("report"), QStringLiteral("-s"), QStringLiteral("17"),
                   QStringLiteral("-m"), QStringLiteral("2024-03"), QStringLiteral("-o"),
                   Out("leer.pdf")})
                  .Code,
              0);
    // Sensor 17 has no month file in this folder. That counts as an empty month and not as an
    // error: the exit code is 0 and the page says so.
    EXPECT_TRUE(
        PdfText(Out("leer.pdf")).contains(QStringLiteral("Keine Messwerte in diesem Monat.")));
}

TEST_F(CliChartTest, RefusalsSayWhyAndWriteNothing) {
    // Gives sensor 2 a file that exists but is no month. The case for sensor 2 below must end with
    // code 1 and name this file, unlike a month without any file, which passes as empty.
    testutil::WriteFile(MonthPath(QStringLiteral("EM02-202403.dat")), "kein Monat");
    // Each case holds the arguments, the exit code and a piece of the message. The code shows the
    // kind of refusal: a width of 0, an end before the start or a German date give 2, while a
    // damaged month file or a missing target folder give 1.
    const struct {
        QStringList args;
        int code;
        const char* message;
    } cases[] = {
        {kRange, 2, "--output fehlt"},
        {kRange + QStringList{QStringLiteral("-o"), Out("c.gif")}, 2, "Unbekannter Dateityp"},
        {{QStringLiteral("chart"), QStringLiteral("-s"), QStringLiteral("1"),
          QStringLiteral("--from"), QStringLiteral("5.3.2024"), QStringLiteral("--to"),
          QStringLiteral("2024-03-06 00:00"), QStringLiteral("-o"), Out("c.png")},
         2,
         "--from"},
        {{QStringLiteral("chart"), QStringLiteral("-s"), QStringLiteral("1"),
          QStringLiteral("--from"), QStringLiteral("2024-03-06 00:00"), QStringLiteral("--to"),
          QStringLiteral("2024-03-05 00:00"), QStringLiteral("-o"), Out("c.png")},
         2,
         "nach dem Anfang"},
        {kRange + QStringList{QStringLiteral("--size"), QStringLiteral("0x10"),
                              QStringLiteral("-o"), Out("c.png")},
         2, "Bildgröße"},
        {{QStringLiteral("chart"), QStringLiteral("-s"), QStringLiteral("2"),
          QStringLiteral("--from"), QStringLiteral("2024-03-05 00:00"), QStringLiteral("--to"),
          QStringLiteral("2024-03-06 00:00"), QStringLiteral("-o"), Out("c.png")},
         1,
         "EM02-202403.dat"},
        {kRange + QStringList{QStringLiteral("-o"), Out("fehlt/c.png")}, 1, "fehlt/c.png"},
        {{QStringLiteral("report"), QStringLiteral("-s"), QStringLiteral("1"), QStringLiteral("-m"),
          QStringLiteral("2024-03"), QStringLiteral("-o"), Out("b.png")},
         2,
         "PDF"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.join(QLatin1Char(' ')).toStdString());
        const TCliRun r = Cli(c.args);
        EXPECT_EQ(r.Code, c.code);
        // The message pieces contain umlauts, so both sides are decoded from UTF-8 before the
        // search.
        EXPECT_TRUE(QString::fromUtf8(r.Err).contains(QString::fromUtf8(c.message)))
            << r.Err.toStdString();
        // The cases share one home folder, so c.png must still be absent after each of them; a
        // case that wrote it would make the following ones fail as well.
        EXPECT_FALSE(QFile::exists(Out("c.png")));
    }
}

// "-o -" writes the picture to standard output: the same bytes as the file, in the form --format
// names.
TEST_F(CliChartTest, StandardOutputTakesThePicture) {
    // This file is the reference for the byte comparison below, so it has to be written first and
    // with the same options. "-" has no ending to go by, and without --format the result is PNG.
    ASSERT_EQ(Cli(kRange + QStringList{QStringLiteral("-o"), Out("c.png")}).Code, 0);
    const TCliRun png = Cli(kRange + QStringList{QStringLiteral("-o"), QStringLiteral("-")});
    ASSERT_EQ(png.Code, 0) << png.Err.toStdString();
    EXPECT_EQ(png.Out, testutil::ReadFile(Out("c.png")));
    const TCliRun svg = Cli(kRange + QStringList{QStringLiteral("-o"), QStringLiteral("-"),
                                                 QStringLiteral("--format=svg")});
    ASSERT_EQ(svg.Code, 0) << svg.Err.toStdString();
    EXPECT_TRUE(svg.Out.contains("<svg")) << svg.Out.left(200).toStdString();
    // An unknown --format is a wrong argument, code 2, just like the ending .gif in the refusal
    // test.
    EXPECT_EQ(Cli(kRange + QStringList{QStringLiteral("-o"), QStringLiteral("-"),
                                       QStringLiteral("--format=gif")})
                  .Code,
              2);
}

} // namespace
