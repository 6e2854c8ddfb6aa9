#pragma once

#include <QCoro/QCoroAsyncGenerator>
#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <utility>

namespace halvex {

// Listens to a stream: `onItem` for every item, then `onEnd` once it has ended by itself. A
// stream that fails ends like one that ran out, unless `onError` is given: it then gets what
// the stream raised instead of `onEnd` (a scan that failed is not reported as done).
// Destroying the subscription destroys the stream at once, wherever it stands (the stream must
// allow that: in-flight work ends with it), and no callback runs afterwards. It may be
// destroyed from inside its own callbacks.
//
// A QCoro::Task cannot be used to listen: a task that awaits a stream destroyed under it is
// never resumed, and its frame would be lost. The listener here is a coroutine whose frame the
// subscription owns and can destroy while it waits.
template <class T>
class StreamSubscription {
 public:
  using OnItem = std::function<void(const T&)>;
  using OnEnd = std::function<void()>;
  using OnError = std::function<void(std::exception_ptr)>;

  StreamSubscription(QCoro::AsyncGenerator<T> stream, OnItem onItem, OnEnd onEnd = {}, OnError onError = {})
      : _control(std::make_shared<Control>()) {
    Listener listener = listen(_control, std::move(stream), std::move(onItem), std::move(onEnd), std::move(onError));
    _handle = listener.handle;
    _handle.resume();
  }
  ~StreamSubscription() {
    _control->cancelled = true;
    // Inside a callback the listener is running: it ends itself when the callback returns.
    if (!_control->done && !_control->inCallback) _handle.destroy();
  }
  StreamSubscription(const StreamSubscription&) = delete;
  StreamSubscription& operator=(const StreamSubscription&) = delete;

  // Still listening (the stream has not ended).
  bool isActive() const { return !_control->done; }

 private:
  struct Control {
    bool cancelled = false;
    bool done = false;
    bool inCallback = false;
  };

  struct Listener {
    struct promise_type {
      Listener get_return_object() { return Listener{std::coroutine_handle<promise_type>::from_promise(*this)}; }
      std::suspend_always initial_suspend() noexcept { return {}; }
      // The frame goes by itself once the stream has ended; before that the owner destroys it.
      std::suspend_never final_suspend() noexcept { return {}; }
      void return_void() noexcept {}
      void unhandled_exception() noexcept {}
    };
    std::coroutine_handle<promise_type> handle;
  };

  // Marks the listener done however its frame goes (run out or destroyed).
  struct DoneMark {
    std::shared_ptr<Control> control;
    ~DoneMark() { control->done = true; }
  };

  static Listener listen(std::shared_ptr<Control> control, QCoro::AsyncGenerator<T> stream, OnItem onItem, OnEnd onEnd,
                         OnError onError) {
    const DoneMark mark{control};
    try {
      auto it = co_await stream.begin();
      while (it != stream.end()) {
        if (onItem) {
          control->inCallback = true;
          onItem(*it);
          control->inCallback = false;
        }
        if (control->cancelled) co_return;
        co_await ++it;
      }
    } catch (...) {
      control->inCallback = false;
      if (control->cancelled) co_return;
      if (onError) {
        control->inCallback = true;
        onError(std::current_exception());
        control->inCallback = false;
        co_return;
      }
    }
    if (onEnd && !control->cancelled) {
      control->inCallback = true;
      onEnd();
      control->inCallback = false;
    }
  }

  std::shared_ptr<Control> _control;
  std::coroutine_handle<typename Listener::promise_type> _handle;
};

}  // namespace halvex
