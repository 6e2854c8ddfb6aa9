#pragma once

#include <QCoro/QCoroAsyncGenerator>
#include <QCoro/QCoroTask>
#include <functional>
#include <vector>

namespace halvex::test {

// Drains a generator into a list. `onItem` sees each item as it arrives and returns false to
// stop listening (the generator is then destroyed, as a cancelled listener does).
template <typename T>
QCoro::Task<std::vector<T>> collect(QCoro::AsyncGenerator<T> generator, std::function<bool(const T&)> onItem = {}) {
  std::vector<T> items;
  auto it = co_await generator.begin();
  while (it != generator.end()) {
    items.push_back(*it);
    if (onItem && !onItem(items.back())) break;
    co_await ++it;
  }
  co_return items;
}

}  // namespace halvex::test
