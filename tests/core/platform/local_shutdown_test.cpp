/*
 * Feeds shutdownThisComputer a runner that answers with a prepared ProcessResult, then compares
 * the returned flag and the recorded call. Only a run that started, did not time out and exited
 * with 0 counts as success.
 */
#include "core/platform/local_shutdown.h"

#include "support/fake_process_runner.h"

#include <QCoro/QCoroTask>

#include <gtest/gtest.h>

namespace halvex {
namespace {

// The command only ever reaches the fake runner here.
TEST(LocalShutdownTest, ArgumentListAndResult) {
  struct Case {
    ProcessResult result;
    bool want;
  } cases[] = {
      {test::FakeProcessRunner::exited(0), true},
      {test::FakeProcessRunner::exited(1), false},
      {ProcessResult{}, false},  // could not be started
      {ProcessResult{true, true, -1, {}}, false},
  };
  for (const auto& c : cases) {
    test::FakeProcessRunner runner([&](const test::ProcessCall&) { return c.result; });
    EXPECT_EQ(QCoro::waitFor(shutdownThisComputer(runner, 1234)), c.want);
    // Stops the test here unless one call was recorded, because the lines below index calls()[0].
    ASSERT_EQ(runner.calls().size(), 1u);
    EXPECT_EQ(runner.calls()[0].program, QStringLiteral("systemctl"));
    EXPECT_EQ(runner.calls()[0].arguments, QStringList{QStringLiteral("poweroff")});
    EXPECT_EQ(runner.calls()[0].timeoutMs, 1234);
  }
}

}  // namespace
}  // namespace halvex
