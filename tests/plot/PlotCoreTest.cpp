// The plot engine's sheet, mappings, scales, pen modes, marks and primitives, checked on the
// logical units that reach the canvas.
#include "tests/support/PlotTestUtil.h"
#include "tests/support/TestUtil.h"

#include <gtest/gtest.h>

namespace {

// Plot units start at the bottom left with Y upwards, 100 logical units each, while device pixels
// start at the top left. So (0, 10) lands on pixel (0, 0), and (10, 0) on (776, 379). Pixel 388 is
// half the width and therefore 500 logical units.
TEST(PlotCore, TenByTenSheetStretchesOverThePaintBox) {
    TRecordingCanvas cv;
    TPlot plot(&cv);
    plot.SetPlotField(FPoint(10, 10), FRect(0, 0, 0, 0));
    EXPECT_EQ(plot.WindField, (TRect{0, 1000, 1000, 0}));
    EXPECT_EQ(plot.PaperField, (TRect{0, 1000, 1000, 0}));
    plot.SetScreenWindow(shNoMargin, {776, 379});
    EXPECT_DOUBLE_EQ(plot.Ratio, 776.0 / 379.0);
    int gx, gy;
    plot.Scale(0, 10, gx, gy);
    EXPECT_EQ(cv.LPtoDP({gx, gy}), (TPoint{0, 0}));
    plot.Scale(10, 0, gx, gy);
    EXPECT_EQ(cv.LPtoDP({gx, gy}), (TPoint{776, 379}));
    TPoint p{388, 0};
    plot.ViewToWindow(p);
    EXPECT_EQ(p, (TPoint{500, 1000}));
    plot.WindowToView(p);
    EXPECT_EQ(p, (TPoint{388, 0}));
}

TEST(PlotCore, MarginsAndTheOtherWindows) {
    TRecordingCanvas cv;
    TPlot plot(&cv);
    // The margins come as left, top, right and bottom. The field's top is 21.0 - 0.5 = 20.5 and
    // its right edge 29.4 - 0.25 = 29.15. WindRand holds the margin widths themselves, not
    // coordinates.
    plot.SetPlotField(FPoint(29.4, 21.0), FRect(1.0, 0.5, 0.25, 0.75));
    EXPECT_DOUBLE_EQ(plot.PlotField.Top, 20.5);
    EXPECT_DOUBLE_EQ(plot.PlotField.Right, 29.15);
    EXPECT_EQ(plot.WindField, (TRect{100, 2050, 2915, 75}));
    EXPECT_EQ(plot.WindRand, (TRect{100, 50, 25, 75}));
    EXPECT_EQ(plot.PaperField, (TRect{0, 2100, 2940, 0}));

    // Without margin the window starts at the field's top left corner, with margin at that of the
    // paper.
    plot.SetPrintWindow(shNoMargin);
    EXPECT_EQ(cv.GetMapMode(), MM_LOMETRIC);
    EXPECT_EQ(cv.GetWindowOrgEx(), (TPoint{100, 2050}));
    plot.SetUnits(unEnglish);
    plot.SetPrintWindow(shMargin);
    EXPECT_EQ(cv.GetMapMode(), MM_HIENGLISH);
    EXPECT_EQ(cv.GetWindowOrgEx(), (TPoint{0, 2100}));
    EXPECT_DOUBLE_EQ(plot.AxisProperties.TSz, 0.15);

    // Zoomed twice and scrolled to the middle: half of the field, starting a quarter in.
    plot.SetScreenWindowEx({800, 400}, FPoint(50, 50), FPoint(2, 2));
    EXPECT_EQ(cv.GetMapMode(), MM_ANISOTROPIC);
    // The field is 2815 by 1975 logical units, so half of it is 1407.5 by 987.5, rounded to 1408
    // and 988. The height is negative because Y runs upwards. The origin moves by a quarter, 704
    // to the right and 494 down from the top at 2050.
    EXPECT_EQ(cv.GetWindowExtEx(), (TPoint{1408, -988}));
    EXPECT_EQ(cv.GetWindowOrgEx(), (TPoint{100 + 704, 2050 - 494}));
    std::int16_t ex, ey;
    plot.GetActWindow(ex, ey);
    EXPECT_EQ(ex, 1408);
    EXPECT_EQ(ey, -988);
}

// The printer reports millimetres: 210 becomes 21.0 in metric units, and 254 becomes 10 in English
// ones by dividing by 25.4. A size that is zero or negative is replaced by a default, as is any
// size when there is no printer.
TEST(PlotCore, PaperSizeFromThePrinter) {
    struct Case {
        TPrinterPage printer;
        TUnits units;
        double w, h;
    } cases[] = {
        {{0, 210, 297}, unMetric, 29.4, 21.0}, // no printer at all
        {{1, 210, 297}, unMetric, 21.0, 29.7},
        {{2, 0, -1}, unMetric, 29.48, 21.0},
        {{1, 254, 127}, unEnglish, 10, 5},
    };
    for (const Case& c : cases) {
        TPlot plot;
        plot.PlotUnits = c.units;
        double w, h;
        plot.GetPaperSize(c.printer, w, h);
        EXPECT_NEAR(w, c.w, 1e-9);
        EXPECT_NEAR(h, c.h, 1e-9);
    }
    // With an empty provider the overload without a printer argument gives the same size as the
    // first case above.
    SetPrinterPageProvider({});
    TPlot plot;
    double w, h;
    plot.GetPaperSize(w, h);
    EXPECT_EQ(w, 29.4);
    EXPECT_EQ(h, 21.0);
    TFRect m;
    plot.GetDefMargins(poLandscape, m);
    EXPECT_EQ(m.Top, 1.0);
    EXPECT_EQ(m.Left, 0);
}

TEST(PlotCore, UserFieldAndScales) {
    TPlot plot;
    plot.SetPlotField(FPoint(10, 10), FRect(0, 0, 0, 0));
    // Mode 0 measures from the edges of the plot field, so the right edge is 10 - 0.2 and the top
    // 10 - 0.5. Mode 1, used by the other tests, takes coordinates.
    plot.DefUserField(0, 1, 0.2, 1.3, 0.5); // distances inward
    EXPECT_DOUBLE_EQ(plot.UserField.Left, 1);
    EXPECT_DOUBLE_EQ(plot.UserField.Right, 9.8);
    EXPECT_DOUBLE_EQ(plot.UserField.Bottom, 1.3);
    EXPECT_DOUBLE_EQ(plot.UserField.Top, 9.5);

    // The sign of the number is dropped, so -3 defines scale 3. The values 0 to 82 cover 8.2 plot
    // units: 41 lies 4.1 above the field's bottom, which RelUserScale returns as it is and
    // UserScale adds to 1.3.
    plot.DefUserScale(-3, {stLin, stVert}, 0, 82);
    EXPECT_FALSE(plot.Xsc[3].hor);
    EXPECT_DOUBLE_EQ(plot.UserScale(3, 0), 1.3);
    EXPECT_DOUBLE_EQ(plot.UserScale(3, 41), 5.4);
    EXPECT_DOUBLE_EQ(plot.RelUserScale(3, 41), 4.1);
    EXPECT_DOUBLE_EQ(plot.InvUserScale(3, 9.5), 82);

    plot.DefUserScale(2, {stLog}, 1, 1000);
    EXPECT_DOUBLE_EQ(plot.UserScale(2, 10), 1 + 8.8 / 3);
    EXPECT_NEAR(plot.InvUserScale(2, 1 + 2 * 8.8 / 3), 100, 1e-9);

    // Numbers outside 1..8 change nothing and give fixed answers.
    const TUserScale before = plot.Xsc[1];
    plot.DefUserScale(0, {}, 5, 6);
    plot.DefUserScale(9, {}, 5, 6);
    EXPECT_EQ(plot.Xsc[1].scanf, before.scanf);
    EXPECT_EQ(plot.UserScale(9, 3), 1.0);
    EXPECT_EQ(plot.InvUserScale(0, 3), 1.0);
    double v = 3;
    EXPECT_FALSE(plot.InUserRange(9, v));
    EXPECT_EQ(plot.GetUserMinValue(9), 0);
    EXPECT_EQ(plot.GetUserMaxValue(9), 10);

    // Constructor defaults map unchanged and accept 0 to 10.
    EXPECT_EQ(plot.UserScale(4, 7.5), 7.5);
    v = 0;
    EXPECT_TRUE(plot.InUserRange(4, v));
    // InUserRange also changes its argument: a value outside is reported as false and set to the
    // nearer bound.
    v = 12;
    EXPECT_FALSE(plot.InUserRange(4, v));
    EXPECT_EQ(v, 10);
    v = -1;
    EXPECT_FALSE(plot.InUserRange(4, v));
    EXPECT_EQ(v, 0);
}

// A range without length would divide by zero, and a logarithmic scale has no place for 0 or -3.
// The mapping must still give numbers that end up on the sheet of 0 to 1000.
TEST(PlotCore, DegenerateScalesStayOnTheField) {
    TRecordedPlot rp;
    TPlot& plot = rp.Plot;
    plot.DefUserScale(1, {}, 5, 5);
    plot.DefUserScale(2, {stLog, stVert}, 0, 100);
    plot.CPlot(plot.UserScale(1, 5), plot.UserScale(2, -3), 3, 0);
    plot.CPlot(plot.UserScale(1, 7), plot.UserScale(2, 50), 2, 0);
    for (const auto& s : rp.Canvas.Segments()) {
        EXPECT_GE(s.To.X, 0);
        EXPECT_LE(s.To.X, 1000);
        EXPECT_GE(s.To.Y, 0);
        EXPECT_LE(s.To.Y, 1000);
    }
}

// The four points lie 2.2 plot units apart, at X 100, 320, 540 and 760. The value 2.0 would map to
// 1.3 + 16.4 = 17.7, far above the sheet, and -1.0 to -6.9, below it. Both are held at the sheet's
// edge, so the curve stays connected.
TEST(PlotCore, CurveAboveItsScaleRunsAlongTheFieldEdge) {
    TRecordedPlot rp;
    TPlot& plot = rp.Plot;
    plot.DefUserField(1, 1.0, 9.8, 1.3, 9.5);
    plot.DefUserScale(5, {stLin, stVert}, 0, 1);
    plot.DefUserScale(1, {}, 0, 4);
    const double values[] = {0.5, 2.0, 3.0, -1.0};
    for (int i = 0; i < 4; ++i)
        plot.CPlot(plot.UserScale(1, i), plot.UserScale(5, values[i]), i == 0 ? 3 : 2, 0);
    const auto segs = rp.Canvas.Segments();
    ASSERT_EQ(segs.size(), 3u);
    EXPECT_EQ(segs[0].From, (TPoint{100, 540}));
    EXPECT_EQ(segs[0].To, (TPoint{320, 1000})); // the top of the sheet, not of the user field
    EXPECT_EQ(segs[1].To, (TPoint{540, 1000}));
    EXPECT_EQ(segs[2].To, (TPoint{760, 0})); // below zero: the bottom edge
}

// Mode 3 moves and mode 2 draws. Mode 1 repeats the current pen state, so it only moves after
// InitPlot but draws once a mode 2 call has set PenStat to 2. Mode 0 places a mark and leaves that
// state alone.
TEST(PlotCore, PenModesMarksAndUserOrigin) {
    TRecordedPlot rp;
    TPlot& plot = rp.Plot;
    plot.SetPlotField(FPoint(10, 10), FRect(1, 1, 1, 1)); // the field starts at (1, 1)
    plot.InitPlot(false, clWhite);
    rp.Canvas.Clear();

    plot.CPlot(5, 5, 1, 0); // pen up after InitPlot: only moves
    EXPECT_TRUE(rp.Canvas.Segments().empty());
    EXPECT_EQ(rp.Canvas.PenPos(), (TPoint{500, 500}));
    plot.CPlot(6, 5, 1, 0);
    EXPECT_TRUE(rp.Canvas.Segments().empty());
    plot.InitPlot(false, clWhite); // back to (0, 0), clamped into the field
    plot.CPlot(6, 5, 2, 0);        // draws from there
    auto segs = rp.Canvas.Segments();
    ASSERT_EQ(segs.size(), 1u);
    EXPECT_EQ(segs[0].From, (TPoint{100, 100}));
    EXPECT_EQ(segs[0].To, (TPoint{600, 500}));
    EXPECT_EQ(plot.PenStat, 2);
    plot.CPlot(7, 5, 1, 0); // pen down now: mode 1 draws
    EXPECT_EQ(rp.Canvas.Segments().size(), 2u);

    // Mode 0 with a square: only the square, the pen left at the point.
    rp.Canvas.Clear();
    // The size is the side of the square: 0.4 plot units reach 20 logical units to each side of
    // the point, from 380 to 420. The fourth stroke closes the figure, then the pen goes back to
    // the centre.
    plot.SetSymbolSize(0.4);
    plot.CPlot(4, 4, 0, 4);
    segs = rp.Canvas.Segments();
    ASSERT_EQ(segs.size(), 4u);
    EXPECT_EQ(segs[0].From, (TPoint{380, 380}));
    EXPECT_EQ(segs[0].To, (TPoint{420, 380}));
    EXPECT_EQ(segs[1].To, (TPoint{420, 420}));
    EXPECT_EQ(segs[3].To, (TPoint{380, 380}));
    EXPECT_EQ(rp.Canvas.PenPos(), (TPoint{400, 400}));
    EXPECT_EQ(plot.PenStat, 2);

    // Mark 6: no figure, but the pen moves; modes above 3 draw no mark.
    rp.Canvas.Clear();
    plot.CPlot(3, 3, 0, 6);
    EXPECT_TRUE(rp.Canvas.Segments().empty());
    EXPECT_EQ(rp.Canvas.PenPos(), (TPoint{300, 300}));
    plot.CPlot(2, 2, 4, 1);
    EXPECT_TRUE(rp.Canvas.Segments().empty());

    // The figures of the other marks, counted by strokes.
    const std::pair<int, size_t> strokes[] = {{1, 2}, {2, 2}, {3, 3}, {5, 8}};
    for (auto [mark, count] : strokes) {
        rp.Canvas.Clear();
        // Mode 3 moves to the point without a line, so only the strokes of the mark are counted.
        plot.CPlot(5, 5, 3, mark);
        EXPECT_EQ(rp.Canvas.Segments().size(), count) << "mark " << mark;
    }

    // Scaled pen modes divide by Fac after taking off Offset.
    plot.Offset = FPoint(1, 1);
    plot.Fac = FPoint(2, 4);
    // Mode 13 is mode 3 with scaling: X becomes (9 - 1) / 2 = 4 and Y becomes (9 - 1) / 4 = 2.
    plot.CPlot(9, 9, 13, 0);
    EXPECT_EQ(rp.Canvas.PenPos(), (TPoint{400, 200}));
    plot.InitPlot(false, clWhite);
    EXPECT_EQ(plot.Fac.X, 1);
}

TEST(PlotCore, NegativePenModeMovesTheUserOrigin) {
    TRecordedPlot rp;
    TPlot& plot = rp.Plot;
    plot.DefUserField(1, 1, 9, 1, 9);
    // The user field stays where it is on the sheet, but its bounds are now told from the new
    // origin, so 2 is taken off left and right and 1 off bottom and top. Point (0, 0) is then
    // drawn at (200, 100). InitPlot must undo the sum of all such moves.
    plot.CPlot(2, 1, -3, 0);
    EXPECT_DOUBLE_EQ(plot.UserOrigin.X, 2);
    EXPECT_DOUBLE_EQ(plot.UserOrigin.Y, 1);
    EXPECT_DOUBLE_EQ(plot.UserField.Left, -1);
    EXPECT_DOUBLE_EQ(plot.UserField.Right, 7);
    EXPECT_DOUBLE_EQ(plot.UserField.Bottom, 0);
    EXPECT_DOUBLE_EQ(plot.UserField.Top, 8);
    plot.CPlot(0, 0, 2, 0);
    EXPECT_EQ(rp.Canvas.PenPos(), (TPoint{200, 100}));
    plot.CPlot(1, 1, -2, 0); // and once more, relative to the moved origin
    EXPECT_DOUBLE_EQ(plot.UserOrigin.X, 3);
    EXPECT_DOUBLE_EQ(plot.UserField.Left, -2);
    plot.InitPlot(false, clWhite);
    EXPECT_DOUBLE_EQ(plot.UserOrigin.X, 0);
    EXPECT_DOUBLE_EQ(plot.UserField.Left, 1);
    EXPECT_DOUBLE_EQ(plot.UserField.Top, 9);
}

TEST(PlotCore, StartPlotClearsWithTheClampedPaletteColour) {
    TRecordingCanvas cv;
    TPlot plot(&cv);
    plot.SetPlotField(FPoint(10, 10), FRect(0, 0, 0, 0));
    // The palette ends at 15, so 20 is taken as 15, which is white.
    plot.StartPlot(true, 20);
    EXPECT_EQ(plot.GetBackColor(), 15);
    EXPECT_EQ(plot.BackColor(), clWhite);
    EXPECT_EQ(plot.PenColor(), clBlack);
    EXPECT_EQ(cv.Pen.Width, 1);
    EXPECT_EQ(cv.Font.Height(), 50); // a cell height
    EXPECT_DOUBLE_EQ(plot.SymbolHeight, 0.4);
    const auto& recs = cv.Records();
    ASSERT_EQ(recs.size(), 1u);
    EXPECT_EQ(recs[0].Kind, TCanvasRecord::rkFill);
    EXPECT_EQ(recs[0].Rect, plot.WindField);
    EXPECT_EQ(recs[0].Brush.Color, clWhite);

    // The palette function and SetBackColor clamp; the property writer sets the brush.
    EXPECT_EQ(PaletteColor(4), clRed);
    EXPECT_EQ(PaletteColor(99), clWhite);
    // The two setters differ: this one takes a colour and writes it to the brush, while
    // SetBackColor takes a palette index and leaves the brush as it was.
    plot.SetBackColorValue(0x123456);
    EXPECT_EQ(cv.Brush.Color, 0x123456u);
    EXPECT_EQ(plot.SetBackColor(3), 3);
    EXPECT_EQ(cv.Brush.Color, 0x123456u);
}

TEST(PlotCore, PenWidthStyleAndNoCanvas) {
    TRecordingCanvas cv;
    TPlot plot(&cv);
    plot.SetLineWidth(25);
    EXPECT_EQ(cv.Pen.Width, 25);
    EXPECT_EQ(plot.GetLineWidth(), 25);
    const std::pair<int, TPenStyle> styles[] = {{0, psSolid}, {1, psDot},        {2, psDashDot},
                                                {3, psDash},  {4, psDashDotDot}, {7, psSolid}};
    for (auto [typ, style] : styles) {
        plot.SetLineStyle(typ);
        EXPECT_EQ(cv.Pen.Style, style) << typ;
    }
    // Without a canvas the pen getters answer 0, but the background colour is still remembered by
    // the plot itself.
    TPlot bare;
    EXPECT_EQ(bare.PenColor(), 0u);
    EXPECT_EQ(bare.GetLineWidth(), 0);
    bare.SetBackColorValue(clRed);
    EXPECT_EQ(bare.BackColor(), clRed);
    bare.StartPlot(true, 1);
    bare.CPlot(1, 1, 2, 4); // nothing to draw on, nothing breaks
}

TEST(PlotCore, RectanglesImagesFramesAndCrosshair) {
    TRecordedPlot rp;
    TPlot& plot = rp.Plot;
    TCanvas& cv = rp.Canvas;
    // An unusual brush, so that the checks further down show that none of the calls leaves its own
    // behind.
    cv.Brush = {0x111111, bsClear};
    plot.PlotRect(1, 2, 3, 4, clRed);
    plot.ClrBox(5, 5, 6, 7, 4);
    // Moves the origin to (1, 1), so the images placed at (1, 1) start at 200. Without a size, 30
    // by 20 pixels become as many logical units. With a width of 2 the height is 200 * 20 / 30,
    // rounded to 133, which puts the top at 333.
    plot.CPlot(1, 1, -3, 0);
    plot.PlotImage(1, 1, 0, 0, QImage(30, 20, QImage::Format_RGB32));
    plot.PlotImage(1, 1, 2, 0, QImage(30, 20, QImage::Format_RGB32));
    const auto& recs = rp.Canvas.Records();
    ASSERT_EQ(recs.size(), 4u);
    EXPECT_EQ(recs[0].Rect, (TRect{100, 400, 300, 200}));
    EXPECT_EQ(recs[0].Brush.Color, clRed);
    EXPECT_EQ(recs[1].Brush.Color, clRed);
    EXPECT_EQ(plot.GetBackColor(), 4);
    EXPECT_EQ(recs[2].Rect, (TRect{200, 220, 230, 200})); // own size, from the moved origin
    EXPECT_EQ(recs[3].Rect, (TRect{200, 333, 400, 200})); // height from the aspect ratio
    EXPECT_EQ(cv.Brush.Color, 0x111111u);
    EXPECT_EQ(cv.Brush.Style, bsClear);

    rp.Canvas.Clear();
    cv.Pen = {clBlack, 3, psSolid, pmCopy};
    // Frame and crosshair take logical units, not plot units, and ignore the origin moved above.
    // The crosshair spans the whole sheet from 0 to 1000.
    plot.PlotFrame({10, 90, 80, 20}, clRed, psDash, pmXor);
    plot.PlotCrosshair({50, 60}, clBlue, psDot, pmNot);
    const auto segs = rp.Canvas.Segments();
    ASSERT_EQ(segs.size(), 6u);
    const TPoint order[][2] = {{{10, 90}, {80, 90}}, {{80, 90}, {80, 20}},  {{10, 90}, {10, 20}},
                               {{10, 20}, {80, 20}}, {{0, 60}, {1000, 60}}, {{50, 1000}, {50, 0}}};
    for (size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(segs[i].From, order[i][0]) << i;
        EXPECT_EQ(segs[i].To, order[i][1]) << i;
    }
    EXPECT_EQ(segs[0].Pen.Mode, pmXor);
    EXPECT_EQ(segs[0].Pen.Style, psDash);
    EXPECT_EQ(segs[5].Pen.Color, clBlue);
    EXPECT_EQ(cv.Pen, (TPen{clBlack, 3, psSolid, pmCopy}));
}

TEST(PlotCore, DrawsOnAnImageThroughTheScreenMapping) {
    QImage img = WhiteImage(776, 379);
    TCanvas cv(&img);
    TPlot plot(&cv);
    plot.SetPlotField(FPoint(10, 10), FRect(0, 0, 0, 0));
    plot.SetScreenWindow(shNoMargin, {776, 379});
    plot.StartPlot(true, 7); // grey background
    plot.SetColor(4);
    // The dot brings its own colour and must not change the pen, as the line after it is still
    // expected in red.
    plot.PlotDot(5, 5, clBlue);
    plot.CPlot(1, 1, 3, 0);
    plot.CPlot(9, 1, 2, 0);
    // Painting has to be finished before the pixels of the image are read.
    cv.EndPaint();
    EXPECT_EQ(Pixel(img, 0, 0), 0x808080u);
    EXPECT_EQ(Pixel(img, 775, 378), 0x808080u);
    EXPECT_EQ(Pixel(img, 388, 190), clBlue);
    // Plot units 1 and 9 across fall on 77.6 and 698.4 pixels, and 1 upwards on 379 * 0.9 = 341.1
    // from the top. The line stays one pixel high although a logical unit is less than half a
    // pixel here.
    const QRect red = ColorBounds(img, clRed);
    EXPECT_NEAR(red.left(), 78, 1);
    EXPECT_NEAR(red.right(), 698, 2);
    EXPECT_NEAR(red.top(), 341, 1);
    EXPECT_EQ(red.height(), 1);
}

} // namespace
