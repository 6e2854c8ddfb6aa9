#pragma once

#include <QCoro/QCoroAsyncGenerator>
#include <QString>
#include <coroutine>
#include <exception>
#include <functional>
#include <utility>

namespace halvex {

// Listens to a stream for an owner that may go away at any moment (a dialog closing in the
// middle of a scan). A QCoro task cannot do this: its frame lives until it ends, so the
// stream in it could only be dropped between items. Here the listening frame belongs to this
// object, and destroying the object destroys the frame and the stream wherever they stand.
//
// The callbacks run inside the frame: they must not destroy the listener. `onEnd` gets what
// the stream raised (none when it simply ended); it is not called when the listener is
// destroyed first.
template <class T>
class DroppableListener {
 public:
  using OnItem = std::function<void(const T&)>;
  using OnEnd = std::function<void(std::exception_ptr error)>;

  DroppableListener(QCoro::AsyncGenerator<T> stream, OnItem onItem, OnEnd onEnd)
      : _stream(std::move(stream)), _onItem(std::move(onItem)), _onEnd(std::move(onEnd)) {}
  ~DroppableListener() {
    if (_frame) std::exchange(_frame, {}).destroy();
  }
  DroppableListener(const DroppableListener&) = delete;
  DroppableListener& operator=(const DroppableListener&) = delete;

  // Starts listening; items and the end may arrive before this returns.
  void start() {
    if (_started) return;
    _started = true;
    _frame = listen(std::move(_stream), _onItem, _onEnd, &_finished).handle;
  }

  bool finished() const { return _finished; }

 private:
  // A bare coroutine: runs at once and stays suspended at its end until destroyed.
  struct Frame {
    struct promise_type {
      Frame get_return_object() { return Frame{std::coroutine_handle<promise_type>::from_promise(*this)}; }
      std::suspend_never initial_suspend() noexcept { return {}; }
      std::suspend_always final_suspend() noexcept { return {}; }
      void return_void() {}
      void unhandled_exception() { std::terminate(); }
    };
    std::coroutine_handle<promise_type> handle;
  };

  // `finished` points into the listener, which outlives the frame.
  static Frame listen(QCoro::AsyncGenerator<T> stream, OnItem onItem, OnEnd onEnd, bool* finished) {
    std::exception_ptr error;
    try {
      auto it = co_await stream.begin();
      while (it != stream.end()) {
        if (onItem) onItem(*it);
        co_await ++it;
      }
    } catch (...) {
      error = std::current_exception();
    }
    *finished = true;
    if (onEnd) onEnd(error);
  }

  QCoro::AsyncGenerator<T> _stream;
  OnItem _onItem;
  OnEnd _onEnd;
  std::coroutine_handle<> _frame;
  bool _started = false;
  bool _finished = false;
};

// The message of what a stream raised, for the operator ("" for none).
inline QString streamErrorMessage(const std::exception_ptr& error) {
  if (!error) return {};
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    const QString text = QString::fromUtf8(e.what());
    return text.isEmpty() ? QStringLiteral("unknown error") : text;
  } catch (...) {
  }
  return QStringLiteral("unknown error");
}

}  // namespace halvex
