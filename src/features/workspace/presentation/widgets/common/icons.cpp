/*
 * Renders SVG resources into pixmaps and recolours them; tintedIcon gathers the results for normal
 * and disabled state at two pixel densities.
 */
#include "features/workspace/presentation/widgets/common/icons.h"

#include <QFile>
#include <QPainter>
#include <QSvgRenderer>

namespace halvex {

namespace {
QString pathOf(const QString& name) { return QStringLiteral(":/icons/%1.svg").arg(name); }
}  // namespace

bool hasIcon(const QString& name) { return QFile::exists(pathOf(name)); }

QPixmap svgPicture(const QString& resourcePath, QSize logicalSize, qreal dpr) {
  // The pixmap is sized in device pixels (18 logical at ratio 2 gives 36), while the ratio set
  // below lets the painter keep to logical coordinates.
  QPixmap pm(logicalSize * dpr);
  pm.setDevicePixelRatio(dpr);
  pm.fill(Qt::transparent);
  QSvgRenderer renderer(resourcePath);
  if (!renderer.isValid()) return pm;
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  renderer.render(&p, QRectF(QPointF(0, 0), QSizeF(logicalSize)));
  return pm;
}

QPixmap tintedPixmap(const QString& name, const QColor& color, int size, qreal dpr) {
  QPixmap pm = svgPicture(pathOf(name), QSize(size, size), dpr);
  QPainter p(&pm);
  // SourceIn keeps the alpha already drawn and replaces the colour, so transparent parts stay
  // transparent. An SVG that failed to load gives an empty picture.
  p.setCompositionMode(QPainter::CompositionMode_SourceIn);
  p.fillRect(QRectF(0, 0, size, size), color);
  return pm;
}

QIcon tintedIcon(const QString& name, const QColor& color, int size) {
  QIcon icon;
  for (qreal dpr : {1.0, 2.0}) icon.addPixmap(tintedPixmap(name, color, size, dpr));
  QColor dim = color;
  dim.setAlphaF(0.38f);
  for (qreal dpr : {1.0, 2.0}) icon.addPixmap(tintedPixmap(name, dim, size, dpr), QIcon::Disabled);
  return icon;
}

}  // namespace halvex
