#pragma once

#include <QWidget>

class QLabel;
class QToolButton;

namespace halvex {

// The small zoom box over the canvas: zoom out, the zoom in percent, zoom in. It takes every
// pointer and wheel event over it, so canvas gestures do not act there.
class ZoomControl : public QWidget {
  Q_OBJECT
 public:
  static constexpr int boxHeight = 40;

  explicit ZoomControl(QWidget* parent = nullptr);
  void setZoomTenths(int tenths);
  int zoomTenths() const { return _tenths; }
  QToolButton* zoomOutButton() const { return _out; }
  QToolButton* zoomInButton() const { return _in; }
  QString labelText() const;

 Q_SIGNALS:
  // A button was pressed: the zoom it asks for, within the limits (at a limit, the one shown).
  void zoomRequested(int tenths);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void changeEvent(QEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;

 private:
  void applyColors();

  int _tenths = 10;
  QToolButton* _out;
  QToolButton* _in;
  QLabel* _label;
};

}  // namespace halvex
