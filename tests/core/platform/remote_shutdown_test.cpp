#include "core/platform/remote_shutdown.h"

#include <gtest/gtest.h>

#include "support/fake_process_runner.h"

namespace halvex {
namespace {

using test::FakeProcessRunner;

TEST(RemoteShutdown, RunsSambaForcedAndImmediateWithTheOperatorsTicket) {
  FakeProcessRunner runner([](const test::ProcessCall&) { return FakeProcessRunner::exited(0); });
  EXPECT_TRUE(QCoro::waitFor(shutdownRemoteComputer(runner, QStringLiteral("10.0.0.7"))));
  const auto calls = runner.calls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].program, "net");
  EXPECT_EQ(calls[0].arguments,
            (QStringList{"rpc", "shutdown", "-I", "10.0.0.7", "-f", "-t", "0", "--use-kerberos=required"}));
}

TEST(RemoteShutdown, OnlyExitCodeZeroIsSuccess) {
  ProcessResult timedOut = FakeProcessRunner::exited(0);
  timedOut.timedOut = true;
  const std::pair<const char*, ProcessResult> cases[] = {
      {"exit 1", FakeProcessRunner::exited(1)},
      {"exit 255", FakeProcessRunner::exited(255)},
      {"not started", ProcessResult{}},
      {"timed out", timedOut},
  };
  for (const auto& [name, result] : cases) {
    FakeProcessRunner runner([&](const test::ProcessCall&) { return result; });
    EXPECT_FALSE(QCoro::waitFor(shutdownRemoteComputer(runner, QStringLiteral("10.0.0.7")))) << name;
  }
}

TEST(RemoteShutdown, RefusesAddressesThatCouldBeOptionsOrOtherHosts) {
  FakeProcessRunner runner([](const test::ProcessCall&) { return FakeProcessRunner::exited(0); });
  for (const char* bad : {"-f", "--help", "10.0.0.07", "10.0.0.7 ", "host.example", ""})
    EXPECT_FALSE(QCoro::waitFor(shutdownRemoteComputer(runner, QString::fromUtf8(bad)))) << bad;
  EXPECT_TRUE(runner.calls().empty());
}

}  // namespace
}  // namespace halvex
