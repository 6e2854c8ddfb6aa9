/*
 * Implements Clock over the system's wall and steady clocks, with one instance shared by all
 * callers.
 */
#include "core/platform/clock.h"

#include <chrono>

namespace halvex {

namespace {
class SystemClock : public Clock {
 public:
  QDateTime now() const override { return QDateTime::currentDateTime(); }
  qint64 monotonicMs() const override {
    using namespace std::chrono;
    // The steady clock's starting point is arbitrary, so only differences between readings mean
    // anything.
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
  }
  qint64 monotonicUs() const override {
    using namespace std::chrono;
    return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
  }
  qint64 currentMicrosSinceEpoch() const override {
    using namespace std::chrono;
    // Read directly in microseconds; the base version would only give whole milliseconds times
    // 1000.
    return duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
  }
};
}  // namespace

std::shared_ptr<Clock> systemClock() {
  static auto clock = std::make_shared<SystemClock>();
  return clock;
}

}  // namespace halvex
