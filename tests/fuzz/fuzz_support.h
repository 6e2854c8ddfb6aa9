#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QString>
#include <QtGlobal>
#include <cstddef>
#include <cstdint>

namespace halvex::fuzz {

// One application object for the whole run; the socket targets need its event loop. Debug
// output is dropped: the readers log every refusal, and printing would dominate the run.
inline void initApplication() {
  static int argc = 1;
  static char name[] = "halvex_fuzz";
  static char* argv[] = {name, nullptr};
  static QCoreApplication* app = nullptr;
  if (app) return;
  qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
  app = new QCoreApplication(argc, argv);
}

inline QByteArray bytesOf(const uint8_t* data, size_t size) {
  return QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
}

// Runs the event loop until `done` holds or `limitMs` passes; false on the time-out, which a
// target treats as a stall. Turns the loop without pause (test::spinUntil checks once a
// millisecond, which would cap a loopback target at a thousand runs a second).
template <class Done>
bool spinUntil(Done done, int limitMs) {
  const QDeadlineTimer deadline(limitMs, Qt::PreciseTimer);
  while (!done()) {
    if (deadline.hasExpired()) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  }
  return true;
}

// Takes bytes from the front of the input: a small header of choices, then the rest.
class Input {
 public:
  Input(const uint8_t* data, size_t size) : _data(data), _size(size) {}
  uint8_t byte() {
    if (_pos >= _size) return 0;
    return _data[_pos++];
  }
  QByteArray rest() {
    const QByteArray out = bytesOf(_data + _pos, _size - _pos);
    _pos = _size;
    return out;
  }

 private:
  const uint8_t* _data;
  size_t _size;
  size_t _pos = 0;
};

}  // namespace halvex::fuzz
