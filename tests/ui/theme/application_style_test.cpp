#include "ui/theme/application_style.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QMenuBar>
#include <QPixmap>
#include <QStyle>
#include <QStyleFactory>

#include <memory>

namespace halvex {
namespace {

// Reading any picture file loads every image-format plug-in; none is needed to make a window.
bool imageFormatPluginsLoaded() {
  QFile maps(QStringLiteral("/proc/self/maps"));
  return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("/imageformats/");
}

// Runs first in this program, before any of its tests has read a picture.
TEST(ApplicationStyleTest, AMenuBarMadeUnderItReadsNoPicture) {
  ASSERT_FALSE(imageFormatPluginsLoaded());
  QApplication::setStyle(withDeferredExtensionIcons(QStyleFactory::create(QStringLiteral("Fusion"))));
  {
    QMenuBar bar;
    bar.addMenu(QStringLiteral("文件"));
    bar.resize(600, 30);
    bar.show();
    QApplication::processEvents();
  }
  EXPECT_FALSE(imageFormatPluginsLoaded());
}

TEST(ApplicationStyleTest, ExtensionIconsDrawAsTheBaseStyleDrawsThem) {
  const std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
  const std::unique_ptr<QStyle> style(withDeferredExtensionIcons(QStyleFactory::create(QStringLiteral("Fusion"))));
  for (const auto which : {QStyle::SP_ToolBarHorizontalExtensionButton, QStyle::SP_ToolBarVerticalExtensionButton}) {
    const QIcon expected = fusion->standardIcon(which);
    const QIcon deferred = style->standardIcon(which);
    ASSERT_FALSE(expected.isNull());
    EXPECT_FALSE(deferred.isNull());
    EXPECT_EQ(deferred.availableSizes(), expected.availableSizes());
    for (const int side : {8, 16, 24, 32}) {
      for (const qreal ratio : {1.0, 2.0}) {
        for (const auto mode : {QIcon::Normal, QIcon::Disabled}) {
          const QPixmap want = expected.pixmap(QSize(side, side), ratio, mode);
          const QPixmap got = deferred.pixmap(QSize(side, side), ratio, mode);
          EXPECT_EQ(got.size(), want.size()) << side << " at " << ratio;
          EXPECT_EQ(got.devicePixelRatio(), want.devicePixelRatio()) << side << " at " << ratio;
          EXPECT_EQ(got.toImage(), want.toImage()) << side << " at " << ratio << " mode " << mode;
        }
      }
      EXPECT_EQ(deferred.actualSize(QSize(side, side)), expected.actualSize(QSize(side, side)));
    }
    // A copy that is changed detaches through the engine's clone and keeps the pictures.
    QIcon copy = deferred;
    copy.addPixmap(QPixmap(4, 4), QIcon::Active);
    EXPECT_EQ(deferred.pixmap(16).toImage(), expected.pixmap(16).toImage());
  }
  // Every other icon is the base style's own.
  EXPECT_EQ(style->standardIcon(QStyle::SP_ArrowUp).pixmap(16).toImage(),
            fusion->standardIcon(QStyle::SP_ArrowUp).pixmap(16).toImage());
}

TEST(ApplicationStyleTest, NamesTheStyleItWraps) {
  QApplication::setStyle(withDeferredExtensionIcons(QStyleFactory::create(QStringLiteral("Fusion"))));
  const std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
  EXPECT_EQ(applicationStyleName(), fusion->name());
  // A style made from that name is a working one.
  EXPECT_NE(std::unique_ptr<QStyle>(QStyleFactory::create(applicationStyleName())), nullptr);
}

}  // namespace
}  // namespace halvex
