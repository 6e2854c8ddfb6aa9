#pragma once

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QString>
#include <QStringList>
#include <map>
#include <memory>
#include <stop_token>

namespace halvex {

struct ProcessResult {
  bool started = false;   // the program could be started at all
  bool timedOut = false;  // killed after the time-out
  int exitCode = -1;      // -1 unless it exited normally
  QByteArray standardOutput;
};

// Runs a program with an argument list, never through a shell. Works on whichever thread
// awaits it (the probe worker has its own event loop).
class ProcessRunner {
 public:
  virtual ~ProcessRunner() = default;
  // `environment` entries are added to (or replace) the inherited environment. A stop request
  // on `stop` kills the program (the run ends as not exited normally); one made before the
  // start runs nothing.
  virtual QCoro::Task<ProcessResult> run(QString program, QStringList arguments, int timeoutMs,
                                         std::map<QString, QString> environment = {}, std::stop_token stop = {}) = 0;
  // Kills the programs this runner started from the calling thread that are still running;
  // their runs end as not exited normally. A worker calls it before its event loop stops.
  virtual void killRunningOnThisThread() {}
};

std::shared_ptr<ProcessRunner> systemProcessRunner();

}  // namespace halvex
