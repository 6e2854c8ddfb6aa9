/*
 * Follows the lifetime of state holders that a container builds on demand, using one provider
 * whose holder is kept and one whose holder is released with its last watcher. Global counters
 * record constructions and disposals, and guarded pointers show the moment a holder is deleted.
 * Releases of unwatched holders happen on a later turn of the event loop, so the tests turn it by
 * hand.
 */
#include "core/state/provider_container.h"

#include <QCoreApplication>
#include <QPointer>

#include <gtest/gtest.h>

namespace halvex {
namespace {

int built = 0;
int disposed = 0;

class CounterNotifier : public StateHolder {
 public:
  explicit CounterNotifier(ProviderContainer& c) : StateHolder(c) { ++built; }
  int value = 0;

 protected:
  void onDispose() override { ++disposed; }
};

// The flag decides whether a holder outlives its watchers.
const Provider<CounterNotifier> keptProvider{"kept", true};
const Provider<CounterNotifier> releasedProvider{"released", false};

class ProviderContainerTest : public ::testing::Test {
 protected:
  // The counters are shared by all tests in the process, so each test starts them at zero.
  void SetUp() override { built = disposed = 0; }
  static void turnEventLoop() { QCoreApplication::processEvents(); }
};

TEST_F(ProviderContainerTest, BuildsOnFirstUseOnly) {
  ProviderContainer c;
  // peek does not build: it gives null until the first read.
  EXPECT_EQ(c.peek(keptProvider), nullptr);
  auto& a = c.read(keptProvider);
  auto& b = c.read(keptProvider);
  EXPECT_EQ(&a, &b);
  EXPECT_EQ(built, 1);
}

TEST_F(ProviderContainerTest, KeptAliveHolderSurvivesItsWatchers) {
  ProviderContainer c;
  {
    QObject watcher;
    c.watch(keptProvider, &watcher).value = 7;
  }
  turnEventLoop();
  ASSERT_NE(c.peek(keptProvider), nullptr);
  EXPECT_EQ(c.read(keptProvider).value, 7);
  EXPECT_EQ(disposed, 0);
}

TEST_F(ProviderContainerTest, ReleasedWhenLastWatcherGoesAndRebuiltFresh) {
  ProviderContainer c;
  auto first = std::make_unique<QObject>();
  auto second = std::make_unique<QObject>();
  // A QPointer becomes null when its object is deleted, so it can be tested afterwards.
  QPointer<CounterNotifier> holder = &c.watch(releasedProvider, first.get());
  holder->value = 5;
  c.watch(releasedProvider, second.get());
  first.reset();
  EXPECT_FALSE(holder.isNull()) << "one watcher still holds it";
  second.reset();
  EXPECT_TRUE(holder.isNull()) << "deleted at once, so guarded coroutines see it gone";
  EXPECT_EQ(disposed, 1);
  QObject third;
  // 0 instead of 5 proves a new object.
  EXPECT_EQ(c.watch(releasedProvider, &third).value, 0);
  EXPECT_EQ(built, 2);
}

TEST_F(ProviderContainerTest, UnwatchedReadIsReleasedAtNextTurnUnlessWatched) {
  ProviderContainer c;
  QPointer<CounterNotifier> h = &c.read(releasedProvider);
  turnEventLoop();
  EXPECT_TRUE(h.isNull());

  QPointer<CounterNotifier> h2 = &c.read(releasedProvider);
  QObject watcher;
  // Watching in the same turn as the read prevents the pending release.
  c.watch(releasedProvider, &watcher);
  turnEventLoop();
  EXPECT_FALSE(h2.isNull());
}

TEST_F(ProviderContainerTest, OverrideAndAppClosing) {
  ProviderContainer c;
  c.overrideWith(keptProvider, [](ProviderContainer& cc) {
    auto* n = new CounterNotifier(cc);
    n->value = 42;
    return n;
  });
  EXPECT_EQ(c.read(keptProvider).value, 42);
  EXPECT_FALSE(c.appClosing());
  c.setAppClosing(true);
  EXPECT_TRUE(c.appClosing());
}

TEST_F(ProviderContainerTest, DestroyingContainerDisposesEveryHolderOnce) {
  // Outlives the container, so the released holder's disposal comes from the container's
  // destruction and not from the watcher's.
  QObject watcher;
  {
    ProviderContainer c;
    c.read(keptProvider);
    c.watch(releasedProvider, &watcher);
  }
  EXPECT_EQ(disposed, 2);
}

}  // namespace
}  // namespace halvex
