/*
 * Swaps in a Qt message handler for the lifetime of an object and keeps each message as a line to
 * be searched or waited for. The handler is a static function, so it finds the object through one
 * shared pointer, and only one capture can collect at a time. Messages are not passed on to the
 * earlier handler. They may come from other threads, so a mutex guards the list.
 */
#pragma once

#include <QMutex>
#include <QStringList>
#include <QTest>
#include <functional>

namespace halvex::test {

// Collects what the code writes to the debug output while the object lives.
class DebugOutputCapture {
 public:
  DebugOutputCapture() {
    s_current = this;
    _previous = qInstallMessageHandler(&DebugOutputCapture::handle);
  }
  ~DebugOutputCapture() {
    qInstallMessageHandler(_previous);
    s_current = nullptr;
  }
  DebugOutputCapture(const DebugOutputCapture&) = delete;
  DebugOutputCapture& operator=(const DebugOutputCapture&) = delete;

  QStringList lines() const {
    QMutexLocker l(&_mutex);
    return _lines;
  }
  void clear() {
    QMutexLocker l(&_mutex);
    _lines.clear();
  }
  QStringList linesStartingWith(const QString& prefix) const {
    QStringList out;
    for (const auto& line : lines())
      if (line.startsWith(prefix)) out.append(line);
    return out;
  }
  bool contains(const QString& line) const { return lines().contains(line); }
  // Spins the event loop until the exact line has been written.
  bool waitForLine(const QString& line, int timeoutMs = 5000) const {
    // A line already captured returns at once; false means the time ran out.
    return QTest::qWaitFor([&] { return contains(line); }, timeoutMs);
  }

 private:
  static void handle(QtMsgType, const QMessageLogContext&, const QString& message) {
    if (!s_current) return;
    QMutexLocker l(&s_current->_mutex);
    s_current->_lines.append(message);
  }

  inline static DebugOutputCapture* s_current = nullptr;
  QtMessageHandler _previous = nullptr;
  mutable QMutex _mutex;
  QStringList _lines;
};

}  // namespace halvex::test
