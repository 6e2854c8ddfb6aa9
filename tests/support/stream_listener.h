#pragma once

#include <unistd.h>

#include <QCoro/QCoroAsyncGenerator>
#include <QDir>
#include <QFile>
#include <QString>
#include <coroutine>
#include <exception>
#include <memory>
#include <vector>

namespace halvex::test {

// Listens to a stream from a coroutine frame that can be destroyed at any moment, taking the
// stream with it, as a window that closes in the middle of a scan does. A QCoro task cannot
// stand in here: its frame lives until it ends, so it could only drop the stream between items.
template <class T>
class StreamListener {
 public:
  explicit StreamListener(QCoro::AsyncGenerator<T> stream) : _state(std::make_shared<State>()) {
    _frame = listen(std::move(stream), _state).handle;
  }
  ~StreamListener() { drop(); }
  StreamListener(const StreamListener&) = delete;
  StreamListener& operator=(const StreamListener&) = delete;

  // Destroys the listening frame and the stream in it, wherever the stream is.
  void drop() {
    if (_frame) std::exchange(_frame, {}).destroy();
  }

  const std::vector<T>& items() const { return _state->items; }
  bool finished() const { return _state->finished; }
  // What the stream raised, if it did.
  std::exception_ptr error() const { return _state->error; }

 private:
  struct State {
    std::vector<T> items;
    bool finished = false;
    std::exception_ptr error;
  };

  // A bare coroutine type: starts at once, stays suspended at its end until destroyed.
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

  static Frame listen(QCoro::AsyncGenerator<T> stream, std::shared_ptr<State> state) {
    try {
      auto it = co_await stream.begin();
      while (it != stream.end()) {
        state->items.push_back(*it);
        co_await ++it;
      }
    } catch (...) {
      state->error = std::current_exception();
    }
    state->finished = true;
  }

  std::shared_ptr<State> _state;
  std::coroutine_handle<> _frame;
};

// The processes whose parent is this process, by /proc (zombies included: one that was never
// reaped is left over too).
inline std::vector<int> childProcesses() {
  std::vector<int> children;
  const QString self = QString::number(::getpid());
  for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
    bool numeric = false;
    const int pid = entry.toInt(&numeric);
    if (!numeric) continue;
    QFile stat(QStringLiteral("/proc/%1/stat").arg(entry));
    if (!stat.open(QIODevice::ReadOnly)) continue;
    // "pid (comm) state ppid ...": the name may hold blanks and parentheses, so read after the last ')'.
    const QByteArray line = stat.readAll();
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    if (fields.size() > 1 && fields[1] == self.toLatin1()) children.push_back(pid);
  }
  return children;
}

}  // namespace halvex::test
