#pragma once

#include <QColor>
#include <QSlider>

namespace halvex {

// A horizontal slider over [min, max] in `divisions` equal steps that tells a change in
// progress from a finished one. Dragging emits `valueMoved` only; the release commits the
// change. A keyboard, wheel or groove change ends at once (QSlider emits no release for
// those), so each emits `valueMoved` and then `valueCommitted`.
class AdjustmentSlider : public QSlider {
  Q_OBJECT
 public:
  AdjustmentSlider(double min, double max, int divisions, QWidget* parent = nullptr);

  // Shows `value` clamped into the range, reporting nothing.
  void showValue(double value);
  double currentValue() const;
  double valueAt(int position) const;
  // The handle position that shows `value` (clamped into the range).
  int positionFor(double value) const;
  void setTint(const QColor& color);

 signals:
  // The value shown now, while the change may go on.
  void valueMoved(double value);
  // A finished change.
  void valueCommitted(double value);

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void moved(int position);

  double _min, _max;
  int _divisions;
  QColor _tint;
  bool _syncing = false;
  bool _inPress = false;
  bool _changedInPress = false;
};

}  // namespace halvex
