// Text output of the plot engine: alignment, rotation, raised and lowered pieces, attributes.
#include "tests/support/PlotTestUtil.h"
#include "tests/support/TestUtil.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

// Each test draws or measures strings with a plot of its own and checks what comes out. On a
// TRecordedPlot, the canvas keeps a record per text with position, font, colour and background
// mode, and the tests compare these with positions worked out from the text's width W and its
// height H. One test paints a real image instead and measures the ink. Recorded positions are in
// logical units, 100 to one plot unit, with y growing upwards. Attributes set on a plot last until
// changed or reset by StartPlot, so the order of calls within a test matters.
TEST(PlotText, AlignmentCodesPlaceTheReferencePoint) {
    // On the 1000-pixel sheet one logical unit is one pixel; text 0.5 high: H = 0.45.
    struct Case {
        int align;
        // Shares of W and H by which the recorded corner lies left of and above the given point.
        // Code 5 has 0.5 and 0.55, so the corner's y is 5 + 0.55 * 0.45 = 5.2475, recorded as 525.
        double fx, fy;
    } cases[] = {{0, 0, 0},    {1, 0, 1},      {2, 0, 0.55},   {3, 0, 0.1},
                 {4, 0.5, 1},  {5, 0.5, 0.55}, {6, 0.5, 0.1},  {7, 1, 1},
                 {8, 1, 0.55}, {9, 1, 0.1},    {16, 0.5, 0.1}, {-13, 0, 0.1}};
    for (const Case& c : cases) {
        TRecordedPlot rp;
        rp.Plot.PlotStr(5, 5, QStringLiteral("Wert"), false, c.align, 4);
        const auto texts = rp.Canvas.Texts();
        ASSERT_EQ(texts.size(), 1u) << c.align;
        const double W = texts[0].TextWidth / 100.0, H = 0.45;
        EXPECT_NEAR(texts[0].Points[0].X, std::nearbyint((5 - c.fx * W) * 100), 1) << c.align;
        EXPECT_NEAR(texts[0].Points[0].Y, std::nearbyint((5 + c.fy * H) * 100), 1) << c.align;
        EXPECT_EQ(texts[0].FontColor, clRed);
        // The font gets the full text height, 0.5 * 100, while H in the placement is nine tenths
        // of it. Negative, as in GDI, means character height and not cell height.
        EXPECT_EQ(texts[0].Font.Height, -50);
        EXPECT_EQ(texts[0].Font.Escapement, 0);
        EXPECT_EQ(texts[0].BkMode, OPAQUE);
    }
}

TEST(PlotText, UpwardTitleIsCentredOnItsPoint) {
    TRecordedPlot rp;
    TPlot& plot = rp.Plot;
    plot.SetTextHeight(0.4);
    plot.SetTextDir(90);
    plot.SetTransparent(true);
    const QString title = QStringLiteral("Mittlere Leistung / kW");
    // Code 6 puts an upright text's corner half a width left and 0.1 H above the point. Turned by
    // 90 degrees, these become half a width down and 0.1 H to the left: x = 0.1 - 0.036 = 0.064,
    // about 6 units.
    plot.PlotStr(0.1, 5.0, title, false, 6, 0);
    auto texts = rp.Canvas.Texts();
    ASSERT_EQ(texts.size(), 1u);
    const double W = plot.GetTextWidth(title), H = 0.36;
    // Escapement counts in tenths of a degree, so 90 degrees appear as 900.
    EXPECT_EQ(texts[0].Font.Escapement, -900);
    EXPECT_EQ(texts[0].BkMode, TRANSPARENT);
    // The top side faces left, 0.1 H left of the point; the text's middle is at y = 5.
    EXPECT_NEAR(texts[0].Points[0].X, (0.1 - 0.1 * H) * 100, 1);
    EXPECT_NEAR(texts[0].Points[0].Y, (5.0 - 0.5 * W) * 100, 1);
    // Reversed rotation keeps the placement and turns the glyphs the other way.
    plot.SetReverseDir(true);
    // The canvas was not cleared, so this text is the second record and can be compared with the
    // first.
    plot.PlotStr(0.1, 5.0, title, false, 6, 0);
    texts = rp.Canvas.Texts();
    EXPECT_EQ(texts[1].Font.Escapement, 900);
    EXPECT_EQ(texts[1].Points[0], texts[0].Points[0]);
}

