#pragma once

#include <QString>
#include <QWidget>

#include <functional>

namespace halvex {

// The compact numeric field with up and down buttons beside the sliders of the colour and
// geometry dialogs: keeps its value as text, snaps typed values to the step, keeps them in
// bounds and reports every accepted value through `onChanged`.
class SleekStepperInput : public QWidget {
  Q_OBJECT
 public:
  SleekStepperInput(QString value, double min, double max, double step, std::function<void(QString)> onChanged,
                    QWidget* parent = nullptr);

  // A new value from the owner (ignored while the field has focus).
  void setValue(const QString& value);
  QString text() const;

 private:
  QString _value;
  double _min, _max, _step;
  std::function<void(QString)> _onChanged;
};

}  // namespace halvex
