/*
 * Holds the text, bounds, step and callback given at construction; setValue replaces the text as
 * it comes, without parsing it, and text() returns it.
 */
#include "features/workspace/presentation/widgets/common/sleek_stepper_input.h"

namespace halvex {

SleekStepperInput::SleekStepperInput(QString value, double min, double max, double step,
                                     std::function<void(QString)> onChanged, QWidget* parent)
    : QWidget(parent), _value(std::move(value)), _min(min), _max(max), _step(step), _onChanged(std::move(onChanged)) {}

void SleekStepperInput::setValue(const QString& value) { _value = value; }
QString SleekStepperInput::text() const { return _value; }

}  // namespace halvex
