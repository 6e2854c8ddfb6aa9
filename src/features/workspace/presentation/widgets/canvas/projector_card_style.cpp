/*
 * Keeps everything needed to draw projector cards at one zoom, pixel ratio and theme. Cached
 * images build on one another: tinted symbols and the box image are shared between cards, and the
 * finished pictures are stored one per projector id. A change of colours, zoom or pixel ratio
 * drops the images made from the old value, and the finished pictures go in all three cases.
 * pictureOf() either returns the stored picture, when the card's Look is unchanged, or has the
 * card render itself with the fonts, shapes and images held here.
 */
#include "features/workspace/presentation/widgets/canvas/projector_card_style.h"

#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "features/workspace/presentation/widgets/canvas/canvas_zoom.h"
#include "features/workspace/presentation/widgets/canvas/projector_card.h"
#include "ui/icons.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/interface_font.h"

namespace halvex {

namespace {

constexpr double stripHeight = 4;
constexpr double nameTop = 48;
constexpr double ipTop = 68;
constexpr double groupLabelTop = ProjectorCard::height + 3;
constexpr double groupLabelBottom = groupLabelTop + 16;
constexpr double namePixels = 13, ipPixels = 11, groupPixels = 9;

// The size is rounded to whole pixels and kept at 1 or more, as Qt refuses a pixel size of 0. At
// zoom 0.5 the 9 unit group label gives 4.5, rounded to 5.
QFont fontOf(double canvasPixels, double zoom, bool bold) {
  QFont f;
  f.setFamilies(interfaceFontFamilies());
  f.setPixelSize(std::max(1, static_cast<int>(std::lround(canvasPixels * zoom))));
  f.setBold(bold);
  return f;
}

// The frame: 2 units while selected, else 1, never thinner than a pixel.
double frameWidth(bool selected, double zoom) { return std::max(1.0, (selected ? 2 : 1) * zoom); }

}  // namespace

ProjectorCardStyle::ProjectorCardStyle() {
  refreshColors();
  rebuildShapes();
}

void ProjectorCardStyle::refreshColors() {
  const ColorScheme& c = AppTheme::current();
  const StatusColors s = AppTheme::status();
  const bool dark = c.brightness == Brightness::dark;
  // A raised card on the page: lighter than the page in both looks, its header a step darker.
  _surface = dark ? c.surfaceContainerHigh : c.surfaceContainerLowest;
  _headerFill = dark ? c.surfaceContainer : c.surfaceContainerHigh;
  _border = c.outlineVariant;
  _selected = c.primary;
  _shadow = QColor(0, 0, 0, dark ? 90 : 36);
  _text = c.onSurface;
  _textDim = c.onSurface;
  _textDim.setAlphaF(0.7f);
  _on = s.online;
  _off = s.error;
  _warning = s.warning;
  _amber = s.booting;
  _blue = s.info;
  // Symbols and box images have the old colours baked in, so they go too. Fonts and strip paths
  // hold no colour and stay.
  _symbols.clear();
  _chrome[0] = _chrome[1] = QPixmap();
  forgetPictures();
}

void ProjectorCardStyle::setZoomTenths(int tenths) {
  // Clamped before the comparison, so asking again for a zoom beyond the limit changes nothing and
  // keeps the caches.
  tenths = clampZoomTenths(tenths);
  if (tenths == _tenths) return;
  _tenths = tenths;
  rebuildShapes();
}

void ProjectorCardStyle::setDevicePixelRatio(qreal dpr) {
  if (qFuzzyCompare(dpr, _dpr)) return;
  _dpr = dpr;
  _symbols.clear();
  _chrome[0] = _chrome[1] = QPixmap();
  forgetPictures();
}

void ProjectorCardStyle::forgetPictures() { _pictures.clear(); }

void ProjectorCardStyle::retain(const QSet<QString>& ids) {
  // A copy of the keys, since the loop removes entries from the cache it walks.
  const QList<QString> keys = _pictures.keys();
  for (const QString& id : keys)
    if (!ids.contains(id)) _pictures.remove(id);
}

// The origin is rounded to a whole pixel, then moved out by the padding. The size is that of the
// card's picture, so it reaches below the box to the group name.
QRect ProjectorCardStyle::paintedRect(QPointF origin) const {
  const QPoint o(static_cast<int>(std::round(origin.x())), static_cast<int>(std::round(origin.y())));
  return QRect(o - QPoint(_pad, _pad), text().pictureSize);
}

const ProjectorCardStyle::Text& ProjectorCardStyle::text() const {
  // Measured once per zoom: rebuildShapes() empties _measured, and the next call fills it again.
  if (_measured) return *_measured;
  const double z = zoomFactor(_tenths);
  Text& t = _measured.emplace();
  t.nameFont = fontOf(namePixels, z, true);
  t.ipFont = fontOf(ipPixels, z, false);
  t.groupFont = fontOf(groupPixels, z, false);
  const QFontMetricsF nm(t.nameFont), im(t.ipFont), gm(t.groupFont);
  t.nameBaseline = nameTop * z + nm.ascent();
  t.ipBaseline = ipTop * z + im.ascent();
  t.groupBaseline = groupLabelTop * z + gm.ascent();
  // The group name sits below the box. Its 16 units may be less than the font's real height, so
  // the larger of the two decides where the picture ends.
  const int bottom = static_cast<int>(std::ceil(std::max(groupLabelBottom * z, groupLabelTop * z + gm.height()))) + 1;
  t.pictureSize = QSize(static_cast<int>(std::ceil(ProjectorCard::width * z)) + 2 * _pad, bottom + _pad);
  return t;
}

void ProjectorCardStyle::rebuildShapes() {
  const double z = zoomFactor(_tenths);
  _measured.reset();
  for (bool selected : {false, true}) {
    // The strip lies along the top of the header, inside the frame.
    const double pen = frameWidth(selected, z);
    QPainterPath inner, band;
    inner.addRoundedRect(QRectF(pen, pen, ProjectorCard::width * z - 2 * pen, ProjectorCard::height * z - 2 * pen),
                         ProjectorCard::radius * z - pen, ProjectorCard::radius * z - pen);
    band.addRect(QRectF(0, 0, ProjectorCard::width * z, stripHeight * z));
    // Cutting the band with the rounded inner box gives the strip the frame's corners. Both states
    // are needed, since a selected card's thicker frame leaves a smaller inner box.
    _strip[selected] = inner.intersected(band);
    _chrome[selected] = QPixmap();
  }
  // Room for the frame and for the shadow, which is moved down by 2 units: at zoom 1 this is 4
  // pixels, at zoom 0.5 it is 3.
  _pad = static_cast<int>(std::ceil(3 * z)) + 1;
  _symbols.clear();
  forgetPictures();
}

const QPixmap& ProjectorCardStyle::symbol(Symbol which, const QColor& color, double logicalSize) {
  // The limit of 4095 keeps the size within 12 bits. In the key the colour takes bits 0 to 31, the
  // size bits 32 to 43, and the symbol the bits from 44 up, so they can't overlap.
  const int px = std::clamp(static_cast<int>(std::lround(logicalSize)), 1, 4095);
  const quint64 key = (quint64(which) << 44) | (quint64(px) << 32) | color.rgba();
  auto it = _symbols.constFind(key);
  if (it != _symbols.cend()) return *it;
  // Indexed by the value of Symbol, so the order must match the enum's.
  static const char* const names[] = {"power", "eye", "warning", "dot", "lock", "lock_open"};
  return *_symbols.insert(key, tintedPixmap(QString::fromLatin1(names[int(which)]), color, px, _dpr));
}

const QPixmap& ProjectorCardStyle::chrome(bool selected) {
  QPixmap& pm = _chrome[selected];
  if (!pm.isNull()) return pm;
  const double z = zoomFactor(_tenths);
  const QSizeF box(ProjectorCard::width * z, ProjectorCard::height * z);
  const QSize size(static_cast<int>(std::ceil(box.width())) + 2 * _pad,
                   static_cast<int>(std::ceil(box.height())) + 2 * _pad);
  pm = QPixmap(size * _dpr);
  pm.setDevicePixelRatio(_dpr);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  p.translate(_pad, _pad);
  QPainterPath outline;
  outline.addRoundedRect(QRectF(QPointF(), box), ProjectorCard::radius * z, ProjectorCard::radius * z);
  QPainterPath top;
  top.addRect(QRectF(0, 0, box.width(), ProjectorCard::headerHeight * z));
  p.setPen(Qt::NoPen);
  p.setBrush(_shadow);
  // Painted back to front: the shadow shows only where the box drawn over it does not cover it.
  p.drawPath(outline.translated(0, std::max(1.0, 2 * z)));
  p.setBrush(_surface);
  p.drawPath(outline);
  p.setBrush(_headerFill);
  p.drawPath(outline.intersected(top));
  const double pen = frameWidth(selected, z);
  // A pen is centred on its path, so half its width inwards puts the frame's outer edge on the box
  // edge. A 2 pixel pen on a path 1 pixel in covers pixels 0 to 2.
  const double inset = pen / 2;
  p.setPen(QPen(selected ? _selected : _border, pen));
  p.setBrush(Qt::NoBrush);
  p.drawRoundedRect(QRectF(inset, inset, box.width() - pen, box.height() - pen), ProjectorCard::radius * z - inset,
                    ProjectorCard::radius * z - inset);
  return pm;
}

// Whatever a card draws from its node or group must be copied here; a value left out could change
// without the old picture being replaced.
ProjectorCardStyle::Look ProjectorCardStyle::lookOf(const ProjectorNode& n, const ProjectorGroup* g) {
  Look l;
  l.name = n.name;
  l.ip = n.ipAddress;
  l.hasGroup = g != nullptr;
  if (g) {
    l.groupName = g->name;
    l.groupColor = g->color;
  }
  l.selected = n.isSelected;
  l.warning = cardShowsWarning(n.errors);
  l.power = n.powerStatus;
  l.shutter = n.shutterStatus;
  l.connection = n.connectionStatus;
  return l;
}

const QPixmap& ProjectorCardStyle::pictureOf(const ProjectorCard& card) {
  Look look = lookOf(card.node, card.group);
  if (Picture* cached = _pictures.object(card.node.id); cached && cached->look == look) return cached->pixmap;
  auto* picture = new Picture{std::move(look), QPixmap(text().pictureSize * _dpr)};
  picture->pixmap.setDevicePixelRatio(_dpr);
  picture->pixmap.fill(Qt::transparent);
  {
    // The inner block ends the painter before the pixmap is used any further.
    QPainter p(&picture->pixmap);
    p.translate(_pad, _pad);
    card.render(p, *this);
  }
  ++_renders;
  // The cache counts in kilobytes at 4 bytes a pixel: a 200 by 200 picture costs 156. The minimum
  // of 1 keeps a tiny picture from counting as free.
  const qint64 bytes = qint64(picture->pixmap.width()) * picture->pixmap.height() * 4;
  const QPixmap* pixmap = &picture->pixmap;
  // Owned by the cache from here; valid until the next insertion.
  _pictures.insert(card.node.id, picture, static_cast<qsizetype>(std::max<qint64>(1, bytes / 1024)));
  return *pixmap;
}

}  // namespace halvex
