#pragma once

#include <QPointF>
#include <QRectF>
#include <QString>

#include "features/workspace/domain/projector_group.h"
#include "features/workspace/domain/projector_node.h"

class QPainter;

namespace halvex {

class ProjectorCardStyle;

// One projector on the canvas: its record, its group (none when it has no group or the group
// is unknown) and the canvas zoom. Painted, not a widget: Qt cannot scale child widgets.
// Geometry is in canvas units from the card's top-left corner.
struct ProjectorCard {
  static constexpr double width = 120;
  static constexpr double height = 100;
  static constexpr double radius = 8;
  static constexpr double headerHeight = 28;

  const ProjectorNode& node;
  const ProjectorGroup* group = nullptr;
  int zoomTenths = 10;

  // The box the pointer hits.
  static QRectF boxRect() { return {0, 0, width, height}; }

  // Paints the card with its top-left corner at `origin` (pixels of a painter that carries no
  // scale of its own), from the style's picture of it while the card looks the same.
  void paint(QPainter& painter, QPointF origin, ProjectorCardStyle& style) const;
  // Draws the card afresh with its corner at the painter's origin.
  void render(QPainter& painter, ProjectorCardStyle& style) const;
};

// Whether a card shows the hardware warning for a projector's errors text: anything but
// "NO ERRORS" and "-" (never read).
bool cardShowsWarning(const QString& errors);

}  // namespace halvex
