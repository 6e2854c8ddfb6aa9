/*
 * Creates log entries, stamping each with the current local time and the next serial.
 */
#include "features/workspace/domain/log_event.h"

#include <atomic>
#include <utility>

namespace halvex {

namespace {
// Atomic, so events built on different threads at once still get different serials.
std::atomic<quint64> nextSerial{1};
}  // namespace

LogEvent::LogEvent(QString message, LogSeverity severity, LogEventType type, std::optional<QString> projectorIp,
                   std::optional<QString> projectorName)
    : _serial(nextSerial++),
      _timestamp(QDateTime::currentDateTime()),
      _severity(severity),
      _type(type),
      _message(std::move(message)),
      _projectorIp(std::move(projectorIp)),
      _projectorName(std::move(projectorName)) {}

}  // namespace halvex
