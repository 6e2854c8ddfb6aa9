/*
 * Implements the control timer on a precise QTimer, passing its timeout on as the interface's own
 * signal. Each call of the factory makes a separate timer, which the caller owns.
 */
#include "ui/controls/control_timer.h"

#include <QTimer>

namespace halvex {

namespace {

class PreciseControlTimer : public ControlTimer {
 public:
  PreciseControlTimer() {
    _timer.setTimerType(Qt::PreciseTimer);
    connect(&_timer, &QTimer::timeout, this, &ControlTimer::timeout);
  }
  void start(int ms, bool repeating) override {
    // Set before each start, so one timer can serve first as a single delay and then as a repeat.
    _timer.setSingleShot(!repeating);
    _timer.start(ms);
  }
  void stop() override { _timer.stop(); }
  bool isActive() const override { return _timer.isActive(); }

 private:
  QTimer _timer;
};

}  // namespace

ControlTimerFactory preciseControlTimers() {
  return [] { return std::make_unique<PreciseControlTimer>(); };
}

}  // namespace halvex
