// The canvas: mapping modes, conversions, and what actually lands in the pixels.
#include "platform/RecordingCanvas.h"
#include "tests/support/PlotTestUtil.h"
#include "tests/support/TestUtil.h"

#include <QImage>
#include <QPainter>
#include <cmath>
#include <gtest/gtest.h>

namespace {

struct MappingCase {
    const char* name;
    int mode;
    TPoint winOrg, winExt, viewOrg, viewExt;
    TPoint logical, device;
};

TEST(Canvas, MappingModesConvertBothWays) {
    // A 96 dpi image: 254 units of 0.1 mm and 1000 of 0.001 inch are one inch = 96 pixels;
    // y grows upwards in every mode but MM_TEXT.
    const MappingCase cases[] = {
        {"text", MM_TEXT, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {10, 20}, {10, 20}},
        {"lometric", MM_LOMETRIC, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {254, -508}, {96, 192}},
        {"lometric moved", MM_LOMETRIC, {100, 300}, {0, 0}, {0, 0}, {0, 0}, {354, 46}, {96, 96}},
        {"hienglish", MM_HIENGLISH, {0, 0}, {0, 0}, {5, 5}, {0, 0}, {1000, -2000}, {101, 197}},
        {"anisotropic",
         MM_ANISOTROPIC,
         {0, 1000},
         {1000, -1000},
         {0, 0},
         {776, 379},
         {1000, 0},
         {776, 379}},
        {"anisotropic origin",
         MM_ANISOTROPIC,
         {0, 1000},
         {1000, -1000},
         {0, 0},
         {776, 379},
         {0, 1000},
         {0, 0}},
        {"anisotropic offset",
         MM_ANISOTROPIC,
         {100, 500},
         {200, -100},
         {10, 20},
         {400, 300},
         {200, 400},
         {210, 320}},
    };
    QImage img(100, 100, QImage::Format_RGB32);
    img.setDotsPerMeterX(3780);
    img.setDotsPerMeterY(3780);
    for (const MappingCase& c : cases) {
        SCOPED_TRACE(c.name);
        TCanvas cv(&img);
        cv.SetMapMode(c.mode);
        cv.SetWindowOrgEx(c.winOrg.X, c.winOrg.Y);
        cv.SetWindowExtEx(c.winExt.X, c.winExt.Y);
        cv.SetViewportOrgEx(c.viewOrg.X, c.viewOrg.Y);
        cv.SetViewportExtEx(c.viewExt.X, c.viewExt.Y);
        TPoint pts[1] = {c.logical};
        cv.LPtoDP(pts, 1);
        EXPECT_EQ(pts[0], c.device);
        cv.DPtoLP(pts, 1);
        EXPECT_EQ(pts[0], c.logical);
    }
}

TEST(Canvas, ExtentsOnlyChangeInAnisotropicMode) {
    TCanvas cv;
    cv.SetMapMode(MM_LOMETRIC);
    cv.SetWindowExtEx(5, 5);
    EXPECT_EQ(cv.GetWindowExtEx(), (TPoint{254, 254}));
    cv.SetMapMode(MM_ANISOTROPIC);
    cv.SetWindowExtEx(300, -200);
    EXPECT_EQ(cv.GetWindowExtEx(), (TPoint{300, -200}));
}

TEST(Canvas, LinesRectanglesAndRasterModesReachThePixels) {
    QImage img = WhiteImage(60, 40);
    TCanvas cv(&img);
    cv.Pen.Color = clRed;
    cv.MoveTo(5, 10);
    cv.LineTo(50, 10);
    cv.Brush.Color = 0xFF0000;     // blue
    cv.FillRect({20, 30, 10, 20}); // corners in any order, right and bottom excluded
    EXPECT_EQ(Pixel(img, 30, 10), clRed);
    EXPECT_EQ(Pixel(img, 30, 11), clWhite);
    EXPECT_EQ(Pixel(img, 10, 20), 0xFF0000u);
    EXPECT_EQ(Pixel(img, 19, 29), 0xFF0000u);
    EXPECT_EQ(Pixel(img, 20, 29), clWhite);
    // A white pen in xor mode inverts white, and a second stroke gives it back.
    cv.Pen = {clWhite, 1, psSolid, pmXor};
    cv.MoveTo(5, 35);
    cv.LineTo(50, 35);
    cv.EndPaint();
    EXPECT_EQ(Pixel(img, 30, 35), clBlack);
    cv.MoveTo(5, 35);
    cv.LineTo(50, 35);
    cv.EndPaint();
    EXPECT_EQ(Pixel(img, 30, 35), clWhite);
}

TEST(Canvas, PenWidthFollowsTheMapping) {
    QImage img = WhiteImage(100, 100);
    TCanvas cv(&img);
    cv.SetMapMode(MM_ANISOTROPIC);
    cv.SetWindowExtEx(10, 10);
    cv.SetViewportExtEx(100, 100); // one logical unit = 10 pixels
    cv.Pen.Width = 1;
    cv.MoveTo(1, 5);
    cv.LineTo(9, 5);
    cv.EndPaint();
    const QRect ink = InkBounds(img);
    EXPECT_NEAR(ink.height(), 10, 1);

    // A styled pen of one logical unit is one pixel wide and broken; a wider one is solid.
    img = WhiteImage(100, 100);
    cv.Pen = {clBlack, 1, psDot, pmCopy};
    cv.MoveTo(1, 2);
    cv.LineTo(9, 2);
    cv.Pen.Width = 2;
    cv.MoveTo(1, 6);
    cv.LineTo(9, 6);
    cv.EndPaint();
    EXPECT_EQ(InkBounds(img, QRect(0, 0, 100, 40)).height(), 1);
    int gaps = 0;
    for (int x = 10; x < 90; ++x) gaps += Pixel(img, x, 20) == clWhite;
    EXPECT_GT(gaps, 10);
    for (int x = 10; x < 90; ++x) EXPECT_EQ(Pixel(img, x, 60), clBlack) << x;
}

// A logical window `width` wide and half as high, y upwards, stretched over `pixels` by half as
// many device pixels.
void StretchUpwards(TCanvas& cv, int width, int pixels) {
    cv.SetMapMode(MM_ANISOTROPIC);
    cv.SetWindowExtEx(width, -width / 2);
    cv.SetWindowOrgEx(0, width / 2);
    cv.SetViewportExtEx(pixels, pixels / 2);
}

// A dense curve with a wide pen (many points per device column, as a month of minute readings
// gives on a large window) lands in the same pixels as its segments drawn one by one.
TEST(Canvas, DenseWideCurveCoversTheSamePixelsAsItsSegments) {
    for (int pixels : {1600, 1920, 3000}) {
        QImage joined = WhiteImage(pixels, pixels / 2), single = joined;
        TCanvas a(&joined), b(&single);
        for (TCanvas* cv : {&a, &b}) StretchUpwards(*cv, 1000, pixels);
        std::vector<TPoint> points;
        unsigned seed = 12345;
        for (int i = 0; i < 6000; ++i) {
            seed = seed * 1103515245u + 12345u;
            const int jump = int(seed >> 16) % 7 == 0 ? int(seed >> 8) % 200 : 0;
            points.push_back({i / 7, 250 + int(120 * std::sin(i * 0.37)) + jump - 100});
        }
        a.MoveTo(points[0].X, points[0].Y);
        for (size_t i = 1; i < points.size(); ++i) {
            a.LineTo(points[i].X, points[i].Y);
            b.MoveTo(points[i - 1].X, points[i - 1].Y);
            b.LineTo(points[i].X, points[i].Y);
        }
        a.EndPaint();
        b.EndPaint();
        EXPECT_TRUE(joined == single) << pixels;
        EXPECT_FALSE(InkBounds(joined).isEmpty());
    }
}

// The same with a thin pen, solid and dotted (the time mark's comparison curve): solid, the
// pixels of a plain one-pixel polyline through every point; dotted, only pixels of the solid
// curve, and a good part of them.
TEST(Canvas, DenseThinCurveCoversThePixelsOfAllItsPoints) {
    const int pixels = 1920;
    QImage joined = WhiteImage(pixels, pixels / 2), plain = joined, dotted = joined;
    TCanvas a(&joined), c(&dotted);
    for (TCanvas* cv : {&a, &c}) {
        StretchUpwards(*cv, 2000, pixels);
        cv->Pen.Width = 1;
    }
    c.Pen.Style = psDot;
    std::vector<TPoint> points;
    QVector<QPoint> device;
    for (int i = 0; i < 12000; ++i) {
        points.push_back({i / 7, 500 + int(240 * std::sin(i * 0.37)) + (i % 11 == 0 ? 150 : 0)});
        const TPoint d = a.LPtoDP(points.back());
        device.append(QPoint(d.X, d.Y));
    }
    for (TCanvas* cv : {&a, &c}) {
        cv->MoveTo(points[0].X, points[0].Y);
        for (size_t i = 1; i < points.size(); ++i) cv->LineTo(points[i].X, points[i].Y);
    }
    a.EndPaint();
    c.EndPaint();
    {
        QPainter p(&plain);
        QPen pen(Qt::black, 0);
        pen.setCapStyle(Qt::FlatCap);
        p.setPen(pen);
        p.drawPolyline(device.constData(), int(device.size()));
    }
    EXPECT_TRUE(joined == plain);
    int solid = 0, dots = 0, strays = 0;
    for (int y = 0; y < joined.height(); ++y)
        for (int x = 0; x < joined.width(); ++x) {
            const bool ink = Pixel(joined, x, y) != clWhite, dot = Pixel(dotted, x, y) != clWhite;
            solid += ink;
            dots += dot;
            strays += dot && !ink;
        }
    EXPECT_EQ(strays, 0);
    EXPECT_GT(dots, solid / 3);
    EXPECT_EQ(InkBounds(dotted), InkBounds(joined));
}

TEST(Canvas, TextHangsBelowItsReferencePointAndTurnsWithTheEscapement) {
    QImage img = WhiteImage(300, 300);
    TCanvas cv(&img);
    cv.SetMapMode(MM_ANISOTROPIC);
    cv.SetWindowOrgEx(0, 300);
    cv.SetWindowExtEx(300, -300); // y upwards, one logical unit per pixel
    cv.SetViewportExtEx(300, 300);
    cv.Font.Name = QStringLiteral("Arial");
    cv.Font.SetHeight(-40);
    cv.SetBkMode(TRANSPARENT);
    cv.TextOut(50, 250, QStringLiteral("HHHH"));
    cv.EndPaint();
    QRect ink = InkBounds(img);
    // The cell's top left corner sits on the point: ink starts just right of and below it.
    EXPECT_NEAR(ink.left(), 50, 5);
    EXPECT_GT(ink.top(), 50);
    EXPECT_LT(ink.top(), 50 + 20);
    EXPECT_GT(ink.width(), ink.height());
    EXPECT_NEAR(ink.width(), cv.TextWidth(QStringLiteral("HHHH")), 8);

    // Escapement -900 with y upwards: the text runs up the device from the point, its top
    // side facing left.
    img = WhiteImage(300, 300);
    TLogFont lf;
    lf.Height = -40;
    lf.Escapement = -900;
    cv.SelectFont(lf);
    cv.TextOut(100, 50, QStringLiteral("HHHH"));
    cv.EndPaint();
    ink = InkBounds(img);
    EXPECT_GT(ink.height(), ink.width());
    EXPECT_NEAR(ink.bottom(), 250, 6);
    EXPECT_GT(ink.left(), 100);
    EXPECT_LT(ink.right(), 100 + 45);
}

TEST(Canvas, OpaqueTextFillsItsCellWithTheBrush) {
    QImage img = WhiteImage(200, 100);
    TCanvas cv(&img);
    cv.Brush.Color = 0x00FF00;
    cv.Font.SetHeight(-30);
    cv.TextOut(10, 10, QStringLiteral("x"));
    cv.SetBkMode(TRANSPARENT);
    cv.TextOut(100, 10, QStringLiteral("x"));
    cv.EndPaint();
    EXPECT_EQ(Pixel(img, 11, 11), 0x00FF00u);
    EXPECT_EQ(Pixel(img, 101, 11), clWhite);
}

TEST(Canvas, FontSizeAndHeightFollowEachOther) {
    TFont f;
    f.SetSize(10);
    EXPECT_EQ(f.Height(), -13);
    f.SetHeight(-16);
    EXPECT_EQ(f.Size(), 12);
}

TEST(Canvas, ArialIsMeasuredWithLiberationSansMetrics) {
    // Liberation Sans has the metrics of Arial: "H" is 0.722 em wide.
    TCanvas cv;
    cv.Font.Name = QStringLiteral("Arial");
    cv.Font.SetHeight(-1000);
    EXPECT_NEAR(cv.TextWidth(QStringLiteral("H")), 722, 3);
}

TEST(RecordingCanvas, JoinsSegmentsWithOnePenAndSplitsOnAPenChange) {
    TRecordingCanvas cv;
    cv.MoveTo(0, 0);
    cv.LineTo(10, 0);
    cv.LineTo(10, 10);
    cv.Pen.Color = clRed;
    cv.LineTo(0, 10);
    cv.MoveTo(5, 5);
    cv.LineTo(6, 6);
    const auto segs = cv.Segments();
    ASSERT_EQ(segs.size(), 4u);
    EXPECT_EQ(segs[1].From, (TPoint{10, 0}));
    EXPECT_EQ(segs[1].To, (TPoint{10, 10}));
    EXPECT_EQ(segs[1].Pen.Color, clBlack);
    EXPECT_EQ(segs[2].From, (TPoint{10, 10}));
    EXPECT_EQ(segs[2].Pen.Color, clRed);
    EXPECT_EQ(segs[3].From, (TPoint{5, 5}));
    EXPECT_EQ(cv.Records().size(), 3u);
}

} // namespace
