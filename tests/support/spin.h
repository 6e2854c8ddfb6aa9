#pragma once

#include <QElapsedTimer>
#include <QEventLoop>
#include <QObject>
#include <QTimer>
#include <functional>

namespace halvex::test {

// Runs the event loop until `done` holds, checking it every millisecond (QTest::qWaitFor
// sleeps 10 ms between turns, which makes a run of loopback exchanges crawl). With a `done`
// that never holds it simply runs the loop for `timeoutMs`.
inline bool spinUntil(const std::function<bool()>& done, int timeoutMs = 5000) {
  if (done()) return true;
  QEventLoop loop;
  QElapsedTimer elapsed;
  elapsed.start();
  QTimer tick;
  tick.setTimerType(Qt::PreciseTimer);
  QObject::connect(&tick, &QTimer::timeout, &loop, [&] {
    if (done() || elapsed.elapsed() > timeoutMs) loop.quit();
  });
  tick.start(1);
  loop.exec();
  return done();
}

inline void spinFor(int ms) {
  spinUntil([] { return false; }, ms);
}

}  // namespace halvex::test
