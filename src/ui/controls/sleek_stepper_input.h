#pragma once

#include <QString>
#include <QWidget>
#include <memory>

#include "ui/controls/control_timer.h"

class QLineEdit;

namespace halvex {

class StepperArrow;

// The compact numeric field with up and down buttons beside the sliders of the colour and
// geometry dialogs: keeps its value as text, snaps typed values to the step, keeps them in
// bounds and emits every accepted value as `valueCommitted`.
class SleekStepperInput : public QWidget {
  Q_OBJECT
 public:
  static constexpr int holdDelayMs = 400;
  static constexpr int holdRepeatMs = 80;

  SleekStepperInput(QString value, double min, double max, double step, QWidget* parent = nullptr);
  ~SleekStepperInput() override;

  // A new value from the owner (kept back while the operator's typing is not committed: the
  // next commit decides).
  void setValue(const QString& value);
  // The text the field shows now.
  QString text() const;
  // The owner's value.
  QString value() const { return _value; }
  bool isFocused() const { return _focused; }
  // Tests run the hold timings on their own clock.
  void setTimerFactory(ControlTimerFactory factory);

  QLineEdit* lineEdit() const { return _edit; }
  QWidget* upButton() const;
  QWidget* downButton() const;

 signals:
  // A value the operator typed (and committed) or stepped to, snapped and in bounds; the
  // owner's value when the typed text was no number.
  void valueCommitted(const QString& value);

 public:
  // Used by the arrow buttons.
  void _startStepping(int direction);
  void _stopStepping();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  void _commit();
  void _step(int direction);
  void _applyColors();
  std::unique_ptr<ControlTimer>& _timer(std::unique_ptr<ControlTimer>& slot);

  QString _value;
  double _min, _max, _stepSize;
  QLineEdit* _edit;
  StepperArrow* _up;
  StepperArrow* _down;
  bool _focused = false;
  ControlTimerFactory _timers;
  std::unique_ptr<ControlTimer> _delayTimer;
  std::unique_ptr<ControlTimer> _repeatTimer;
};

}  // namespace halvex
