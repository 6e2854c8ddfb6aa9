#pragma once

#include <coroutine>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace halvex {

// A one-shot result that any number of coroutines can co_await. Copies share one state; the
// first complete() wins and resumes every waiter at once, on the completing thread. Callers
// finish their own bookkeeping before completing, since waiters run inside complete().
template <class T>
class Completion {
  struct State {
    std::optional<T> value;
    std::vector<std::coroutine_handle<>> waiters;
  };

 public:
  Completion() : _state(std::make_shared<State>()) {}

  bool isDone() const { return _state->value.has_value(); }

  void complete(T value) const {
    if (_state->value) return;
    _state->value = std::move(value);
    auto waiters = std::move(_state->waiters);
    _state->waiters.clear();
    for (auto h : waiters) h.resume();
  }

  auto wait() const {
    struct Awaiter {
      std::shared_ptr<State> state;
      bool await_ready() const noexcept { return state->value.has_value(); }
      void await_suspend(std::coroutine_handle<> h) { state->waiters.push_back(h); }
      T await_resume() const { return *state->value; }
    };
    return Awaiter{_state};
  }

 private:
  std::shared_ptr<State> _state;
};

}  // namespace halvex
