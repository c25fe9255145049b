// strovia-cli chart --view profile|heatmap as a process: the files are the year page's
// drawing of the same figures (PNG pixels, SVG text, the PDF's page), and refusals say why.
#include "logic/ProfileChart.h"
#include "tests/cli/CliFixture.h"
#include "tests/output/OutputTestUtil.h"
#include "tests/support/ProfileData.h"

#include <QDir>
#include <QFile>
#include <QImage>

namespace {

using namespace outputtest;

// Runs the chart command on generated readings of February and March 2024 and compares its files
// with drawings made inside the test from the same folder. The test computes the figures through
// its own cache and renders them with the sheet functions; PNG is compared by pixels, SVG by
// bytes, PDF by page count and text. A second test goes through calls that must end with code 2
// and leave no file, then through a damaged month file, which gives code 1 and still a chart.
class CliProfileChartTest : public CliTest {
protected:
    // The base class goes first, then the data folder is made, and only then can the month files
    // be written into it.
    void SetUp() override {
        CliTest::SetUp();
        QDir().mkpath(DataFolder());
        data.Write(DataFolder(), 2024, 2, 3);
    }
    QString Out(const char* name) const { return Home() + QLatin1Char('/') + QLatin1String(name); }
    // The span option is a parameter so that one helper builds both the --month and the --year
    // calls; further options are appended by the caller.
    static QStringList Args(const char* view, const char* spanOption, const char* span) {
        return {QStringLiteral("chart"),       QStringLiteral("--sensor"), QStringLiteral("1"),
                QString::fromUtf8(spanOption), QString::fromUtf8(span),    QStringLiteral("--view"),
                QString::fromUtf8(view)};
    }

    testdata::TProfileData data;
    TMonthFigureCache cache;
};

TEST_F(CliProfileChartTest, FilesAreThePagesDrawingOfTheSameFigures) {
    // The heat map of March as PNG, pixel for pixel.
    const TCliRun png = Cli(Args("heatmap", "--month", "2024-03") +
                            QStringList{QStringLiteral("--size"), QStringLiteral("900x500"),
                                        QStringLiteral("--output"), Out("w.png")});
    ASSERT_EQ(png.Code, 0) << png.Err.toStdString();
    const THeatMap map = ComputeHeatMap(cache, DataFolder(), 1, {2024, 3});
    // These are the calendar days of March, so the map has 31 even if a day holds no readings.
    ASSERT_EQ(map.Days, 31);
    const QImage want = RenderChartSheetImage({900, 500}, HeatMapSheet({&map, -1, -1}));
    // Both images are brought to the same pixel format first, as a PNG read back from disk may
    // come in another one than the rendered image.
    EXPECT_TRUE(QImage(Out("w.png")).convertToFormat(QImage::Format_RGB32) ==
                want.convertToFormat(QImage::Format_RGB32));

    // The weekend's profile of the year as SVG: the same text as the page's file.
    const TCliRun svg = Cli(Args("profile", "--year", "2024") +
                            QStringList{QStringLiteral("--days"), QStringLiteral("weekend"),
                                        QStringLiteral("-o"), Out("p.svg")});
    ASSERT_EQ(svg.Code, 0) << svg.Err.toStdString();
    // Month 0 stands for the whole year, matching --year 2024 in the call above.
    const TDayProfile profile = ComputeDayProfile(cache, DataFolder(), 1, {2024, 0});
    // The call above gives no --size, so the tool's default must be 786 by 460 for the two files
    // to agree byte for byte.
    ASSERT_TRUE(SaveChartSheetFile(Out("own.svg"), {786, 460},
                                   DayProfileSheet({&profile, pdWeekend, true})));
    const QByteArray text = testutil::ReadFile(Out("p.svg"));
    EXPECT_TRUE(text.contains("Tagesprofil Wochenende (Sa, So), Jahr 2024"));
    EXPECT_EQ(text, testutil::ReadFile(Out("own.svg")));

    // The month's profile as one PDF page with the base load beneath.
    ASSERT_EQ(
        Cli(Args("profile", "--month", "2024-03") + QStringList{QStringLiteral("-o"), Out("p.pdf")})
            .Code,
        0);
    EXPECT_EQ(PdfInfo(Out("p.pdf"), QStringLiteral("Pages")), QStringLiteral("1"));
    const QString pdf = PdfText(Out("p.pdf"));
    EXPECT_TRUE(pdf.contains(BaseLoadText(ComputeDayProfile(cache, DataFolder(), 1, {2024, 3}))))
        << pdf.toStdString();
}

TEST_F(CliProfileChartTest, RefusalsSayWhyAndWriteNothing) {
    const QStringList out{QStringLiteral("-o"), Out("c.png")};
    // Each case pairs a call with a part of the message it must give. All calls that name an
    // output use the same c.png, so a single existence check serves the whole list.
    const struct {
        QStringList args;
        const char* message;
    } cases[] = {
        {Args("balken", "--month", "2024-03") + out, "Unbekannte Ansicht"},
        {Args("heatmap", "--month", "2024-03") +
             QStringList{QStringLiteral("--days"), QStringLiteral("work")} + out,
         "--days gilt nur"},
        {Args("profile", "--month", "2024-03") +
             QStringList{QStringLiteral("--days"), QStringLiteral("sonntags")} + out,
         "Ungültige Angabe --days"},
        {Args("profile", "--month", "2024-03") +
             QStringList{QStringLiteral("--year"), QStringLiteral("2024")} + out,
         "Entweder --month oder --year"},
        {Args("profile", "--year", "24") + out, "Ungültiges Jahr"},
        {Args("profile", "--month", "2024-13") + out, "Ungültiger Monat"},
        {QStringList{QStringLiteral("chart"), QStringLiteral("-s"), QStringLiteral("1"),
                     QStringLiteral("--view"), QStringLiteral("profile")} +
             out,
         "Entweder --month oder --year"},
        {Args("profile", "--month", "2024-03") +
             QStringList{QStringLiteral("--from"), QStringLiteral("2024-03-01 00:00")} + out,
         "--from gilt nicht mit --view"},
        {{QStringLiteral("chart"), QStringLiteral("-s"), QStringLiteral("1"),
          QStringLiteral("--month"), QStringLiteral("2024-03"), QStringLiteral("-o"), Out("c.png")},
         "nur mit --view"},
        {Args("heatmap", "--month", "2024-03"), "--output fehlt"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.join(QLatin1Char(' ')).toStdString());
        const TCliRun r = Cli(c.args);
        EXPECT_EQ(r.Code, 2);
        EXPECT_TRUE(QString::fromUtf8(r.Err).contains(QString::fromUtf8(c.message)))
            << r.Err.toStdString();
        // This also prepares the last step: as no refused call has left a c.png, the one found at
        // the end must come from the run with the damaged file.
        EXPECT_FALSE(QFile::exists(Out("c.png")));
    }
    // A damaged month file is named, the chart still written from the others, exit 1.
    testutil::WriteFile(MonthPath(QStringLiteral("EM01-202402.dat")), "kein Monat");
    const TCliRun r = Cli(Args("heatmap", "--year", "2024") + out);
    EXPECT_EQ(r.Code, 1);
    EXPECT_TRUE(r.Err.contains("EM01-202402.dat")) << r.Err.toStdString();
    EXPECT_TRUE(QFile::exists(Out("c.png")));
}

} // namespace
