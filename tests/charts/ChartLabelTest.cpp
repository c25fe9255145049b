// The labels of both charts on paint boxes of every shape: no two run into each other, and the
// title stays clear of the value axis's labels.
#include "logic/Charts.h"
#include "tests/charts/ChartTestUtil.h"
#include "tests/support/TestUtil.h"

#include <QRect>
#include <gtest/gtest.h>

namespace {

using namespace chartfix;
using testdata::Row;

struct TSize {
    const char* name;
    int w, h;
};
// The paint box at the main window's design size, maximised on 1280 x 1024, and the shapes a
// user can drag the window to.
const TSize Sizes[] = {{"design", 786, 460}, {"maximised", 1256, 850}, {"square", 700, 700},
                       {"tall", 520, 900},   {"wide", 1800, 380},      {"small", 400, 260}};

// A text's cell in logical units (y upwards); a level text hangs below its reference point, a
// text turned upwards runs up from it with its top side to the left.
QRect Box(const TCanvasRecord& t) {
    const TPoint p = t.Points.front();
    if (t.Font.Escapement == 0) return QRect(p.X, p.Y - t.TextCell, t.TextWidth, t.TextCell);
    return QRect(p.X, p.Y, t.TextCell, t.TextWidth);
}

// Labels of the time axis hang below the user field's bottom (y 130).
bool OnTimeAxis(const TCanvasRecord& t) {
    return t.Font.Escapement == 0 && t.Points.front().Y < 120;
}

// Every pair of texts whose cells overlap, as a readable list: labels of one axis, and the
// title with any label. (The cells of the lowest value label and of the first time label
// share the room of the value label's descent and the time label's leading, without ink.)
std::vector<QString> Collisions(TRecordingCanvas& canvas) {
    const auto texts = canvas.Texts();
    std::vector<QString> found;
    for (size_t i = 0; i < texts.size(); ++i)
        for (size_t j = i + 1; j < texts.size(); ++j)
            if (Box(texts[i]).intersects(Box(texts[j])) &&
                (OnTimeAxis(texts[i]) == OnTimeAxis(texts[j]) || texts[i].Font.Escapement != 0 ||
                 texts[j].Font.Escapement != 0))
                found.push_back(texts[i].Text + QStringLiteral(" / ") + texts[j].Text);
    return found;
}

int CountContaining(TRecordingCanvas& canvas, QChar c) {
    int n = 0;
    for (const auto& t : canvas.Texts()) n += t.Text.contains(c);
    return n;
}

TEST(ChartLabels, PowerChartLabelsKeepClearOfEachOtherAtEverySizeAndSpan) {
    const double spans[] = {OneHour, 1, 3, 5, 7, 8, 10, 14, 31};
    for (const TDateTime from : {EncodeDate(2024, 3, 4), EncodeDateTime(2024, 3, 4, 10, 17)})
        for (const TSize& size : Sizes)
            for (const double span : spans) {
                TRecordedPlot rec(size.w, size.h);
                TPowerChartArgs a;
                a.ADt = from;
                a.EDt = from + span;
                a.FullScale = 2;
                PlotPowerChart(rec.Plot, {}, a);
                const QString where = QStringLiteral("%1 %2 days from %3")
                                          .arg(QLatin1String(size.name))
                                          .arg(span)
                                          .arg(from);
                EXPECT_EQ(Collisions(rec.Canvas), std::vector<QString>{}) << qPrintable(where);
                EXPECT_EQ(UpwardTexts(rec.Canvas).size(), 1u) << qPrintable(where);
                // Spans of days keep dates to read: at least two (hours: the first one).
                EXPECT_GE(CountContaining(rec.Canvas, QLatin1Char('(')), span >= 3 ? 2 : 1)
                    << qPrintable(where);
            }
}

TEST(ChartLabels, ConsumptionChartTitleKeepsClearOfTheValueLabels) {
    const TDateTime march = EncodeDate(2024, 3, 1);
    for (const float total : {0.05f, 345.0f, 12345.0f, 0.75f})
        for (const TSize& size : Sizes) {
            TRecordedPlot rec(size.w, size.h);
            PlotConsumptionChart(rec.Plot, {Row(march + 1, 1, total)}, march, dmStrom);
            EXPECT_EQ(Collisions(rec.Canvas), std::vector<QString>{}) << size.name << total;
            EXPECT_EQ(UpwardTexts(rec.Canvas).size(), 1u) << size.name << total;
        }
}

} // namespace
