#pragma once

#include <QPixmap>
#include <QWidget>

class QTimer;

namespace halvex {

// The indeterminate progress circle: an arc of the primary colour turning while shown.
class BusySpinner : public QWidget {
  Q_OBJECT
 public:
  enum class Variant {
    // A thin arc (a tenth of the diameter) turning in 40 ms steps: beside a line of text.
    line,
    // A heavy arc (a ninth of the diameter, set in as far) turning smoothly: a page that loads.
    page,
  };

  explicit BusySpinner(int diameter, QWidget* parent = nullptr) : BusySpinner(Variant::line, diameter, parent) {}
  BusySpinner(Variant variant, int diameter, QWidget* parent = nullptr);
  QSize sizeHint() const override { return {_diameter, _diameter}; }

  // One picture of the arc at `angle` degrees (for a button's icon).
  static QPixmap frame(int diameter, int angle, const QColor& color, qreal devicePixelRatio);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  Variant _variant;
  int _diameter;
  int _angle = 0;
  QTimer* _timer;
};

}  // namespace halvex
