/*
 * Stands in for a process launcher: it stores what a caller asked to run and answers with whatever
 * a replaceable function returns, without starting a process. One mutex covers both the call log
 * and the handler, so a test can swap the handler or read the log while another thread is inside
 * run().
 */
#pragma once

#include "core/platform/process_runner.h"

#include <QMutex>

#include <functional>
#include <vector>

namespace halvex::test {

struct ProcessCall {
  QString program;
  QStringList arguments;
  int timeoutMs;
  std::map<QString, QString> environment;
};

// Records every call and answers from a handler (default: not started). Thread-safe, since
// the probe worker calls it from its own thread.
class FakeProcessRunner : public ProcessRunner {
 public:
  using Handler = std::function<ProcessResult(const ProcessCall&)>;

  explicit FakeProcessRunner(Handler handler = {}) : _handler(std::move(handler)) {}

  void setHandler(Handler h) {
    QMutexLocker l(&_mutex);
    _handler = std::move(h);
  }

  QCoro::Task<ProcessResult> run(QString program, QStringList arguments, int timeoutMs,
                                 std::map<QString, QString> environment, std::stop_token) override {
    ProcessCall call{program, arguments, timeoutMs, environment};
    Handler h;
    {
      // The lock ends before the handler runs. QMutex is not recursive, so a handler that calls
      // setHandler() or calls() would deadlock if it were still held.
      QMutexLocker l(&_mutex);
      _calls.push_back(call);
      h = _handler;
    }
    co_return h ? h(call) : ProcessResult{};
  }

  std::vector<ProcessCall> calls() const {
    QMutexLocker l(&_mutex);
    return _calls;
  }

  static ProcessResult exited(int code, QByteArray out = {}) {
    ProcessResult r;
    r.started = true;
    r.exitCode = code;
    r.standardOutput = std::move(out);
    return r;
  }

 private:
  mutable QMutex _mutex;
  Handler _handler;
  std::vector<ProcessCall> _calls;
};

}  // namespace halvex::test
