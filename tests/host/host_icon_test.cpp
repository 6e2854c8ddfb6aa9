#include <gtest/gtest.h>

#include <QIcon>
#include <QImage>
#include <QPixmap>

namespace {

// The window icon is drawn from this file; a broken drawing would leave the window without one.
TEST(HostIconTest, DrawingRendersAtWindowSizes) {
  const QIcon icon(QStringLiteral(QT_TESTCASE_SOURCEDIR "/../host/halvex_icon.svg"));
  for (const int size : {16, 32, 64, 256}) {
    const QImage image = icon.pixmap(size, size).toImage();
    ASSERT_FALSE(image.isNull()) << size;
    EXPECT_EQ(image.width(), size);
    // Opaque in the middle: the drawing filled the square rather than rendering blank.
    EXPECT_EQ(qAlpha(image.pixel(size / 2, size / 2)), 255) << size;
  }
}

}  // namespace
