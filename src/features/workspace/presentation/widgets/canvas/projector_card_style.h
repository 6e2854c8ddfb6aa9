#pragma once

#include <QCache>
#include <QColor>
#include <QFont>
#include <QHash>
#include <QPainterPath>
#include <QPixmap>
#include <QPointF>
#include <QRect>
#include <QSet>
#include <QString>

#include <optional>

#include "features/workspace/domain/projector_group.h"
#include "features/workspace/domain/projector_node.h"

namespace halvex {

struct ProjectorCard;

// Everything cards share at one zoom and in one look (fonts, shapes, tinted symbols), and a
// picture of each card as last drawn: a paint of the canvas then blits one image per card, far
// cheaper than its shapes and texts (Qt even spreads large antialiased fills over threads,
// which costs more than it saves on a busy machine). A card is drawn anew only when what it
// shows changed. The pictures are bounded in memory; an evicted one is simply drawn again.
class ProjectorCardStyle {
 public:
  static constexpr int cacheKiloBytes = 64 * 1024;

  ProjectorCardStyle();

  // The theme's colours, read anew (after a palette change).
  void refreshColors();
  void setZoomTenths(int tenths);
  void setDevicePixelRatio(qreal dpr);
  int zoomTenths() const { return _tenths; }

  // The pixels a card with its corner at `origin` paints: box, frame, shadow, group name.
  QRect paintedRect(QPointF origin) const;
  // Forgets the pictures of projectors that are gone.
  void retain(const QSet<QString>& ids);
  // Cards drawn afresh so far (the others came from their pictures).
  qint64 renderCount() const { return _renders; }

 private:
  friend struct ProjectorCard;

  // What a card shows; its picture is reused while this stays the same.
  struct Look {
    QString name, ip, groupName;
    QRgb groupColor = 0;
    bool hasGroup = false, selected = false, warning = false;
    PowerStatus power = PowerStatus::standby;
    ShutterStatus shutter = ShutterStatus::closed;
    ConnectionStatus connection = ConnectionStatus::offline;
    bool operator==(const Look&) const = default;
  };
  struct Picture {
    Look look;
    QPixmap pixmap;
  };
  static Look lookOf(const ProjectorNode& node, const ProjectorGroup* group);
  const QPixmap& pictureOf(const ProjectorCard& card);

  enum class Symbol { power, eye, warning, dot, lock, lockOpen };
  const QPixmap& symbol(Symbol which, const QColor& color, double logicalSize);
  // Shadow, box, header and frame, the same for every card of one selection state.
  const QPixmap& chrome(bool selected);
  void rebuildShapes();
  void forgetPictures();

  // The texts' fonts and places at this zoom, measured when a card first needs them: each
  // font size is a font engine of its own, not worth making for an empty canvas.
  struct Text {
    QFont nameFont, ipFont, groupFont;
    double nameBaseline = 0, ipBaseline = 0, groupBaseline = 0;
    QSize pictureSize;  // logical pixels
  };
  const Text& text() const;

  int _tenths = 10;
  qreal _dpr = 1;
  mutable std::optional<Text> _measured;
  QPainterPath _strip[2];  // the group strip inside the frame, unselected and selected
  QPixmap _chrome[2];
  int _pad = 0;                      // pixels around the box for the frame and the shadow
  QHash<quint64, QPixmap> _symbols;  // by symbol, colour and size
  QCache<QString, Picture> _pictures{cacheKiloBytes};
  qint64 _renders = 0;

  // Colours.
  QColor _surface, _headerFill, _border, _selected, _shadow, _text, _textDim;
  QColor _on, _off, _warning, _amber, _blue;
};

}  // namespace halvex
