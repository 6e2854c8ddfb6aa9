#pragma once

#include <QObject>
#include <functional>
#include <memory>

namespace halvex {

// A timer of a control that repeats while a button or key is held. Injectable, so tests can
// run the hold timings on a virtual clock instead of waiting for them.
class ControlTimer : public QObject {
  Q_OBJECT
 public:
  ~ControlTimer() override = default;
  // (Re)starts: `timeout` comes once after `ms`, or every `ms` when repeating.
  virtual void start(int ms, bool repeating) = 0;
  virtual void stop() = 0;
  virtual bool isActive() const = 0;

 Q_SIGNALS:
  // A slot may destroy the timer.
  void timeout();
};

using ControlTimerFactory = std::function<std::unique_ptr<ControlTimer>()>;

// Qt timers of the precise kind (the coarse ones may fire up to 5 % early).
ControlTimerFactory preciseControlTimers();

}  // namespace halvex
