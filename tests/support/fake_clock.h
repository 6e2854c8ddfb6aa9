#pragma once

#include "core/platform/clock.h"

namespace halvex::test {

// A clock that moves only when the test says so.
class FakeClock : public Clock {
 public:
  explicit FakeClock(QDateTime start = QDateTime(QDate(2026, 1, 5), QTime(9, 0)), qint64 monotonic = 1'000'000)
      : _now(std::move(start)), _mono(monotonic) {}
  QDateTime now() const override { return _now; }
  qint64 monotonicMs() const override { return _mono; }
  qint64 monotonicUs() const override { return _mono * 1000 + _monoUsExtra; }
  qint64 currentMicrosSinceEpoch() const override { return _now.toMSecsSinceEpoch() * 1000 + _microExtra; }

  void set(const QDateTime& t) { _now = t; }
  // Moves both clocks forward.
  void advanceMs(qint64 ms) {
    _now = _now.addMSecs(ms);
    _mono += ms;
  }
  void setMonotonic(qint64 ms) { _mono = ms; }
  // Moves the monotonic clock only, to the microsecond.
  void advanceMonotonicUs(qint64 us) {
    const qint64 total = _monoUsExtra + us;
    _mono += total / 1000;
    _monoUsExtra = total % 1000;
  }
  void setMicroExtra(qint64 us) { _microExtra = us; }

 private:
  QDateTime _now;
  qint64 _mono;
  qint64 _microExtra = 0;
  qint64 _monoUsExtra = 0;
};

}  // namespace halvex::test
