#pragma once

#include <QString>
#include <QWidget>

namespace halvex {

class AdjustmentSlider;
class SleekStepperInput;

// A value row: a slider and a stepper field with the same range and step, and an optional
// caption to the left ("R") or above. A value the field reports is applied as a drag to it
// followed by a release.
class SliderStepperRow : public QWidget {
  Q_OBJECT
 public:
  enum class Caption { none, left, above };

  SliderStepperRow(const QString& caption, Caption placement, double min, double max, double step, int divisions,
                   QWidget* parent = nullptr);

  // The slider shows `value` clamped, the field `fieldText`.
  void showValue(double value, const QString& fieldText);
  void setTint(const QColor& color);

  AdjustmentSlider* slider() const { return _slider; }
  SleekStepperInput* stepper() const { return _stepper; }

 signals:
  void valueMoved(double value);
  void valueCommitted(double value);

 private:
  AdjustmentSlider* _slider;
  SleekStepperInput* _stepper;
};

}  // namespace halvex
