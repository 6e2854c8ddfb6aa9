#pragma once

#include <unistd.h>

#include <QCoro/QCoroAsyncGenerator>
#include <QDir>
#include <QFile>
#include <QString>
#include <exception>
#include <memory>
#include <vector>

#include "core/services/droppable_listener.h"

namespace halvex::test {

// Listens to a stream from a frame that can be destroyed at any moment, taking the stream
// with it, as a window that closes in the middle of a scan does; records what arrives.
template <class T>
class StreamListener {
 public:
  explicit StreamListener(QCoro::AsyncGenerator<T> stream) : _state(std::make_shared<State>()) {
    _listener = std::make_unique<DroppableListener<T>>(
        std::move(stream), [state = _state](const T& item) { state->items.push_back(item); },
        [state = _state](std::exception_ptr error) {
          state->error = std::move(error);
          state->finished = true;
        });
    _listener->start();
  }
  StreamListener(const StreamListener&) = delete;
  StreamListener& operator=(const StreamListener&) = delete;

  // Destroys the listening frame and the stream in it, wherever the stream is.
  void drop() { _listener.reset(); }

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

  std::shared_ptr<State> _state;
  std::unique_ptr<DroppableListener<T>> _listener;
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
