#include "features/workspace/presentation/widgets/dialogs/adjustment/slider_stepper_row.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

#include "features/workspace/presentation/widgets/dialogs/adjustment/adjustment_slider.h"
#include "features/workspace/presentation/widgets/dialogs/adjustment/adjustment_widgets.h"
#include "ui/controls/number_text.h"
#include "ui/controls/sleek_stepper_input.h"

namespace halvex {

SliderStepperRow::SliderStepperRow(const QString& caption, Caption placement, double min, double max, double step,
                                   int divisions, QWidget* parent)
    : QWidget(parent) {
  _slider = new AdjustmentSlider(min, max, divisions, this);
  _stepper = new SleekStepperInput(formatNumber(min), min, max, step, this);
  connect(_stepper, &SleekStepperInput::valueCommitted, this, [this](const QString& text) {
    const auto v = readNumber(text);
    if (!v) return;
    QPointer<SliderStepperRow> self(this);
    emit valueMoved(*v);
    if (self) emit valueCommitted(*v);
  });
  connect(_slider, &AdjustmentSlider::valueMoved, this, &SliderStepperRow::valueMoved);
  connect(_slider, &AdjustmentSlider::valueCommitted, this, &SliderStepperRow::valueCommitted);

  auto* line = new QHBoxLayout;
  line->setContentsMargins(0, 0, 0, 0);
  line->setSpacing(10);
  if (placement == Caption::left) {
    auto* label = captionLabel(caption, false, this);
    label->setFixedWidth(14);
    line->addWidget(label);
  }
  line->addWidget(_slider, 1);
  line->addWidget(_stepper);
  if (placement == Caption::above) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    column->addWidget(captionLabel(caption, false, this));
    column->addLayout(line);
  } else {
    setLayout(line);
  }
}

void SliderStepperRow::showValue(double value, const QString& fieldText) {
  _slider->showValue(value);
  _stepper->setValue(fieldText);
}

void SliderStepperRow::setTint(const QColor& color) { _slider->setTint(color); }

}  // namespace halvex
