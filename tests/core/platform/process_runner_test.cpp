#include "core/platform/process_runner.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QCoro/QCoroTask>
#include <QElapsedTimer>
#include <QTimer>

namespace halvex {
namespace {

const QString kSh = QStringLiteral("/bin/sh");

TEST(ProcessRunner, ExitCodeOutputAndEnvironment) {
  const struct {
    const char* name;
    QString program;
    QStringList arguments;
    std::map<QString, QString> environment;
    bool started;
    int exitCode;
    QByteArray output;
  } cases[] = {
      {"exit code and output", kSh, {"-c", "printf out; printf err >&2; exit 3"}, {}, true, 3, "out"},
      {"an added variable",
       kSh,
       {"-c", "printf %s \"$HALVEX_TEST_VALUE\""},
       {{"HALVEX_TEST_VALUE", "v 1"}},
       true,
       0,
       "v 1"},
      {"arguments are not split or expanded",
       QStringLiteral("printf"),
       {"%s|", "a b", "$HOME"},
       {},
       true,
       0,
       "a b|$HOME|"},
      {"a program that does not exist", QStringLiteral("/nonexistent/halvex-no-such-program"), {}, {}, false, -1, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    QElapsedTimer elapsed;
    elapsed.start();
    const ProcessResult r = QCoro::waitFor(systemProcessRunner()->run(c.program, c.arguments, 5000, c.environment));
    EXPECT_EQ(r.started, c.started);
    EXPECT_FALSE(r.timedOut);
    EXPECT_EQ(r.exitCode, c.exitCode);
    EXPECT_EQ(r.standardOutput, c.output);
    EXPECT_LT(elapsed.elapsed(), 5000) << "a program that cannot start is not waited for";
  }
}

// A child that outlives its time-out is killed and its end awaited: the thread's event loop
// keeps running through the kill, and what it wrote before is kept.
TEST(ProcessRunner, AChildPastItsTimeOutIsKilledWhileTheLoopRuns) {
  int ticks = 0;
  QTimer ticker;
  ticker.setInterval(5);
  QObject::connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
  ticker.start();
  QElapsedTimer elapsed;
  elapsed.start();
  const ProcessResult r = QCoro::waitFor(systemProcessRunner()->run(kSh, {"-c", "printf early; exec sleep 30"}, 150));
  EXPECT_LT(elapsed.elapsed(), 10'000) << "killed, not waited for";
  EXPECT_TRUE(r.started);
  EXPECT_TRUE(r.timedOut);
  EXPECT_EQ(r.exitCode, -1);
  EXPECT_EQ(r.standardOutput, "early");
  EXPECT_GT(ticks, 0);
}

TEST(ProcessRunner, AStopRequestKillsTheChildAndOneBeforeTheStartRunsNothing) {
  std::stop_source before;
  before.request_stop();
  const ProcessResult none =
      QCoro::waitFor(systemProcessRunner()->run(kSh, {"-c", "exit 0"}, 5000, {}, before.get_token()));
  EXPECT_FALSE(none.started);

  std::stop_source during;
  QTimer::singleShot(100, [&] { during.request_stop(); });
  const ProcessResult killed =
      QCoro::waitFor(systemProcessRunner()->run(kSh, {"-c", "exec sleep 30"}, 20'000, {}, during.get_token()));
  EXPECT_TRUE(killed.started);
  EXPECT_FALSE(killed.timedOut);
  EXPECT_EQ(killed.exitCode, -1) << "not a normal exit";
}

}  // namespace
}  // namespace halvex
