#include "features/workspace/presentation/widgets/canvas/projector_card.h"

#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "ui/theme/app_theme.h"
#include "ui/theme/interface_font.h"
#include "features/workspace/presentation/widgets/canvas/canvas_zoom.h"
#include "ui/icons.h"
#include "ui/controls/single_line_text.h"

namespace halvex {

namespace {

constexpr double padding = 8;
constexpr double symbolSize = 16;
constexpr double lockSize = 14;
constexpr double statusDot = 8;
constexpr double stripHeight = 4;
constexpr double nameTop = 48;
constexpr double ipTop = 68;
constexpr double groupLabelTop = ProjectorCard::height + 3;
constexpr double groupLabelBottom = groupLabelTop + 16;
constexpr double namePixels = 13, ipPixels = 11, groupPixels = 9;

QFont fontOf(double canvasPixels, double zoom, bool bold) {
  QFont f;
  f.setFamilies(interfaceFontFamilies());
  f.setPixelSize(std::max(1, static_cast<int>(std::lround(canvasPixels * zoom))));
  f.setBold(bold);
  return f;
}

bool showsWarning(const QString& errors) {
  return errors != QLatin1String("NO ERRORS") && errors != QLatin1String("-");
}

// The frame: 2 units while selected, else 1, never thinner than a pixel.
double frameWidth(bool selected, double zoom) { return std::max(1.0, (selected ? 2 : 1) * zoom); }

}  // namespace

// --- the style ------------------------------------------------------------------------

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
  _symbols.clear();
  _chrome[0] = _chrome[1] = QPixmap();
  forgetPictures();
}

void ProjectorCardStyle::setZoomTenths(int tenths) {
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
  const QList<QString> keys = _pictures.keys();
  for (const QString& id : keys)
    if (!ids.contains(id)) _pictures.remove(id);
}

QRect ProjectorCardStyle::paintedRect(QPointF origin) const {
  const QPoint o(static_cast<int>(std::round(origin.x())), static_cast<int>(std::round(origin.y())));
  return QRect(o - QPoint(_pad, _pad), text().pictureSize);
}

const ProjectorCardStyle::Text& ProjectorCardStyle::text() const {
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
    _strip[selected] = inner.intersected(band);
    _chrome[selected] = QPixmap();
  }
  _pad = static_cast<int>(std::ceil(3 * z)) + 1;
  _symbols.clear();
  forgetPictures();
}

const QPixmap& ProjectorCardStyle::symbol(Symbol which, const QColor& color, double logicalSize) {
  const int px = std::clamp(static_cast<int>(std::lround(logicalSize)), 1, 4095);
  const quint64 key = (quint64(which) << 44) | (quint64(px) << 32) | color.rgba();
  auto it = _symbols.constFind(key);
  if (it != _symbols.cend()) return *it;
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
  p.drawPath(outline.translated(0, std::max(1.0, 2 * z)));
  p.setBrush(_surface);
  p.drawPath(outline);
  p.setBrush(_headerFill);
  p.drawPath(outline.intersected(top));
  const double pen = frameWidth(selected, z);
  const double inset = pen / 2;
  p.setPen(QPen(selected ? _selected : _border, pen));
  p.setBrush(Qt::NoBrush);
  p.drawRoundedRect(QRectF(inset, inset, box.width() - pen, box.height() - pen), ProjectorCard::radius * z - inset,
                    ProjectorCard::radius * z - inset);
  return pm;
}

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
  l.warning = showsWarning(n.errors);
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
    QPainter p(&picture->pixmap);
    p.translate(_pad, _pad);
    card.render(p, *this);
  }
  ++_renders;
  const qint64 bytes = qint64(picture->pixmap.width()) * picture->pixmap.height() * 4;
  const QPixmap* pixmap = &picture->pixmap;
  // Owned by the cache from here; valid until the next insertion.
  _pictures.insert(card.node.id, picture, static_cast<qsizetype>(std::max<qint64>(1, bytes / 1024)));
  return *pixmap;
}

// --- the card -------------------------------------------------------------------------

void ProjectorCard::paint(QPainter& p, QPointF origin, ProjectorCardStyle& s) const {
  if (s._tenths != zoomTenths) s.setZoomTenths(zoomTenths);
  p.drawPixmap(s.paintedRect(origin).topLeft(), s.pictureOf(*this));
}

void ProjectorCard::render(QPainter& p, ProjectorCardStyle& s) const {
  if (s._tenths != zoomTenths) s.setZoomTenths(zoomTenths);
  const double z = zoomFactor(s._tenths);
  p.setRenderHint(QPainter::Antialiasing, true);

  // Box and frame, then the group's strip inside the frame.
  const bool selected = node.isSelected;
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
  auto drawSymbol = [&](Symbol which, const QColor& color, double size, double left, double top) {
    p.drawPixmap(QPointF(std::round(left), std::round(top)), s.symbol(which, color, size));
  };
  double x = padding * z;
  drawSymbol(Symbol::power, node.powerStatus == PowerStatus::on ? s._on : s._off, symbolPx, x, symbolTop);
  x += (symbolSize + 4) * z;
  drawSymbol(Symbol::eye, node.shutterStatus == ShutterStatus::open ? s._on : s._off, symbolPx, x, symbolTop);
  x += (symbolSize + 4) * z;
  if (showsWarning(node.errors)) drawSymbol(Symbol::warning, s._warning, symbolPx, x, symbolTop);

  // The connection dot (8 across) is the middle of the round symbol's 16.
  const double dotLeft = (width - padding - statusDot) * z;
  const QColor dot = node.connectionStatus == ConnectionStatus::offline        ? s._off
                     : node.connectionStatus == ConnectionStatus::unauthorized ? s._amber
                                                                               : s._on;
  drawSymbol(Symbol::dot, dot, symbolPx, dotLeft - statusDot / 2 * z, symbolTop);
  const double lockLeft = dotLeft - (lockSize + 4) * z;
  const double lockTop = (headerHeight - lockSize) / 2 * z;
  if (node.connectionStatus == ConnectionStatus::unauthorized)
    drawSymbol(Symbol::lock, s._amber, lockSize * z, lockLeft, lockTop);
  else if (node.connectionStatus == ConnectionStatus::unprotected)
    drawSymbol(Symbol::lockOpen, s._blue, lockSize * z, lockLeft, lockTop);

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
    const QString shown = gm.elidedText(singleLineText(group->name), Qt::ElideRight, width * z);
    p.setPen(QColor::fromRgba(group->color));
    p.setFont(text.groupFont);
    p.drawText(QPointF((width * z - gm.horizontalAdvance(shown)) / 2, text.groupBaseline), shown);
  }
}

}  // namespace halvex
