// The plot engine on a real widget's paint event and on a print device, and the printer hook.
#include "controls/PrinterInfo.h"
#include "tests/support/PlotTestUtil.h"
#include "tests/support/TestUtil.h"

#include <QPageSize>
#include <QPdfWriter>
#include <QPrinterInfo>
#include <QTemporaryDir>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// A paint box the way a chart page holds one: canvas and plot live as long as the widget,
// the mapping is set on every paint with the current size.
class TPaintBox : public QWidget {
public:
    TPaintBox() {
        plot.SetPlotField(FPoint(10, 10), FRect(0, 0, 0, 0));
        resize(400, 200);
    }
    TCanvas canvas{this};
    TPlot plot{&canvas};

protected:
    void paintEvent(QPaintEvent*) override {
        TCanvasPaintScope scope(canvas);
        plot.SetScreenWindow(shNoMargin, {width(), height()});
        plot.StartPlot(true, 14); // yellow
        plot.SetColor(4);
        plot.SetLineWidth(10); // 1 mm: 4 pixels at 400 pixels for 10 cm
        plot.CPlot(0, 5, 3, 0);
        plot.CPlot(10, 5, 2, 0);
    }
};

TEST(PlotWidget, DrawsInThePaintEventOfAWidget) {
    TPaintBox box;
    const QImage img = box.grab().toImage();
    ASSERT_EQ(img.size(), QSize(400, 200));
    EXPECT_EQ(Pixel(img, 5, 5), 0x00FFFFu);
    EXPECT_EQ(ColorBounds(img, clRed), QRect(QPoint(0, 98), QPoint(399, 101)));
    EXPECT_FALSE(box.canvas.Painting()); // the painter is closed with the paint event
}

TEST(PlotWidget, PrintMappingUsesTheDeviceResolution) {
    QTemporaryDir dir;
    QPdfWriter pdf(dir.filePath(QStringLiteral("sheet.pdf")));
    pdf.setResolution(1200);
    pdf.setPageSize(QPageSize(QPageSize::A4));
    TCanvas cv(&pdf);
    TPlot plot(&cv);
    plot.SetUnits(unMetric);
    plot.SetPlotField(FPoint(21.0, 29.7), FRect(0, 0, 0, 0));
    plot.SetPrintWindow(shMargin);
    int gx, gy;
    plot.Scale(2.54, 29.7 - 2.54, gx, gy); // one inch in from the top left corner
    EXPECT_EQ(cv.LPtoDP({gx, gy}), (TPoint{1200, 1200}));
    plot.StartPlot(true, 15);
    plot.PlotStr(2, 20, QStringLiteral("Druck"), false, 0, 0);
    EXPECT_NEAR(plot.GetTextWidth(QStringLiteral("Druck")), 1.3, 0.3); // 5 mm high text
    cv.EndPaint();
}

TEST(PlotWidget, PrinterHookReportsTheInstalledPrinters) {
    InstallPrinterPageProvider();
    const TPrinterPage page = DefaultPrinterPage();
    EXPECT_EQ(page.PrinterCount, int(QPrinterInfo::availablePrinters().size()));
    TPlot plot;
    double w, h;
    plot.GetPaperSize(w, h);
    if (page.PrinterCount == 0) {
        EXPECT_EQ(w, 29.4);
        EXPECT_EQ(h, 21.0);
    }
    SetPrinterPageProvider({});
}

} // namespace