TEST(PlotText, UpwardTitleOnAStretchedImage) {
    // The chart's title on a wide paint box: it reads upwards, centred at half height,
    // within the left tenth of the sheet.
    QImage img = WhiteImage(786, 460);
    TCanvas cv(&img);
    TPlot plot(&cv);
    plot.SetPlotField(FPoint(10, 10), FRect(0, 0, 0, 0));
    plot.SetScreenWindow(shNoMargin, {786, 460});
    plot.StartPlot(true, 15);
    plot.SetTextHeight(0.4);
    plot.SetTextDir(90);
    plot.PlotStr(0.1, 5.0, QStringLiteral("Mittlere Leistung / kW"), false, 6, 0);
    // The painter has to be finished before the pixels are read.
    cv.EndPaint();
    const QRect ink = InkBounds(img);
    ASSERT_FALSE(ink.isNull());
    EXPECT_GT(ink.height(), 4 * ink.width());
    // Ten plot units span 460 pixels in height, so y = 5 lies at 230. Across, one unit is 78.6
    // pixels, which gives the limit of 79 below.
    EXPECT_NEAR(ink.center().y(), 230, 6);
    EXPECT_LT(ink.right(), 79);
    EXPECT_GE(ink.left(), 0);
}

TEST(PlotText, RaisedExponentPieces) {
    TRecordedPlot rp;
    TPlot& plot = rp.Plot;
    // The marker ^ raises what follows by 0.4 H and _ lowers it by the same amount. The closing _
    // therefore brings the line back to its base and leaves an empty third piece there.
    plot.PlotStr(2, 2, QString::fromUtf8("·10^3_"), true, 1, 0);
    const auto t = rp.Canvas.Texts();
    ASSERT_EQ(t.size(), 3u);
    EXPECT_EQ(t[0].Text, QString::fromUtf8("·10"));
    EXPECT_EQ(t[1].Text, QStringLiteral("3"));
    EXPECT_EQ(t[2].Text, QString());
    const double H = 0.45;
    EXPECT_NEAR(t[0].Points[0].Y, (2 + H) * 100, 1);
    EXPECT_NEAR(t[1].Points[0].Y, (2 + H + 0.4 * H) * 100, 1);
    // The next piece starts where the previous one ends, plus a gap of 2 logical units.
    EXPECT_NEAR(t[1].Points[0].X, t[0].Points[0].X + t[0].TextWidth + 2, 1);
    EXPECT_EQ(t[2].Points[0].Y, t[0].Points[0].Y);

    // Lowered text, and shifts that add up.
    rp.Canvas.Clear();
    // The shifts are relative to the piece before: b is one step down, c is back on the base line,
    // d is one step up.
    plot.PlotStr(2, 2, QStringLiteral("a_b^c^d"), true, 0, 0);
    const auto l = rp.Canvas.Texts();
    ASSERT_EQ(l.size(), 4u);
    EXPECT_NEAR(l[1].Points[0].Y - l[0].Points[0].Y, -0.4 * H * 100, 1);
    EXPECT_EQ(l[2].Points[0].Y, l[0].Points[0].Y);
    EXPECT_NEAR(l[3].Points[0].Y - l[0].Points[0].Y, 0.4 * H * 100, 1);
}

TEST(PlotText, MarkersWithoutFormattingAreOrdinaryCharacters) {
    TRecordedPlot rp;
    TPlot& plot = rp.Plot;
    plot.PlotStr(5, 5, QStringLiteral("12"), true, 4, 0);
    plot.PlotStr(5, 5, QStringLiteral("1^2"), false, 4, 0);
    const auto t = rp.Canvas.Texts();
    ASSERT_EQ(t.size(), 2u);
    EXPECT_EQ(t[0].Text, QStringLiteral("12"));
    EXPECT_EQ(t[1].Text, QStringLiteral("1^2"));
    // Both are centred by the width of "12".
    EXPECT_EQ(t[1].Points[0].X, t[0].Points[0].X);
    // The measured width leaves out both markers, formatted or not, so an unformatted text with
    // markers is drawn wider than the width it is placed by.
    EXPECT_DOUBLE_EQ(plot.GetTextWidth(QStringLiteral("1^2_")),
                     plot.GetTextWidth(QStringLiteral("12")));
}

