#include "core/platform/process_runner.h"

#include <QCoro/QCoroProcess>
#include <QMutex>
#include <QProcess>
#include <QProcessEnvironment>
#include <QThread>
#include <chrono>
#include <coroutine>
#include <memory>
#include <vector>

namespace halvex {

namespace {

constexpr std::chrono::milliseconds kKillWait{1000};

void releaseWhenFinished(std::unique_ptr<QProcess> process) {
  QProcess* raw = process.release();
  QObject::connect(raw, &QProcess::finished, raw, &QObject::deleteLater);
  if (raw->state() == QProcess::NotRunning) raw->deleteLater();
}

// Suspends until the process is running or has failed to start. Resumed through the event
// loop, never inside the process's own signal: the frame may end and delete it at once.
struct LeftStarting {
  QProcess& process;
  QMetaObject::Connection connection;

  bool await_ready() const noexcept { return process.state() != QProcess::Starting; }
  void await_suspend(std::coroutine_handle<> handle) {
    connection =
        QObject::connect(&process, &QProcess::stateChanged, &process, [this, handle](QProcess::ProcessState state) {
          if (state == QProcess::Starting) return;
          QObject::disconnect(connection);
          QMetaObject::invokeMethod(
              &process, [handle] { handle.resume(); }, Qt::QueuedConnection);
        });
  }
  void await_resume() const noexcept {}
};

class QtProcessRunner : public ProcessRunner {
 public:
  QCoro::Task<ProcessResult> run(QString program, QStringList arguments, int timeoutMs,
                                 std::map<QString, QString> environment, std::stop_token stop) override {
    ProcessResult result;
    if (stop.stop_requested()) co_return result;
    // On the heap: a child that outlives its kill must not be waited for by the destructor.
    auto owned = std::make_unique<QProcess>();
    QProcess& process = *owned;
    if (!environment.empty()) {
      auto env = QProcessEnvironment::systemEnvironment();
      for (const auto& [k, v] : environment) env.insert(k, v);
      process.setProcessEnvironment(env);
    }
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.setStandardInputFile(QProcess::nullDevice());
    const Registration registration(this, &process);
    // Only signals the process; the awaits below see it end through the event loop.
    const std::stop_callback onStop(stop, [&process] { process.kill(); });
    // Not QCoro's start: it waits its whole time-out (30 s) for a program that cannot start.
    process.start(program, arguments);
    co_await LeftStarting{process};
    if (process.state() != QProcess::Running) co_return result;
    result.started = true;
    const bool finished = co_await qCoro(process).waitForFinished(std::chrono::milliseconds(timeoutMs));
    if (!finished) {
      result.timedOut = true;
      process.kill();
      // Awaited, so the thread's event loop keeps running while the child goes.
      const bool gone = co_await qCoro(process).waitForFinished(kKillWait);
      result.standardOutput = process.readAllStandardOutput();
      // ~QProcess would block until it ends; let it delete itself once it does.
      if (!gone) releaseWhenFinished(std::move(owned));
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
