#pragma once

#include <QPixmap>
#include <QWidget>

class QTimer;

namespace halvex {

// The indeterminate progress circle: an arc of the primary colour turning while shown.
class BusySpinner : public QWidget {
  Q_OBJECT
 public:
  explicit BusySpinner(int diameter, QWidget* parent = nullptr);
  QSize sizeHint() const override { return {_diameter, _diameter}; }

  // One picture of the arc at `angle` degrees (for a button's icon).
  static QPixmap frame(int diameter, int angle, const QColor& color, qreal devicePixelRatio);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  int _diameter;
  int _angle = 0;
  QTimer* _timer;
};

}  // namespace halvex