TEST(PlotText, AttributesAndTheirResets) {
    TRecordedPlot rp;
    TPlot& plot = rp.Plot;
    plot.SetTextStyle(3);
    EXPECT_EQ(plot.TextStyle, fsBold | fsItalic);
    plot.PlotStr(5, 5, QStringLiteral("x"), false, 0, 0);
    EXPECT_EQ(rp.Canvas.Texts()[0].Font.Weight, 600);
    EXPECT_TRUE(rp.Canvas.Texts()[0].Font.Italic);
    EXPECT_FALSE(rp.Canvas.SelectedFont().has_value()); // the output font is gone again
    // A style number out of range clears the style and does not keep the previous bold italic.
    plot.SetTextStyle(7);
    EXPECT_EQ(plot.TextStyle, 0);

    // Cleared by hand so that the next call shows whether it sets the flag. A name differing from
    // the current font just in case is no change.
    plot.FontChange = false;
    plot.SetTextFont(QStringLiteral("ARIAL"));
    EXPECT_FALSE(plot.FontChange);
    EXPECT_EQ(rp.Canvas.Font.Name, QStringLiteral("Arial"));
    plot.SetTextFont(QStringLiteral("Liberation Serif"));
    EXPECT_TRUE(plot.FontChange);
    plot.PlotFontStr(5, 5, QStringLiteral("x"), false, 0, clBlack, QStringLiteral("DejaVu Sans"));
    EXPECT_FALSE(plot.FontChange); // cleared by building the output font
    EXPECT_EQ(rp.Canvas.Texts().back().Font.FaceName, QStringLiteral("DejaVu Sans"));

    plot.SetTextHeight(0.25);
    EXPECT_EQ(rp.Canvas.Font.Height(), -25);
    // 10 * 96 / 72 = 13.3, rounded to 13 units, or 0.13 in plot units.
    plot.SetTextSize(10); // 10 points at 96 dpi = 13 logical units
    EXPECT_FLOAT_EQ(plot.TextHgt, 0.13f);
    plot.SetTextDir(45);
    // Starting a new plot puts height, direction and font back to their defaults, so text settings
    // have to follow StartPlot.
    plot.StartPlot(true, 15);
    EXPECT_FLOAT_EQ(plot.TextHgt, 0.5f);
    EXPECT_EQ(plot.TextAngle, 0);
    EXPECT_EQ(rp.Canvas.Font.Name, QStringLiteral("Arial"));

    // Without a canvas there is no font to measure: the width is 0 and the height stays at 0.5
    // whatever was set.
    TPlot bare;
    bare.SetTextHeight(2);
    EXPECT_EQ(bare.GetTextHeight(), 0.5);
    EXPECT_EQ(bare.GetTextWidth(QStringLiteral("abc")), 0);
}

TEST(PlotText, StrTruncCutsFromTheEnd) {
    TRecordedPlot rp;
    TPlot& plot = rp.Plot;
    const QString s = QStringLiteral("Wasserverbrauch");
    EXPECT_EQ(plot.StrTrunc(QString(), 0), QString());
    EXPECT_EQ(plot.StrTrunc(s, 100), s);
    // Not even the first letter fits, so nothing is left.
    EXPECT_EQ(plot.StrTrunc(s, 0.01), QString());
    // The small surplus keeps rounding from costing the last letter, yet is far too little for a
    // seventh.
    const QString cut = plot.StrTrunc(s, plot.GetTextWidth(QStringLiteral("Wasser")) + 0.001);
    EXPECT_EQ(cut, QStringLiteral("Wasser"));
}

TEST(PlotText, OemCharactersBecomeTheirAnsiForms) {
    // Reading the bytes as Latin-1 keeps their values as character codes, which is the form
    // OEMToAnsi expects.
    const QByteArray oem("\x81\x84\x94\x9A\xE1\x15\xF8 ok", 10);
    EXPECT_EQ(OEMToAnsi(QString::fromLatin1(oem)), QString::fromUtf8("üäöÜß§° ok"));
    TRecordedPlot rp;
    rp.Plot.SetOEMConvert(true);
    rp.Plot.PlotStr(5, 5, QString::fromLatin1("\x8E", 1), false, 0, 0);
    EXPECT_EQ(rp.Canvas.Texts()[0].Text, QString::fromUtf8("Ä"));
}

} // namespace
