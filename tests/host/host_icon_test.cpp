#include "first_frame_icon.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QTest>
#include <QWidget>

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

// The icon is drawn only after the window's first frame, and then reaches that window.
TEST(HostIconTest, ArrivesAfterTheFirstFrame) {
  ASSERT_TRUE(QApplication::windowIcon().isNull());
  setWindowIconAfterFirstFrame(QStringLiteral(QT_TESTCASE_SOURCEDIR "/../host/halvex_icon.svg"));
  QWidget window;
  window.resize(200, 100);
  window.winId();
  QTest::qWait(20);
  EXPECT_TRUE(QApplication::windowIcon().isNull()) << "before the window was shown";
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  ASSERT_TRUE(QTest::qWaitFor([] { return !QApplication::windowIcon().isNull(); }, 2000));
  EXPECT_FALSE(window.windowIcon().pixmap(32, 32).isNull());
}

}  // namespace
