/*
 * Reads the screens and the cursor position from Qt and answers at once, without suspending.
 */
#include "ui/platform/qt_screen_information_service.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>

namespace halvex {

Display QtScreenInformationService::displayOf(const QScreen& screen) {
  Display d;
  d.id = screen.name();
  d.name = screen.model().isEmpty() ? screen.name() : screen.model();
  d.size = QSizeF(screen.geometry().size());
  // On a 1920 by 1080 screen at the origin with a 40-high bar on top, the visible area starts at
  // (0, 40) and is 1920 by 1040, while the size stays 1920 by 1080.
  const QRect visible = screen.availableGeometry();
  d.visiblePosition = QPointF(visible.topLeft());
  d.visibleSize = QSizeF(visible.size());
  d.scaleFactor = screen.devicePixelRatio();
  return d;
}

QCoro::Task<std::optional<Display>> QtScreenInformationService::primaryDisplay() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen) co_return std::nullopt;
  co_return displayOf(*screen);
}

QCoro::Task<std::optional<QList<Display>>> QtScreenInformationService::allDisplays() {
  // Without screens this returns an empty list, not the nullopt that primaryDisplay() gives.
  QList<Display> result;
  for (const QScreen* s : QGuiApplication::screens()) result << displayOf(*s);
  co_return result;
}

QCoro::Task<std::optional<QPointF>> QtScreenInformationService::cursorScreenPoint() {
  if (!QGuiApplication::primaryScreen()) co_return std::nullopt;
  co_return QPointF(QCursor::pos());
}

}  // namespace halvex
