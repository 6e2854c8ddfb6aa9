#include "features/workspace/presentation/widgets/canvas/projector_card.h"

#include "core/theme/app_theme.h"
#include "features/workspace/presentation/widgets/canvas/canvas_zoom.h"
#include "features/workspace/presentation/widgets/common/icons.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QSet>

#include <cmath>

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
constexpr double groupLabelHeight = 14;
constexpr double namePixels = 13, ipPixels = 11, groupPixels = 9;

QFont fontOf(double canvasPixels, double zoom, bool bold) {
  QFont f;
  f.setFamilies({QString::fromLatin1(AppTheme::fontFamily)});
  f.setPixelSize(std::max(1, static_cast<int>(std::lround(canvasPixels * zoom))));
  f.setBold(bold);
  return f;
}

// One line of a text from a file or a peer: no line breaks or other control characters.
QString oneLine(const QString& text) {
  QString out = text;
  for (QChar& c : out)
    if (c.category() == QChar::Other_Control || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
      c = QLatin1Char(' ');
  return out;
}

bool showsWarning(const QString& errors) {
  return errors != QLatin1String("NO ERRORS") && errors != QLatin1String("-");
}

}  // namespace

QRectF ProjectorCard::paintedExtent() {
  // Border and shadow reach a little beyond the box; the group's name lies below it.
  return QRectF(-2, -2, width + 4, groupLabelTop + groupLabelHeight + 4);
}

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
}

void ProjectorCardStyle::retainTexts(const QSet<QString>& ids) {
  for (auto it = _texts.begin(); it != _texts.end();)
    it = ids.contains(it.key()) ? std::next(it) : _texts.erase(it);
}

void ProjectorCardStyle::rebuildShapes() {
  const double z = zoomFactor(_tenths);
  _nameFont = fontOf(namePixels, z, true);
  _ipFont = fontOf(ipPixels, z, false);
  _groupFont = fontOf(groupPixels, z, false);
  const QFontMetricsF nm(_nameFont), im(_ipFont), gm(_groupFont);
  _nameBaseline = nameTop * z + nm.ascent();
  _ipBaseline = ipTop * z + im.ascent();
  _groupBaseline = groupLabelTop * z + gm.ascent();

  const QRectF box(0, 0, ProjectorCard::width * z, ProjectorCard::height * z);
  _box = QPainterPath();
  _box.addRoundedRect(box, ProjectorCard::radius * z, ProjectorCard::radius * z);
  _shadowPath = _box.translated(0, std::max(1.0, 2 * z));
  // The header and the group strip follow the box's rounded top corners.
  QPainterPath top;
  top.addRect(QRectF(0, 0, box.width(), ProjectorCard::headerHeight * z));
  _header = _box.intersected(top);
  QPainterPath strip;
  strip.addRect(QRectF(0, 0, box.width(), stripHeight * z));
  _strip = _box.intersected(strip);
  _texts.clear();
  _symbols.clear();
}

const ProjectorCardStyle::Texts& ProjectorCardStyle::textsFor(const ProjectorNode& node, const ProjectorGroup* group) {
  Texts& t = _texts[node.id];
  const QString groupName = group ? group->name : QString();
  if (t.tenths == _tenths && t.name == node.name && t.ip == node.ipAddress && t.groupName == groupName) return t;
  const double z = zoomFactor(_tenths);
  const double inner = (ProjectorCard::width - 2 * padding) * z;
  t.name = node.name;
  t.ip = node.ipAddress;
  t.groupName = groupName;
  t.tenths = _tenths;
  t.shownName = QFontMetricsF(_nameFont).elidedText(oneLine(node.name), Qt::ElideRight, inner);
  t.shownIp = QFontMetricsF(_ipFont).elidedText(oneLine(node.ipAddress), Qt::ElideRight, inner);
  const QFontMetricsF gm(_groupFont);
  t.shownGroupName = gm.elidedText(oneLine(groupName), Qt::ElideRight, ProjectorCard::width * z);
  t.groupNameWidth = gm.horizontalAdvance(t.shownGroupName);
  return t;
}

