// The lamp beside the column fields, drawn on an image.
#include "controls/Indicators.h"
#include "tests/support/TestUtil.h"

#include <QImage>
#include <QSignalSpy>
#include <QTest>

namespace {
const QRgb Backdrop = qRgb(255, 0, 255);

QImage Draw(TSpotIndicator& lamp) {
    QImage img(lamp.size(), QImage::Format_RGB32);
    img.fill(Backdrop);
    lamp.render(&img, QPoint(), QRegion(), QWidget::DrawChildren);
    return img;
}
} // namespace

TEST(Indicators, CentreFollowsStateAndEnabled) {
    TSpotIndicator lamp;
    EXPECT_EQ(lamp.size(), QSize(16, 16));
    EXPECT_EQ(lamp.ColorOff(), QColor(Qt::white));
    EXPECT_EQ(lamp.ColorOn(), QColor(Qt::red));
    EXPECT_FALSE(lamp.Indicate());
    lamp.SetColorOff(Qt::green);
    EXPECT_EQ(Draw(lamp).pixel(8, 8), qRgb(0, 255, 0));
    lamp.SetIndicate(true);
    EXPECT_EQ(Draw(lamp).pixel(8, 8), qRgb(255, 0, 0));
    lamp.SetEnabled(false);
    const QColor face = lamp.palette().color(QPalette::Disabled, QPalette::Button);
    EXPECT_EQ(Draw(lamp).pixel(8, 8), face.rgb());
    EXPECT_NE(face.rgb(), qRgb(255, 0, 0));
}

TEST(Indicators, RingsAndCircleOfTheHeight) {
    TSpotIndicator lamp;
    lamp.resize(40, 16); // wider than high: a circle of the height at the left
    const QImage img = Draw(lamp);
    EXPECT_EQ(img.pixel(0, 0), Backdrop);                // corner outside the circle
    EXPECT_EQ(img.pixel(8, 0), qRgb(0x80, 0x80, 0x80));  // upper half: grey outline
    EXPECT_EQ(img.pixel(8, 15), qRgb(0xC0, 0xC0, 0xC0)); // lower-right half: silver
    EXPECT_EQ(img.pixel(8, 2), qRgb(255, 255, 255));     // white between the rings
    EXPECT_EQ(img.pixel(8, 8), qRgb(255, 255, 255));     // off colour white
    EXPECT_EQ(img.pixel(20, 8), Backdrop);
    EXPECT_EQ(img.pixel(39, 8), Backdrop);
}

TEST(Indicators, ClickSignals) {
    TSpotIndicator lamp;
    QSignalSpy click(&lamp, &TCustomIndicator::OnClick);
    QSignalSpy dbl(&lamp, &TCustomIndicator::OnDblClick);
    QTest::mouseClick(&lamp, Qt::LeftButton, {}, QPoint(8, 8));
    QTest::mouseDClick(&lamp, Qt::LeftButton, {}, QPoint(8, 8));
    EXPECT_GE(click.count(), 1);
    EXPECT_EQ(dbl.count(), 1);
}
