#pragma once

#include "features/workspace/domain/projector_group.h"
#include "features/workspace/domain/projector_node.h"

#include <QColor>
#include <QFont>
#include <QHash>
#include <QPainterPath>
#include <QPixmap>
#include <QPointF>
#include <QRectF>
#include <QString>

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
  // Everything a card paints (shadow, border, the group's name below), for repainting.
  static QRectF paintedExtent();

  // Paints the card with its top-left corner at `origin` (device-independent pixels of the
  // painter, which must carry no scale of its own).
  void paint(QPainter& painter, QPointF origin, ProjectorCardStyle& style) const;
};

// Everything cards share at one zoom and in one look: fonts, header shapes, tinted symbols, and
// the names and addresses already cut to fit. Made once, reused for every card of every paint.
class ProjectorCardStyle {
 public:
  ProjectorCardStyle();

  // The theme's colours, read anew (after a palette change).
  void refreshColors();
  void setZoomTenths(int tenths);
  void setDevicePixelRatio(qreal dpr);
  int zoomTenths() const { return _tenths; }

  // Forgets the cut texts of projectors that are gone.
  void retainTexts(const QSet<QString>& ids);

 private:
  friend struct ProjectorCard;

  struct Texts {
    QString name, ip, groupName;  // as given
    int tenths = 0;
    QString shownName, shownIp, shownGroupName;
    double groupNameWidth = 0;
  };
  const Texts& textsFor(const ProjectorNode& node, const ProjectorGroup* group);
  const QPixmap& symbol(const QString& name, const QColor& color, double logicalSize);
  void rebuildShapes();

  int _tenths = 10;
  qreal _dpr = 1;
  QFont _nameFont, _ipFont, _groupFont;
  double _nameBaseline = 0, _ipBaseline = 0, _groupBaseline = 0;
  QPainterPath _box, _shadowPath, _header, _strip;
  QHash<QString, Texts> _texts;
  QHash<QString, QPixmap> _symbols;

  // Colours.
  QColor _surface, _headerFill, _border, _selected, _shadow, _text, _textDim;
  QColor _on, _off, _warning, _amber, _blue;
};

}  // namespace halvex
