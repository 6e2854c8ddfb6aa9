// What a painted card shows, probed in pixels (the look is the behaviour here).
#include "features/workspace/presentation/widgets/canvas/projector_card.h"
#include "features/workspace/presentation/widgets/canvas/projector_card_style.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "ui/theme/app_theme.h"

namespace halvex {
namespace {

// Top left corner of the card in the test image. pixelsNear adds the same offset, so the probe
// rectangles below are written in card units.
constexpr int originX = 10, originY = 10;

// Paints one card on black with a style of its own, so no picture kept from an earlier call can be
// reused. tenths is the zoom, 10 being 100 %.
QImage paintCard(const ProjectorNode& node, const ProjectorGroup* group = nullptr, int tenths = 10) {
  ProjectorCardStyle style;
  QImage img(320, 320, QImage::Format_ARGB32_Premultiplied);
  img.fill(Qt::black);
  QPainter p(&img);
  ProjectorCard{node, group, tenths}.paint(p, QPointF(originX, originY), style);
  // Ends painting before the image is returned; the painter itself is destroyed only after the
  // return.
  p.end();
  return img;
}

// Pixels of the card-unit rectangle `r` close to `color`.
int pixelsNear(const QImage& img, QRectF r, const QColor& color, double zoom = 1) {
  int n = 0;
  // The zoom scales the probe but not the origin: (0, 30, 2, 60) at zoom 2 becomes (10, 70, 4,
  // 120) in image pixels.
  const QRect px = QRectF(originX + r.x() * zoom, originY + r.y() * zoom, r.width() * zoom, r.height() * zoom).toRect();
  // QRect's bottom() and right() name the last row and column inside the rectangle, hence <= in
  // both loops.
  for (int y = px.top(); y <= px.bottom(); ++y)
    for (int x = px.left(); x <= px.right(); ++x) {
      const QColor c = img.pixelColor(x, y);
      // The three channel differences together must stay under 30, which lets slightly blended
      // edge pixels count but keeps different theme colours apart.
      if (std::abs(c.red() - color.red()) + std::abs(c.green() - color.green()) + std::abs(c.blue() - color.blue()) <
          30)
        ++n;
    }
  return n;
}

// The plain starting card: unselected, in no group and not polled. The tests derive their variants
// from it with copyWith.
ProjectorNode card() {
  ProjectorNode n;
  n.id = QStringLiteral("a");
  n.name = QStringLiteral("Stage Left");
  n.ipAddress = QStringLiteral("10.0.0.5");
  return n;
}

TEST(ProjectorCardTest, SelectedCardsAreFramedInThePrimaryColour) {
  const QColor primary = AppTheme::current().primary;
  // A band of 2 x 60 units on the left edge, 120 pixels at zoom 1. More than 60 hits therefore
  // means over half of it has the frame's colour; at zoom 2 the band has 480 pixels.
  const QRectF leftEdge(0, 30, 2, 60);
  EXPECT_EQ(pixelsNear(paintCard(card()), leftEdge, primary), 0);
  EXPECT_GT(pixelsNear(paintCard(card().copyWith({.isSelected = true})), leftEdge, primary), 60);
  // At 200 % the frame is twice as wide.
  EXPECT_GT(pixelsNear(paintCard(card().copyWith({.isSelected = true}), nullptr, 20), leftEdge, primary, 2), 200);
}

TEST(ProjectorCardTest, TheGroupStripShowsAlsoOnASelectedCard) {
  const ProjectorGroup g{QStringLiteral("g"), QStringLiteral("Foyer"), 0xFF00C000, {}};
  const QColor green(0, 0xC0, 0);
  // 80 x 2 units give 160 pixels, so more than 100 hits need a strip along most of the top edge.
  const QRectF strip(20, 2, 80, 2);
  EXPECT_EQ(pixelsNear(paintCard(card()), strip, green), 0);
  EXPECT_GT(pixelsNear(paintCard(card(), &g), strip, green), 100);
  EXPECT_GT(pixelsNear(paintCard(card().copyWith({.isSelected = true}), &g), strip, green), 100);
  // The group's name below the box, in its colour.
  EXPECT_GT(pixelsNear(paintCard(card(), &g), QRectF(30, 102, 60, 16), green), 5);
  // Without a group nothing green appears below the box either, so the hits above come from the
  // group's name.
  EXPECT_EQ(pixelsNear(paintCard(card()), QRectF(30, 102, 60, 16), green), 0);
}

// The default "-" and the text NO ERRORS both leave the slot without the warning colour; a text
// such as "Lamp failure" brings it up.
TEST(ProjectorCardTest, TheWarningOnlyForARealErrorReport) {
  const QColor warning = AppTheme::status().warning;
  const QRectF slot(48, 6, 16, 16);                            // the third header symbol
  EXPECT_EQ(pixelsNear(paintCard(card()), slot, warning), 0);  // "-": not polled yet
  EXPECT_EQ(pixelsNear(paintCard(card().copyWith({.errors = QStringLiteral("NO ERRORS")})), slot, warning), 0);
  EXPECT_GT(pixelsNear(paintCard(card().copyWith({.errors = QStringLiteral("Lamp failure")})), slot, warning), 10);
}

TEST(ProjectorCardTest, HeaderSymbolsFollowTheStates) {
  const StatusColors s = AppTheme::status();
  // Probe areas for the header symbols in card units. They have to move along if the header layout
  // changes.
  const QRectF power(8, 6, 16, 16), eye(28, 6, 16, 16), dot(104, 10, 8, 8), lock(86, 7, 14, 14);
  const ProjectorNode off = card();
  EXPECT_GT(pixelsNear(paintCard(off), power, s.error), 5);
  EXPECT_GT(pixelsNear(paintCard(off), eye, s.error), 5);
  EXPECT_GT(pixelsNear(paintCard(off), dot, s.error), 20);
  const ProjectorNode on = off.copyWith({.powerStatus = PowerStatus::on,
                                         .shutterStatus = ShutterStatus::open,
                                         .connectionStatus = ConnectionStatus::connected});
  EXPECT_GT(pixelsNear(paintCard(on), power, s.online), 5);
  EXPECT_GT(pixelsNear(paintCard(on), eye, s.online), 5);
  EXPECT_GT(pixelsNear(paintCard(on), dot, s.online), 20);
  // Both counts must be 0 for the sum to be 0: a connected projector shows the lock in neither of
  // its two colours.
  EXPECT_EQ(pixelsNear(paintCard(on), lock, s.info) + pixelsNear(paintCard(on), lock, s.booting), 0);

  // The two lock cases differ in the dot as well: unauthorized turns it to the booting colour,
  // while unprotected keeps the online colour and only adds a lock in the info colour.
  const ProjectorNode refused = off.copyWith({.connectionStatus = ConnectionStatus::unauthorized});
  EXPECT_GT(pixelsNear(paintCard(refused), dot, s.booting), 20);
  EXPECT_GT(pixelsNear(paintCard(refused), lock, s.booting), 5);
  const ProjectorNode open = off.copyWith({.connectionStatus = ConnectionStatus::unprotected});
  EXPECT_GT(pixelsNear(paintCard(open), dot, s.online), 20);
  EXPECT_GT(pixelsNear(paintCard(open), lock, s.info), 5);
}

// One style paints many frames: a card's picture is reused only while it looks the same.
TEST(ProjectorCardTest, ThePictureFollowsWhatTheCardShows) {
  ProjectorCardStyle style;
  QImage img(320, 320, QImage::Format_ARGB32_Premultiplied);
  auto frame = [&](const ProjectorNode& n, const ProjectorGroup* g) {
    // Wiped before every frame, so pixels left from the previous one cannot satisfy a probe.
    img.fill(Qt::black);
    QPainter p(&img);
    ProjectorCard{n, g, 10}.paint(p, QPointF(originX, originY), style);
  };
  const StatusColors s = AppTheme::status();
  const QRectF power(8, 6, 16, 16), strip(20, 2, 80, 2);
  ProjectorGroup g{QStringLiteral("g"), QStringLiteral("Foyer"), 0xFF00C000, {}};
  frame(card(), &g);
  EXPECT_GT(pixelsNear(img, power, s.error), 5);
  // Baseline taken after the first frame has been drawn; the later checks count only renderings
  // beyond it.
  const qint64 drawn = style.renderCount();
  frame(card().copyWith({.intakeTemp = QStringLiteral("31.0°C")}), &g);  // not shown on the card
  EXPECT_EQ(style.renderCount(), drawn);
  frame(card().copyWith({.powerStatus = PowerStatus::on}), &g);
  EXPECT_EQ(pixelsNear(img, power, s.error), 0);
  EXPECT_GT(pixelsNear(img, power, s.online), 5);
  // The group is changed in place, so its address stays the same. The style has to notice the new
  // colour and not just compare pointers.
  g.color = 0xFFC00000;  // the group recoloured
  frame(card().copyWith({.powerStatus = PowerStatus::on}), &g);
  EXPECT_GT(pixelsNear(img, strip, QColor(0xC0, 0, 0)), 100);
  // Four frames but only two new pictures: one for the power state, one for the group colour. The
  // intake temperature caused none.
  EXPECT_EQ(style.renderCount(), drawn + 2);
}

}  // namespace
}  // namespace halvex
