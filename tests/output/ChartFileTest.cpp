// Chart files without a window: PNG, SVG and PDF of both chart pages, and their errors.
#include "logic/ChartOutput.h"
#include "tests/output/OutputTestUtil.h"
#include "tests/support/MonthData.h"
#include "tests/support/TestUtil.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QXmlStreamReader>

namespace {

using namespace outputtest;

// Saves charts with SaveChartFile into a temporary directory and reads each file back by other
// means: QImage for PNG, an XML reader for SVG, poppler's tools for PDF. Readings supplies the
// data and PowerView the view, and the consumption test alters its own copy of that view. The
// expected total and the dates in the title follow from these two helpers, so a change to either
// must be carried into the expected texts.
const TDateTime Day = EncodeDate(2024, 3, 10);

// One reading per quarter hour from 00:00 to 23:45. The values repeat every eight readings: i = 0
// gives 0.1, i = 7 gives 0.45, i = 8 gives 0.1 again.
TDataArray Readings() {
    TDataArray data;
    for (int i = 0; i < 96; ++i)
        data.push_back(testdata::Row(Day + i * 15 * OneMinute, 1, 0.1f + 0.05f * float(i % 8)));
    return data;
}

TChartView PowerView() {
    TChartView v;
    v.Sensor = 1;
    v.Power.ADt = Day;
    v.Power.EDt = Day + 1;
    v.Power.FullScale = 2;
    v.MonStart = EncodeDate(2024, 3, 1);
    return v;
}

struct SvgFacts {
    bool wellFormed = false;
    int curves = 0; // paths and polylines stroked in the curve's red
};

// Counts a curve by the last stroke colour named on a group before it. A group without a stroke
// leaves that colour as it was, and the end of a group does not reset it.
SvgFacts ReadSvg(const QByteArray& bytes) {
    SvgFacts f;
    QXmlStreamReader xml(bytes);
    QString stroke;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement) continue;
        // The generator puts the pen on an enclosing group.
        if (xml.name() == QLatin1String("g") &&
            xml.attributes().hasAttribute(QLatin1String("stroke")))
            stroke = xml.attributes().value(QLatin1String("stroke")).toString();
        if ((xml.name() == QLatin1String("path") || xml.name() == QLatin1String("polyline")) &&
            stroke.compare(QLatin1String("#ff0000"), Qt::CaseInsensitive) == 0)
            ++f.curves;
    }
    // A syntax error also ends the loop above, so only hasError tells a complete document from a
    // broken one.
    f.wellFormed = !xml.hasError();
    return f;
}

TEST(ChartFile, EachKindHoldsTheChart) {
    QTemporaryDir dir;
    const TDataArray data = Readings();
    const TChartView view = PowerView();

    // The suffix in capitals checks that the file kind is found whatever the case of its letters.
    const QString png = dir.filePath(QStringLiteral("chart.PNG"));
    ASSERT_TRUE(SaveChartFile(png, {640, 400}, data, view).ok());
    const QImage image(png);
    EXPECT_EQ(image.size(), QSize(640, 400));
    // Both images go to one pixel format first, because QImage's comparison treats images of
    // different formats as unequal.
    EXPECT_EQ(image.convertToFormat(QImage::Format_RGB32),
              RenderChartImage({640, 400}, data, view).convertToFormat(QImage::Format_RGB32));

    const QString svg = dir.filePath(QStringLiteral("chart.svg"));
    ASSERT_TRUE(SaveChartFile(svg, {640, 400}, data, view).ok());
    const SvgFacts facts = ReadSvg(testutil::ReadFile(svg));
    EXPECT_TRUE(facts.wellFormed);
    EXPECT_GT(facts.curves, 0);

    const QString pdf = dir.filePath(QStringLiteral("chart.pdf"));
    ASSERT_TRUE(SaveChartFile(pdf, {640, 400}, data, view).ok());
    EXPECT_EQ(PdfInfo(pdf, QStringLiteral("Pages")), QStringLiteral("1"));
    // A4 landscape: wider than high.
    EXPECT_EQ(PdfInfo(pdf, QStringLiteral("Page size")), QStringLiteral("842 x 595 pts (A4)"));
    const QString text = PdfText(pdf);
    // 96 readings: 12 rounds of 0.1 + 0.15 + ... + 0.45 kWh.
    EXPECT_TRUE(text.contains(QStringLiteral("Summe 26,40 kWh"))) << text.toStdString();
    EXPECT_TRUE(
        text.contains(QStringLiteral("Sensor 1 (Strom): 10.03.2024 00:00 bis 11.03.2024 00:00")));
    EXPECT_TRUE(text.contains(QStringLiteral("Mittlere Leistung / kW")));
}

TEST(ChartFile, ConsumptionAndEmptyMonthsStillGiveTheFrame) {
    QTemporaryDir dir;
    TChartView view = PowerView();
    view.Consumption = true;
    view.Mode = dmGas;
    view.Sensor = 9;
    // The second pass has no readings at all; the title, the axis label and the frame must come
    // out the same in both.
    for (const TDataArray& data : {Readings(), TDataArray{}}) {
        const QString pdf = dir.filePath(QStringLiteral("v.pdf"));
        ASSERT_TRUE(SaveChartFile(pdf, {640, 400}, data, view).ok());
        const QString text = PdfText(pdf);
        EXPECT_TRUE(text.contains(QStringLiteral("Gasverbrauch / m³"))) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("Sensor 9 (Gas): März 2024, Monatsverbrauch ")));
        // The frame's axes are drawn whatever the data.
        const QImage img = RenderChartImage({400, 300}, data, view);
        EXPECT_EQ(img.pixelColor(200, 150), QColor(Qt::white));
        // The point lies a tenth of the width from the left and 13 percent of the height above the
        // bottom edge, at about (40, 261) in this 400 x 300 image.
        EXPECT_NE(img.pixelColor(int(400 * 0.1), int(300 * (1 - 0.13))), QColor(Qt::white));
    }
}

TEST(ChartFile, RefusalsNameTheFileAndLeaveNothing) {
    QTemporaryDir dir;
    // Each case has one thing wrong, in this order: the suffix, a width of zero, a directory that
    // does not exist. The readings and the view are valid, so they cannot cause the refusal.
    const struct {
        QString name;
        QSize size;
        const char* message;
    } cases[] = {
        {dir.filePath(QStringLiteral("chart.gif")), {640, 400}, "Unbekannter Dateityp: "},
        {dir.filePath(QStringLiteral("chart.png")), {0, 400}, "Ungültige Bildgröße: 0 x 400"},
        {dir.filePath(QStringLiteral("fehlt/chart.png")), {640, 400}, "fehlt/chart.png"},
    };
    for (const auto& c : cases) {
        const TStatus st = SaveChartFile(c.name, c.size, Readings(), PowerView());
        EXPECT_FALSE(st.ok()) << c.name.toStdString();
        EXPECT_TRUE(st.error().contains(QString::fromUtf8(c.message))) << st.error().toStdString();
        EXPECT_FALSE(QFile::exists(c.name));
    }
}

} // namespace
