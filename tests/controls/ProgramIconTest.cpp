// The program's icon: rendered from its SVG at build time in every size of the desktop's icon
// theme and shown on every window.
#include "controls/StroviaApplication.h"

#include <QDialog>
#include <QImage>
#include <gtest/gtest.h>

namespace {

TEST(ProgramIcon, EverySizeIsDrawnAndEveryWindowShowsIt) {
    const QIcon icon = QApplication::windowIcon();
    for (int size : {16, 32, 48, 64, 128, 256}) {
        SCOPED_TRACE(size);
        EXPECT_TRUE(icon.availableSizes().contains(QSize(size, size)));
        const QImage image = icon.pixmap(QSize(size, size), 1.0).toImage();
        ASSERT_EQ(image.size(), QSize(size, size));
        // The tile is opaque, its rounded corners are not.
        EXPECT_EQ(qAlpha(image.pixel(size / 2, size / 2)), 255);
        EXPECT_LT(qAlpha(image.pixel(0, 0)), 128);
    }
    const QDialog box;
    EXPECT_EQ(box.windowIcon().cacheKey(), icon.cacheKey());
}

} // namespace
