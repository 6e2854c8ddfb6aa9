#include "core/platform/process_runner.h"

#include <QProcess>
#include <QProcessEnvironment>

#include <QCoro/QCoroProcess>

namespace halvex {

namespace {
class QtProcessRunner : public ProcessRunner {
 public:
  QCoro::Task<ProcessResult> run(QString program, QStringList arguments, int timeoutMs,
                                 std::map<QString, QString> environment) override {
    ProcessResult result;
    QProcess process;
    if (!environment.empty()) {
      auto env = QProcessEnvironment::systemEnvironment();
      for (const auto& [k, v] : environment) env.insert(k, v);
      process.setProcessEnvironment(env);
    }
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.setStandardInputFile(QProcess::nullDevice());
    if (!co_await qCoro(process).start(program, arguments)) co_return result;
    result.started = true;
    const bool finished = co_await qCoro(process).waitForFinished(std::chrono::milliseconds(timeoutMs));
    if (!finished) {
      result.timedOut = true;
      process.kill();
      process.waitForFinished(1000);
      result.standardOutput = process.readAllStandardOutput();
      co_return result;
    }
    result.standardOutput = process.readAllStandardOutput();
    if (process.exitStatus() == QProcess::NormalExit) result.exitCode = process.exitCode();
    co_return result;
  }
};
}  // namespace

std::shared_ptr<ProcessRunner> systemProcessRunner() {
  static auto runner = std::make_shared<QtProcessRunner>();
  return runner;
}

}  // namespace halvex