const QPixmap& ProjectorCardStyle::symbol(const QString& name, const QColor& color, double logicalSize) {
  const int px = std::max(1, static_cast<int>(std::lround(logicalSize)));
  const QString key = name + QLatin1Char('/') + QString::number(color.rgba(), 16) + QLatin1Char('/') +
                      QString::number(px);
  auto it = _symbols.constFind(key);
  if (it != _symbols.cend()) return *it;
  return *_symbols.insert(key, tintedPixmap(name, color, px, _dpr));
}

void ProjectorCard::paint(QPainter& p, QPointF origin, ProjectorCardStyle& s) const {
  if (s._tenths != zoomTenths) s.setZoomTenths(zoomTenths);
  const double z = zoomFactor(s._tenths);
  // Whole pixels, so borders and symbols stay crisp.
  const QPointF o(std::round(origin.x()), std::round(origin.y()));
  p.translate(o);
  p.setRenderHint(QPainter::Antialiasing, true);

  // Shadow, box, header, group strip.
  p.setPen(Qt::NoPen);
  p.setBrush(s._shadow);
  p.drawPath(s._shadowPath);
  p.setBrush(s._surface);
  p.drawPath(s._box);
  p.setBrush(s._headerFill);
  p.drawPath(s._header);
  if (group) {
    p.setBrush(QColor::fromRgba(group->color));
    p.drawPath(s._strip);
  }
  const double borderWidth = (node.isSelected ? 2 : 1) * z;
  const double pen = std::max(1.0, borderWidth);
  p.setPen(QPen(node.isSelected ? s._selected : s._border, pen));
  p.setBrush(Qt::NoBrush);
  const double inset = pen / 2;
  const QRectF box(inset, inset, width * z - pen, height * z - pen);
  p.drawRoundedRect(box, radius * z - inset, radius * z - inset);

  // Header symbols: power, shutter, hardware warning on the left; lock and connection on the right.
  const double symbolPx = symbolSize * z;
  const double symbolTop = std::round((headerHeight - symbolSize) / 2 * z);
  double x = padding * z;
  auto drawSymbol = [&](const QString& name, const QColor& color, double size, double left, double top) {
    p.drawPixmap(QPointF(std::round(left), std::round(top)), s.symbol(name, color, size));
  };
  drawSymbol(QStringLiteral("power"), node.powerStatus == PowerStatus::on ? s._on : s._off, symbolPx, x, symbolTop);
  x += (symbolSize + 4) * z;
  drawSymbol(QStringLiteral("eye"), node.shutterStatus == ShutterStatus::open ? s._on : s._off, symbolPx, x, symbolTop);
  x += (symbolSize + 4) * z;
  if (showsWarning(node.errors)) drawSymbol(QStringLiteral("warning"), s._warning, symbolPx, x, symbolTop);

  const double dotLeft = (width - padding - statusDot) * z;
  const double dotTop = (headerHeight - statusDot) / 2 * z;
  const QColor dot = node.connectionStatus == ConnectionStatus::offline        ? s._off
                     : node.connectionStatus == ConnectionStatus::unauthorized ? s._amber
                                                                               : s._on;
  p.setPen(Qt::NoPen);
  p.setBrush(dot);
  p.drawEllipse(QRectF(dotLeft, dotTop, statusDot * z, statusDot * z));
  const double lockLeft = dotLeft - (lockSize + 4) * z;
  const double lockTop = (headerHeight - lockSize) / 2 * z;
  if (node.connectionStatus == ConnectionStatus::unauthorized)
    drawSymbol(QStringLiteral("lock"), s._amber, lockSize * z, lockLeft, lockTop);
  else if (node.connectionStatus == ConnectionStatus::unprotected)
    drawSymbol(QStringLiteral("lock_open"), s._blue, lockSize * z, lockLeft, lockTop);

  // Name, address, and the group's name under the box.
  const auto& t = s.textsFor(node, group);
  p.setPen(s._text);
  p.setFont(s._nameFont);
  p.drawText(QPointF(padding * z, s._nameBaseline), t.shownName);
  p.setPen(s._textDim);
  p.setFont(s._ipFont);
  p.drawText(QPointF(padding * z, s._ipBaseline), t.shownIp);
  if (group && !t.shownGroupName.isEmpty()) {
    p.setPen(QColor::fromRgba(group->color));
    p.setFont(s._groupFont);
    p.drawText(QPointF((width * z - t.groupNameWidth) / 2, s._groupBaseline), t.shownGroupName);
  }
  p.translate(-o);
}

}  // namespace halvex
