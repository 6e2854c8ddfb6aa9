/*
 * Covers the reading of ping output and the call that produces it. parsePingLatency finds a reply
 * time in Linux or Windows text, in more than one language, and gives whole milliseconds or
 * nothing. pingHost validates the address, runs ping once through the given runner and uses the
 * parser on the output only if the run succeeded. Most tests use a fake runner; the last one needs
 * a real ping program.
 */
#include "core/platform/ping.h"

#include <gtest/gtest.h>

#include <QCoro/QCoroTask>

#include "support/fake_process_runner.h"

namespace halvex {
namespace {

using test::FakeProcessRunner;

TEST(PingOutput, ReadsReplyTimesAndRefusesRepliesWithoutOne) {
  struct Case {
    const char* output;
    std::optional<qint64> latency;
  };
  // Fractions are cut off, so 3.71 gives 3, but a reply never gives less than 1: 0.037 and "<1ms"
  // both become 1. The summary's "time 0ms" has neither "=" nor "<" before the number and must not
  // be taken for a reply.
  const Case cases[] = {
      {"PING 10.0.0.2 (10.0.0.2) 56(84) bytes of data.\n"
       "64 bytes from 10.0.0.2: icmp_seq=1 ttl=64 time=3.71 ms\n\n"
       "--- 10.0.0.2 ping statistics ---\n"
       "1 packets transmitted, 1 received, 0% packet loss, time 0ms\n"
       "rtt min/avg/max/mdev = 3.710/3.710/3.710/0.000 ms\n",
       3},
      {"64 bytes from 127.0.0.1: icmp_seq=1 ttl=64 time=0.037 ms\n", 1},
      {"64 bytes from 10.0.0.2: icmp_seq=1 ttl=64 time=1024 ms\n", 1024},
      // A router's answer for a host it cannot reach is not an echo reply.
      {"PING 10.0.0.9 (10.0.0.9) 56(84) bytes of data.\n"
       "From 10.0.0.1 icmp_seq=1 Destination Host Unreachable\n\n"
       "1 packets transmitted, 0 received, +1 errors, 100% packet loss, time 0ms\n",
       std::nullopt},
      {"1 packets transmitted, 0 received, 100% packet loss, time 0ms\n", std::nullopt},
      {"Reply from 192.168.1.10: bytes=32 time=3ms TTL=128\r\n", 3},
      {"来自 192.168.1.10 的回复: 字节=32 时间<1ms TTL=128\r\n", 1},
      {"来自 192.168.1.10 的回复: 字节=32 时间=12ms TTL=128\r\n", 12},
      {"Reply from 192.168.1.1: Destination host unreachable.\r\n", std::nullopt},
      {"", std::nullopt},
      // Found by fuzzing: a time beyond any whole number of milliseconds.
      {"time=99999999999999999999 ms", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(parsePingLatency(QByteArray(c.output)), c.latency) << c.output;
}

TEST(PingHost, RunsOneEchoRequestWithoutShellInTheCLocale) {
  FakeProcessRunner runner([](const test::ProcessCall&) {
    return FakeProcessRunner::exited(0, "64 bytes from 10.0.0.2: icmp_seq=1 ttl=64 time=7.2 ms\n");
  });
  EXPECT_EQ(QCoro::waitFor(pingHost(runner, QStringLiteral("10.0.0.2"), 800)), 7);
  const auto calls = runner.calls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].program, "ping");
  // The 800 ms are passed to ping as 0.800 seconds. The "--" ends the options, so the address
  // after it cannot be read as one.
  EXPECT_EQ(calls[0].arguments, (QStringList{"-c", "1", "-W", "0.800", "-n", "--", "10.0.0.2"}));
  EXPECT_EQ(calls[0].environment.at("LC_ALL"), "C");
  // The runner has to wait longer than ping itself does, so that ping can reach its own limit and
  // exit before it is stopped.
  EXPECT_GT(calls[0].timeoutMs, 800);
}

TEST(PingHost, NoAnswerForFailuresAndNoRunForBadAddresses) {
  struct Case {
    const char* name;
    ProcessResult result;
  };
  // Exit code 0 and a readable time: the timedOut flag alone has to turn this into no answer.
  ProcessResult timedOut = FakeProcessRunner::exited(0, "time=1 ms");
  timedOut.timedOut = true;
  const Case cases[] = {
      {"exit code 1", FakeProcessRunner::exited(1, "64 bytes from x: time=1 ms")},
      {"exit 0 without a time", FakeProcessRunner::exited(0, "From 10.0.0.1 Destination Host Unreachable")},
      {"not started", ProcessResult{}},
      {"timed out", timedOut},
  };
  for (const auto& c : cases) {
    FakeProcessRunner runner([&](const test::ProcessCall&) { return c.result; });
    EXPECT_EQ(QCoro::waitFor(pingHost(runner, QStringLiteral("10.0.0.2"), 800)), std::nullopt) << c.name;
  }
  // This runner would report a good reply for anything, so a missing latency below can come only
  // from the address check. The empty call list confirms that nothing was run.
  FakeProcessRunner runner([](const test::ProcessCall&) { return FakeProcessRunner::exited(0, "time=1 ms"); });
  for (const char* bad : {"-f", "127.0.0.010", "10.0.0.2; reboot", ""})
    EXPECT_EQ(QCoro::waitFor(pingHost(runner, QString::fromUtf8(bad), 800)), std::nullopt) << bad;
  EXPECT_TRUE(runner.calls().empty());
}

TEST(PingHost, AnswersForTheLoopbackHost) {
  const auto latency = QCoro::waitFor(pingHost(*systemProcessRunner(), QStringLiteral("127.0.0.1"), 1000));
  ASSERT_TRUE(latency.has_value()) << "needs the ping program (iputils-ping)";
  // A loopback reply usually takes well under a millisecond, which is reported as 1.
  EXPECT_GE(*latency, 1);
}

}  // namespace
}  // namespace halvex
