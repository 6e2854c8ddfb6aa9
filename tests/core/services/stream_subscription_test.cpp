#include "core/services/stream_subscription.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QCoro/QCoroTask>
#include <memory>
#include <stdexcept>
#include <vector>

#include "core/services/completion.h"

namespace halvex {
namespace {

// Counts the frames of the test stream that are alive.
struct Alive {
  explicit Alive(int& count) : count(count) { ++count; }
  ~Alive() { --count; }
  int& count;
};

// Yields 1, 2, 3 and then waits on `gate` before each further item; `gate` is never completed
// in the tests that destroy the stream there, so nothing would ever resume it.
QCoro::AsyncGenerator<int> numbers(int& alive, Completion<bool> gate, int count) {
  const Alive mark(alive);
  for (int i = 1; i <= count; ++i) {
    if (i > 3) co_await gate.wait();
    co_yield i;
  }
}

TEST(StreamSubscription, DeliversEveryItemInOrderAndEndsOnce) {
  int alive = 0;
  std::vector<int> items;
  int ends = 0;
  Completion<bool> gate;
  auto sub = std::make_unique<StreamSubscription<int>>(
      numbers(alive, gate, 5), [&](const int& i) { items.push_back(i); }, [&] { ++ends; });
  EXPECT_EQ(items, (std::vector<int>{1, 2, 3}));
  EXPECT_TRUE(sub->isActive());
  gate.complete(true);
  EXPECT_EQ(items, (std::vector<int>{1, 2, 3, 4, 5}));
  EXPECT_EQ(ends, 1);
  EXPECT_FALSE(sub->isActive());
  EXPECT_EQ(alive, 0);
  sub.reset();
  EXPECT_EQ(ends, 1);
}

TEST(StreamSubscription, DestroyedWhileTheStreamWaitsEndsItAtOnce) {
  int alive = 0;
  std::vector<int> items;
  int ends = 0;
  Completion<bool> gate;
  auto sub = std::make_unique<StreamSubscription<int>>(
      numbers(alive, gate, 10), [&](const int& i) { items.push_back(i); }, [&] { ++ends; });
  EXPECT_EQ(alive, 1);
  sub.reset();
  EXPECT_EQ(alive, 0);  // the stream's frame is gone with the subscription
  EXPECT_EQ(items.size(), 3u);
  EXPECT_EQ(ends, 0);
}

TEST(StreamSubscription, MayBeDestroyedInsideItsEndCallback) {
  int alive = 0;
  std::unique_ptr<StreamSubscription<int>> sub;
  Completion<bool> gate;
  int ends = 0;
  sub = std::make_unique<StreamSubscription<int>>(numbers(alive, gate, 4), nullptr, [&] {
    ++ends;
    sub.reset();
  });
  gate.complete(true);
  EXPECT_EQ(ends, 1);
  EXPECT_EQ(sub, nullptr);
  EXPECT_EQ(alive, 0);
}

TEST(StreamSubscription, ResetInsideAnItemAfterConstruction) {
  int alive = 0;
  std::vector<int> items;
  Completion<bool> gate;
  std::unique_ptr<StreamSubscription<int>> sub;
  sub = std::make_unique<StreamSubscription<int>>(numbers(alive, gate, 10), [&](const int& i) {
    items.push_back(i);
    if (i == 4) sub.reset();
  });
  EXPECT_EQ(items.size(), 3u);
  gate.complete(true);  // item 4 arrives and the callback ends the subscription
  EXPECT_EQ(items, (std::vector<int>{1, 2, 3, 4}));
  EXPECT_EQ(sub, nullptr);
  EXPECT_EQ(alive, 0);
}

QCoro::AsyncGenerator<int> failing(Completion<bool> gate) {
  co_yield 1;
  co_await gate.wait();
  throw std::runtime_error("lost");
}

TEST(StreamSubscription, AStreamThatFailsEndsLikeOneThatRanOut) {
  std::vector<int> items;
  int ends = 0;
  Completion<bool> gate;
  StreamSubscription<int> sub(
      failing(gate), [&](const int& i) { items.push_back(i); }, [&] { ++ends; });
  gate.complete(true);
  EXPECT_EQ(items, std::vector<int>{1});
  EXPECT_EQ(ends, 1);
  EXPECT_FALSE(sub.isActive());
}

TEST(StreamSubscription, AFailureGoesToItsOwnCallbackWhenGiven) {
  int ends = 0;
  QString raised;
  Completion<bool> gate;
  StreamSubscription<int> sub(
      failing(gate), nullptr, [&] { ++ends; },
      [&](std::exception_ptr e) {
        try {
          std::rethrow_exception(e);
        } catch (const std::runtime_error& error) {
          raised = QString::fromUtf8(error.what());
        }
      });
  gate.complete(true);
  EXPECT_EQ(raised, "lost");
  EXPECT_EQ(ends, 0) << "a failed stream is not reported as ended";
  EXPECT_FALSE(sub.isActive());
}

}  // namespace
}  // namespace halvex
