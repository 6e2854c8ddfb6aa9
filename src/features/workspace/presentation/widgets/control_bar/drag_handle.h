#pragma once

#include <QPoint>
#include <QWidget>

namespace halvex {

// The handle by which a row of the custom tab is dragged; only it starts a drag.
class DragHandle : public QWidget {
  Q_OBJECT
 public:
  explicit DragHandle(QWidget* parent = nullptr);
  bool isDragging() const { return _dragging; }

 Q_SIGNALS:
  void dragStarted(QPoint globalPos);
  void dragMoved(QPoint globalPos);
  void dragFinished(QPoint globalPos);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  QPoint _pressAt;
  bool _pressed = false;
  bool _dragging = false;
};

}  // namespace halvex
