// The icon pictures: each file parsed once, each size, tint and pixel ratio rendered once,
// and no caller ever sees another's tint or paint.
#include "ui/icons.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <cstdlib>

namespace halvex {
namespace {

// The most opaque pixel, not premultiplied.
QColor strongestPixel(const QPixmap& pm) {
  // This format stores plain colour channels, so a half-transparent pixel still gives its true
  // colour.
  const QImage img = pm.toImage().convertToFormat(QImage::Format_ARGB32);
  // Starts fully transparent, so an empty picture returns alpha 0. Among equally opaque pixels the
  // first one found wins.
  QColor best(0, 0, 0, 0);
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x)
      if (img.pixelColor(x, y).alpha() > best.alpha()) best = img.pixelColor(x, y);
  return best;
}

// Channels within the rounding of premultiplied alpha.
bool sameColour(const QColor& a, const QColor& b) {
  // At alpha 97 a channel has few stored steps: a green of 120 is kept as 46 and reads back as
  // 121.
  return std::abs(a.red() - b.red()) <= 2 && std::abs(a.green() - b.green()) <= 2 && std::abs(a.blue() - b.blue()) <= 2;
}

// The cases build on each other in order: the first renders 18 px at ratio 1, the second only
// tints that picture, and the last finds it again. The counts also need "power" not to have been
// rendered at these sizes earlier in the same process.
TEST(IconsTest, EachSizeTintAndRatioIsItsOwnPictureAndEachFileSizeAndRatioRendersOnce) {
  struct Case {
    QColor color;
    int size;
    qreal dpr;
    int newRenders;  // the untinted picture is shared by every tint
  } cases[] = {
      {QColor(200, 0, 0), 18, 1.0, 1}, {QColor(0, 0, 200), 18, 1.0, 0}, {QColor(0, 150, 0), 24, 1.0, 1},
      {QColor(200, 0, 0), 18, 2.0, 1}, {QColor(0, 0, 200), 18, 2.0, 0}, {QColor(200, 0, 0), 18, 1.0, 0},
  };
  for (const Case& c : cases) {
    // The counter runs on through the whole process, so only the difference counts.
    const int before = svgRenderCount();
    const QPixmap pm = tintedPixmap(QStringLiteral("power"), c.color, c.size, c.dpr);
    const QString what = QStringLiteral("%1 px @%2 %3").arg(c.size).arg(c.dpr).arg(c.color.name());
    EXPECT_EQ(svgRenderCount() - before, c.newRenders) << what.toStdString();
    // The size is in device pixels: 18 px at ratio 2 is a picture of 36 by 36.
    EXPECT_EQ(pm.size(), QSize(c.size, c.size) * c.dpr) << what.toStdString();
    EXPECT_EQ(pm.devicePixelRatio(), c.dpr) << what.toStdString();
    const QColor strongest = strongestPixel(pm);
    EXPECT_EQ(strongest.alpha(), 255) << what.toStdString();
    EXPECT_EQ(strongest.rgb(), c.color.rgb()) << what.toStdString();
  }
}

TEST(IconsTest, PaintingOnAPictureLeavesTheCachedOneAlone) {
  const QString path = QStringLiteral(":/icons/plus.svg");
  QPixmap mine = svgPicture(path, QSize(20, 20));
  {
    // The inner block ends the painter before the pixmap is used again.
    QPainter p(&mine);
    p.fillRect(mine.rect(), Qt::red);
  }
  QPixmap tinted = tintedPixmap(QStringLiteral("plus"), Qt::blue, 20);
  {
    QPainter p(&tinted);
    p.fillRect(tinted.rect(), Qt::green);
  }
  // The corner lies outside the plus sign and is transparent, so any alpha there would be the red
  // painted on the caller's copy.
  EXPECT_EQ(svgPicture(path, QSize(20, 20)).toImage().pixelColor(0, 0).alpha(), 0);
  EXPECT_EQ(strongestPixel(tintedPixmap(QStringLiteral("plus"), Qt::blue, 20)).rgb(), QColor(Qt::blue).rgb());
}

TEST(IconsTest, AnIconHasItsColourAndTheDimmedOneWhenDisabled) {
  const QColor color(10, 120, 200);
  const QIcon icon = tintedIcon(QStringLiteral("refresh"), color, 18);
  // Asking at the ratio the icons are made for gives the picture as rendered, not a scaled one.
  const qreal dpr = iconDevicePixelRatio();
  const QPixmap normal = icon.pixmap(QSize(18, 18), dpr, QIcon::Normal);
  const QPixmap disabled = icon.pixmap(QSize(18, 18), dpr, QIcon::Disabled);
  EXPECT_EQ(normal.size(), QSize(18, 18) * dpr);
  EXPECT_EQ(strongestPixel(normal).rgb(), color.rgb());
  EXPECT_EQ(strongestPixel(normal).alpha(), 255);
  EXPECT_TRUE(sameColour(strongestPixel(disabled), color)) << strongestPixel(disabled).name().toStdString();
  // 0.38 of 255 is 96.9, so about 97.
  EXPECT_NEAR(strongestPixel(disabled).alpha(), 97, 2);  // 38 %
}

TEST(IconsTest, AMissingFileGivesAnEmptyPictureOfTheSize) {
  EXPECT_FALSE(hasIcon(QStringLiteral("no_such_icon")));
  EXPECT_TRUE(hasIcon(QStringLiteral("plus")));
  // A missing file must not count as a render, yet the caller gets a usable transparent picture:
  // 16 px at ratio 2 is 32 by 32.
  const int before = svgRenderCount();
  const QPixmap pm = svgPicture(QStringLiteral(":/icons/no_such_icon.svg"), QSize(16, 16), 2.0);
  EXPECT_EQ(pm.size(), QSize(32, 32));
  EXPECT_EQ(strongestPixel(pm).alpha(), 0);
  EXPECT_EQ(svgRenderCount(), before);
}

}  // namespace
}  // namespace halvex
