/*
 * Draws a projector's card either as one finished picture taken from the style (paint) or piece by
 * piece (render). Both first bring the style to the card's zoom, because the pictures, paths,
 * fonts and offsets they then read from it belong to one zoom at a time. In render the layers go
 * from back to front: box, group strip, header symbols, texts.
 */
#include "features/workspace/presentation/widgets/canvas/projector_card.h"

#include <QFontMetricsF>
#include <QPainter>
#include <cmath>

#include "features/workspace/presentation/widgets/canvas/canvas_zoom.h"
#include "features/workspace/presentation/widgets/canvas/projector_card_style.h"
#include "ui/controls/single_line_text.h"

namespace halvex {

namespace {

// Canvas units; render multiplies them by the zoom, so a 16 unit symbol is 24 pixels at 15 tenths.
constexpr double padding = 8;
constexpr double symbolSize = 16;
constexpr double lockSize = 14;
constexpr double statusDot = 8;

}  // namespace

// The match is exact, so an empty text or "no errors" in small letters counts as a warning too.
bool cardShowsWarning(const QString& errors) {
  return errors != QLatin1String("NO ERRORS") && errors != QLatin1String("-");
}

void ProjectorCard::paint(QPainter& p, QPointF origin, ProjectorCardStyle& s) const {
  if (s._tenths != zoomTenths) s.setZoomTenths(zoomTenths);
  // The style must have the right zoom before this line. Only the corner of the rectangle is used:
  // the picture keeps its own size and is not stretched.
  p.drawPixmap(s.paintedRect(origin).topLeft(), s.pictureOf(*this));
}

void ProjectorCard::render(QPainter& p, ProjectorCardStyle& s) const {
  if (s._tenths != zoomTenths) s.setZoomTenths(zoomTenths);
  const double z = zoomFactor(s._tenths);
  p.setRenderHint(QPainter::Antialiasing, true);

  // Box and frame, then the group's strip inside the frame.
  const bool selected = node.isSelected;
  // The picture has a margin of _pad around the box, so it starts that far up and left to put the
  // box's corner at the origin.
  p.drawPixmap(QPointF(-s._pad, -s._pad), s.chrome(selected));
  if (group) {
    p.setPen(Qt::NoPen);
    p.setBrush(QColor::fromRgba(group->color));
    p.drawPath(s._strip[selected]);
  }

  // Header symbols: power, shutter, hardware warning on the left; lock and connection on the right.
  using Symbol = ProjectorCardStyle::Symbol;
  const double symbolPx = symbolSize * z;
  const double symbolTop = std::round((headerHeight - symbolSize) / 2 * z);
  // Corners are rounded to whole pixels, since a symbol's pixmap placed between two pixels would
  // be blurred.
  auto drawSymbol = [&](Symbol which, const QColor& color, double size, double left, double top) {
    p.drawPixmap(QPointF(std::round(left), std::round(top)), s.symbol(which, color, size));
  };
  // At 100 % the symbols start at 8, 28 and 48. The warning comes last, so a card without it shows
  // no gap.
  double x = padding * z;
  drawSymbol(Symbol::power, node.powerStatus == PowerStatus::on ? s._on : s._off, symbolPx, x, symbolTop);
  x += (symbolSize + 4) * z;
  drawSymbol(Symbol::eye, node.shutterStatus == ShutterStatus::open ? s._on : s._off, symbolPx, x, symbolTop);
  x += (symbolSize + 4) * z;
  if (cardShowsWarning(node.errors)) drawSymbol(Symbol::warning, s._warning, symbolPx, x, symbolTop);

  // The connection dot (8 across) is the middle of the round symbol's 16.
  const double dotLeft = (width - padding - statusDot) * z;
  // An unprotected projector gets the same dot as a normal connection; the open lock below tells
  // them apart.
  const QColor dot = node.connectionStatus == ConnectionStatus::offline        ? s._off
                     : node.connectionStatus == ConnectionStatus::unauthorized ? s._amber
                                                                               : s._on;
  // At 100 % dotLeft is 120 - 8 - 8 = 104, so the symbol covers 100 to 116 and its dot 104 to 112.
  drawSymbol(Symbol::dot, dot, symbolPx, dotLeft - statusDot / 2 * z, symbolTop);
  // At 100 % this is 104 - 18 = 86, so the lock ends at 100, where the dot's symbol begins.
  const double lockLeft = dotLeft - (lockSize + 4) * z;
  const double lockTop = (headerHeight - lockSize) / 2 * z;
  if (node.connectionStatus == ConnectionStatus::unauthorized)
    drawSymbol(Symbol::lock, s._amber, lockSize * z, lockLeft, lockTop);
  else if (node.connectionStatus == ConnectionStatus::unprotected)
    drawSymbol(Symbol::lockOpen, s._blue, lockSize * z, lockLeft, lockTop);

  // The baselines are already in pixels at the zoom, so only the x positions are scaled here.
  const ProjectorCardStyle::Text& text = s.text();
  // Name, address, and the group's name under the box: one line each, cut with an ellipsis.
  const double inner = (width - 2 * padding) * z;
  p.setPen(s._text);
  p.setFont(text.nameFont);
  p.drawText(QPointF(padding * z, text.nameBaseline),
             QFontMetricsF(text.nameFont).elidedText(singleLineText(node.name), Qt::ElideRight, inner));
  p.setPen(s._textDim);
  p.setFont(text.ipFont);
  p.drawText(QPointF(padding * z, text.ipBaseline),
             QFontMetricsF(text.ipFont).elidedText(singleLineText(node.ipAddress), Qt::ElideRight, inner));
  if (group) {
    const QFontMetricsF gm(text.groupFont);
    // The group's name may use the full 120 units, not the 104 inside the padding. It is cut
    // before it is measured, so the centring below holds for the text really shown.
    const QString shown = gm.elidedText(singleLineText(group->name), Qt::ElideRight, width * z);
    p.setPen(QColor::fromRgba(group->color));
    p.setFont(text.groupFont);
    p.drawText(QPointF((width * z - gm.horizontalAdvance(shown)) / 2, text.groupBaseline), shown);
  }
}

}  // namespace halvex
