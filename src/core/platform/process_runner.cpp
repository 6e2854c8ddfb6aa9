/*
 * Runs a program as a QProcess inside a coroutine and turns its end into a ProcessResult. The
 * process lives in the coroutine's frame and is listed in _running for as long, so
 * killRunningOnThisThread can reach it. A time-out, a stop request or that call kills it, and the
 * suspended run then finishes with exitCode still -1. Runs on several threads share the list, so
 * _mutex guards it.
 */
#include "core/platform/process_runner.h"

#include <QCoro/QCoroProcess>
#include <QMutex>
#include <QProcess>
#include <QProcessEnvironment>
#include <QThread>
#include <vector>

namespace halvex {

namespace {
class QtProcessRunner : public ProcessRunner {
 public:
  QCoro::Task<ProcessResult> run(QString program, QStringList arguments, int timeoutMs,
                                 std::map<QString, QString> environment, std::stop_token stop) override {
    ProcessResult result;
    if (stop.stop_requested()) co_return result;
    QProcess process;
    // Setting an environment replaces the inherited one entirely, so the additions go into a copy
    // of the system's.
    if (!environment.empty()) {
      auto env = QProcessEnvironment::systemEnvironment();
      for (const auto& [k, v] : environment) env.insert(k, v);
      process.setProcessEnvironment(env);
    }
    process.setProcessChannelMode(QProcess::SeparateChannels);
    // A program that reads its input meets end of file at once instead of waiting until the
    // time-out.
    process.setStandardInputFile(QProcess::nullDevice());
    // Declared after the process so that it is destroyed first: the pointer leaves the list while
    // it is still valid.
    const Registration registration(this, &process);
    // Only signals the process; the awaits below see it end through the event loop.
    const std::stop_callback onStop(stop, [&process] { process.kill(); });
    if (!co_await qCoro(process).start(program, arguments)) co_return result;
    result.started = true;
    const bool finished = co_await qCoro(process).waitForFinished(std::chrono::milliseconds(timeoutMs));
    if (!finished) {
      result.timedOut = true;
      process.kill();
      // Blocks this thread for up to a second so the killed program can end before its partial
      // output is read.
      process.waitForFinished(1000);
      result.standardOutput = process.readAllStandardOutput();
      co_return result;
    }
    result.standardOutput = process.readAllStandardOutput();
    if (process.exitStatus() == QProcess::NormalExit) result.exitCode = process.exitCode();
    co_return result;
  }

  void killRunningOnThisThread() override {
    QMutexLocker lock(&_mutex);
    // Holding the lock keeps listed processes from being destroyed during the loop, since their
    // Registration must take it first.
    for (QProcess* p : _running)
      if (p->thread() == QThread::currentThread()) p->kill();
  }

 private:
  // Keeps the set of running processes for killRunningOnThisThread.
  struct Registration {
    Registration(QtProcessRunner* r, QProcess* p) : runner(r), process(p) {
      QMutexLocker lock(&runner->_mutex);
      runner->_running.push_back(process);
    }
    ~Registration() {
      QMutexLocker lock(&runner->_mutex);
      std::erase(runner->_running, process);
    }
    QtProcessRunner* runner;
    QProcess* process;
  };

  QMutex _mutex;
  std::vector<QProcess*> _running;
};
}  // namespace

std::shared_ptr<ProcessRunner> systemProcessRunner() {
  static auto runner = std::make_shared<QtProcessRunner>();
  return runner;
}

}  // namespace halvex
