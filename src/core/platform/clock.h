#pragma once

#include <QDateTime>

#include <memory>

namespace halvex {

// Wall-clock and monotonic time, injectable so that tests control both.
class Clock {
 public:
  virtual ~Clock() = default;
  virtual QDateTime now() const = 0;           // local wall-clock time
  virtual qint64 monotonicMs() const = 0;      // elapsed time only; never steps back
  virtual qint64 currentMicrosSinceEpoch() const { return now().toMSecsSinceEpoch() * 1000; }
  // Monotonic like monotonicMs, in microseconds, for intervals that are specified to the µs.
  virtual qint64 monotonicUs() const { return monotonicMs() * 1000; }
};

// The real clocks.
std::shared_ptr<Clock> systemClock();

}  // namespace halvex
