#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QTest>

#include "features/workspace/presentation/providers/workspace_harness.h"

using namespace std::chrono_literals;

namespace halvex {
namespace {

using test::WorkspaceHarness;

// With no projectors a timer pass does nothing but run the callback at its end, so the
// callback counts the passes of the chain.
struct PollChainTest : ::testing::Test {
  WorkspaceHarness make(std::chrono::milliseconds interval) {
    auto s = WorkspaceHarness::quietSettings();
    s.pollInterval = interval;
    return WorkspaceHarness(s);
  }
};

TEST_F(PollChainTest, FirstPassOneIntervalAfterCreationThenRepeats) {
  auto h = make(150ms);
  int passes = 0;
  QObject::connect(h.ws, &WorkspaceNotifier::statusChanged, h.ws, [&] { ++passes; });
  QElapsedTimer clock;
  clock.start();
  QTest::qWait(75);
  EXPECT_EQ(passes, 0);  // precise timers never fire early
  ASSERT_TRUE(QTest::qWaitFor([&] { return passes == 1; }, 2000));
  EXPECT_GE(clock.elapsed(), 150);
  ASSERT_TRUE(QTest::qWaitFor([&] { return passes == 2; }, 2000));
  EXPECT_GE(clock.elapsed(), 300);
}

TEST_F(PollChainTest, RestartSupersedesThePendingTimer) {
  auto h = make(100ms);
  int passes = 0;
  QObject::connect(h.ws, &WorkspaceNotifier::statusChanged, h.ws, [&] { ++passes; });
  const quint64 before = h.ws->poller().pollGeneration();
  h.ws->poller().startPolling(400ms);
  EXPECT_EQ(h.ws->poller().pollGeneration(), before + 1);
  EXPECT_EQ(h.ws->poller().pollingInterval(), 400ms);
  QTest::qWait(250);
  EXPECT_EQ(passes, 0);  // the first chain's 100 ms timer ran no pass
  ASSERT_TRUE(QTest::qWaitFor([&] { return passes == 1; }, 2000));
  h.ws->poller().startPolling(30);  // whole seconds, as the preferences give it
  EXPECT_EQ(h.ws->poller().pollingInterval(), 30s);
}

TEST_F(PollChainTest, NonPositiveIntervalIsIgnored) {
  auto h = make(1h);
  const quint64 before = h.ws->poller().pollGeneration();
  h.ws->poller().startPolling(0);
  h.ws->poller().startPolling(-5);
  EXPECT_EQ(h.ws->poller().pollGeneration(), before);
  EXPECT_EQ(h.ws->poller().pollingInterval(), 1h);
}

TEST_F(PollChainTest, PassesDueWhileClosingAreSkippedAndTheTimerKeepsRunning) {
  auto h = make(40ms);
  int passes = 0;
  QObject::connect(h.ws, &WorkspaceNotifier::statusChanged, h.ws, [&] { ++passes; });
  h.container.setAppClosing(true);
  QTest::qWait(200);
  EXPECT_EQ(passes, 0);
  // Cancelling the close: the next due pass runs without any restart.
  h.container.setAppClosing(false);
  EXPECT_TRUE(QTest::qWaitFor([&] { return passes >= 1; }, 2000));
}

TEST_F(PollChainTest, ReleaseStopsTheChain) {
  auto h = make(30ms);
  int passes = 0;
  QObject::connect(h.ws, &WorkspaceNotifier::statusChanged, h.ws, [&] { ++passes; });
  ASSERT_TRUE(QTest::qWaitFor([&] { return passes == 1; }, 2000));
  h.release();
  QTest::qWait(150);
  EXPECT_EQ(passes, 1);
  EXPECT_EQ(h.container.peek(workspaceProvider), nullptr);
}

}  // namespace
}  // namespace halvex
