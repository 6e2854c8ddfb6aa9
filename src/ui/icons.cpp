/*
 * Draws SVG resources into pixmaps and icons, with two layers of entries in QPixmapCache. A tinted
 * request that misses its own entry takes the untinted picture, itself cached, and recolours a
 * copy; a picture that misses goes to the parsed renderer of its file. Size and pixel ratio are
 * part of both keys, so the same icon on another screen scale gets its own entry.
 */
#include "ui/icons.h"

#include <QFile>
#include <QGuiApplication>
#include <QHash>
#include <QPainter>
#include <QPixmapCache>
#include <QSvgRenderer>

#include <memory>

#include "ui/theme/colors.h"

namespace halvex {

namespace {

QString pathOf(const QString& name) { return QStringLiteral(":/icons/%1.svg").arg(name); }

int renders = 0;

// Each file is read and parsed once, whatever sizes and tints are drawn from it. The files
// are our own few assets, so the renderers stay for the life of the process.
QSvgRenderer& rendererFor(const QString& resourcePath) {
  // Shared pointers keep each renderer at a fixed address, so a returned reference stays good when
  // the hash grows and moves its entries.
  static QHash<QString, std::shared_ptr<QSvgRenderer>> renderers;
  auto it = renderers.constFind(resourcePath);
  if (it == renderers.constEnd()) it = renderers.insert(resourcePath, std::make_shared<QSvgRenderer>(resourcePath));
  return **it;
}

QString sizeKey(QSize logicalSize, qreal dpr) {
  return QStringLiteral("%1x%2@%3").arg(logicalSize.width()).arg(logicalSize.height()).arg(dpr);
}

}  // namespace

bool hasIcon(const QString& name) { return QFile::exists(pathOf(name)); }

qreal iconDevicePixelRatio() {
  return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ? qApp->devicePixelRatio() : 1.0;
}

int svgRenderCount() { return renders; }

QPixmap svgPicture(const QString& resourcePath, QSize logicalSize, qreal dpr) {
  // Pixmaps are shared copies: a caller that paints on one gets its own (QPainter detaches).
  const QString key = QStringLiteral("halvex-svg|") + resourcePath + QLatin1Char('|') + sizeKey(logicalSize, dpr);
  QPixmap pm;
  if (QPixmapCache::find(key, &pm)) return pm;
  // The pixmap is sized in device pixels, 18 at ratio 1.5 giving 27; once the ratio is set,
  // painting uses logical units, so the drawing below fills 18 by 18. A new pixmap's content is
  // undefined until filled.
  pm = QPixmap(logicalSize * dpr);
  pm.setDevicePixelRatio(dpr);
  pm.fill(Qt::transparent);
  QSvgRenderer& renderer = rendererFor(resourcePath);
  // A missing or unreadable file leaves the pixmap transparent; it is cached all the same and not
  // counted as a render.
  if (renderer.isValid()) {
    ++renders;
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    renderer.render(&p, QRectF(QPointF(0, 0), QSizeF(logicalSize)));
  }
  QPixmapCache::insert(key, pm);
  return pm;
}

QPixmap tintedPixmap(const QString& name, const QColor& color, int size, qreal dpr) {
  const QString key = QStringLiteral("halvex-tint|") + name + QLatin1Char('|') + color.name(QColor::HexArgb) +
                      QLatin1Char('|') + sizeKey(QSize(size, size), dpr);
  QPixmap pm;
  if (QPixmapCache::find(key, &pm)) return pm;
  pm = svgPicture(pathOf(name), QSize(size, size), dpr);
  {
    QPainter p(&pm);
    // SourceIn keeps the drawing's coverage and replaces its colour, the tint's own alpha scaling
    // the result. The block ends the painter before the pixmap is shared with the cache.
    p.setCompositionMode(QPainter::CompositionMode_SourceIn);
    p.fillRect(QRectF(0, 0, size, size), color);
  }
  QPixmapCache::insert(key, pm);
  return pm;
}

QIcon tintedIcon(const QString& name, const QColor& color, int size) {
  const qreal dpr = iconDevicePixelRatio();
  QIcon icon;
  icon.addPixmap(tintedPixmap(name, color, size, dpr));
  QColor dim = color;
  dim = withAlpha(dim, disabledAlpha);
  // Without a pixmap of its own for the disabled state, Qt's style would derive one from the
  // normal pixmap.
  icon.addPixmap(tintedPixmap(name, dim, size, dpr), QIcon::Disabled);
  return icon;
}

QIcon pictureIcon(const QString& resourcePath, int logicalSize) {
  QIcon icon;
  icon.addPixmap(svgPicture(resourcePath, QSize(logicalSize, logicalSize), iconDevicePixelRatio()));
  return icon;
}

}  // namespace halvex
