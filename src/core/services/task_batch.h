#pragma once

#include <QCoro/QCoroTask>
#include <coroutine>
#include <cstddef>
#include <memory>
#include <stop_token>
#include <utility>
#include <vector>

namespace halvex {

// Tasks started together by a coroutine frame that may be destroyed before they end: a stream
// whose listener goes away mid-batch. Such a frame must never co_await the tasks itself, since
// QCoro resumes the awaiting frame when a task ends, even if that frame is gone. Here each task
// runs inside a detached runner that keeps the task's maker (and whatever it captured) alive
// and stores the result in state shared with the batch; the frame awaits `all()` instead.
//
// Destroying the batch forgets the waiting frame and requests a stop on `stopToken()`: tasks
// that honour it end early (sockets aborted, child processes killed) and resume nobody.
template <class T>
class TaskBatch {
  struct State {
    std::vector<T> results;
    std::size_t pending = 0;
    std::coroutine_handle<> waiter;
  };

 public:
  TaskBatch() : _state(std::make_shared<State>()) {}
  ~TaskBatch() {
    _state->waiter = {};
    _stop.request_stop();
  }
  TaskBatch(const TaskBatch&) = delete;
  TaskBatch& operator=(const TaskBatch&) = delete;

  std::stop_token stopToken() const { return _stop.get_token(); }

  // Calls `make()` at once; the task it gives runs detached. `make` should own what the task
  // touches after its first suspension (copies, shared pointers), not borrow from the frame.
  template <class Make>
  void start(Make make) {
    const std::size_t index = _state->results.size();
    _state->results.emplace_back();
    ++_state->pending;
    run(_state, index, std::move(make));
  }

  // Resumes once every started task has ended; their results in start order.
  auto all() {
    struct Awaiter {
      std::shared_ptr<State> state;
      bool await_ready() const noexcept { return state->pending == 0; }
      void await_suspend(std::coroutine_handle<> handle) noexcept { state->waiter = handle; }
      std::vector<T> await_resume() { return std::move(state->results); }
    };
    return Awaiter{_state};
  }

 private:
  template <class Make>
  static QCoro::Task<> run(std::shared_ptr<State> state, std::size_t index, Make make) {
    T result = co_await make();
    state->results[index] = std::move(result);
    // Nothing of this frame is touched after the resume: the waiter may end the batch there.
    if (--state->pending == 0)
      if (auto waiter = std::exchange(state->waiter, {})) waiter.resume();
  }

  std::shared_ptr<State> _state;
  std::stop_source _stop;
};

}  // namespace halvex
