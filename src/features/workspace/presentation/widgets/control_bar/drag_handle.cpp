/*
 * Turns a left press on a small grip into a drag reported by signals. The press only records where
 * it happened; moves are then measured against that point until the drag begins, and the release
 * ends it. Positions are global, so they do not depend on where the handle itself is.
 */
#include "features/workspace/presentation/widgets/control_bar/drag_handle.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>

#include "ui/icons.h"
#include "ui/theme/app_theme.h"

namespace halvex {

DragHandle::DragHandle(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("dragHandle"));
  setFixedSize(22, 40);
  setCursor(Qt::OpenHandCursor);
  setFocusPolicy(Qt::NoFocus);
}

void DragHandle::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const QColor color = AppTheme::current().onSurfaceVariant;
  p.drawPixmap(QPoint((width() - 20) / 2, (height() - 20) / 2),
               tintedPixmap(QStringLiteral("drag_handle"), color, 20, devicePixelRatioF()));
}

void DragHandle::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
  _pressed = true;
  _dragging = false;
  _pressAt = event->globalPosition().toPoint();
  event->accept();
}

void DragHandle::mouseMoveEvent(QMouseEvent* event) {
  if (!_pressed) return QWidget::mouseMoveEvent(event);
  const QPoint at = event->globalPosition().toPoint();
  // With a start distance of 10, a move by (6, 4) adds up to 10 and starts the drag; the same move
  // is then also reported by dragMoved.
  if (!_dragging && (at - _pressAt).manhattanLength() >= QApplication::startDragDistance()) {
    _dragging = true;
    setCursor(Qt::ClosedHandCursor);
    Q_EMIT dragStarted(_pressAt);
  }
  if (_dragging) Q_EMIT dragMoved(at);
  event->accept();
}

void DragHandle::mouseReleaseEvent(QMouseEvent* event) {
  if (!_pressed || event->button() != Qt::LeftButton) return QWidget::mouseReleaseEvent(event);
  _pressed = false;
  event->accept();
  // A press that stayed under the start distance ends silently, so dragFinished only follows a
  // dragStarted.
  if (!_dragging) return;
  _dragging = false;
  setCursor(Qt::OpenHandCursor);
  Q_EMIT dragFinished(event->globalPosition().toPoint());
}

}  // namespace halvex
