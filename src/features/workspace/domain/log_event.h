/*
 * Describes a log entry that is filled in by its constructor and then read through const getters.
 * Its identity is a serial that no getter exposes and that serves only for comparison.
 */
#pragma once

#include "core/commands/projector_command.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace halvex {

enum class LogSeverity { error, warning, info, success };
enum class LogEventType { command, connectivity, hardware, osc };

// One entry of the event log. Two events are equal only when they are the same event.
class LogEvent {
 public:
  LogEvent(QString message, LogSeverity severity, LogEventType type,
           std::optional<QString> projectorIp = std::nullopt,
           std::optional<QString> projectorName = std::nullopt);

  const QDateTime& timestamp() const { return _timestamp; }
  LogSeverity severity() const { return _severity; }
  LogEventType type() const { return _type; }
  // The reference is good only while this event lives; copy the text to keep it longer.
  const QString& message() const { return _message; }
  const std::optional<QString>& projectorIp() const { return _projectorIp; }
  const std::optional<QString>& projectorName() const { return _projectorName; }

  // A copy carries the serial along and equals its source, while two events built from identical
  // arguments differ.
  bool operator==(const LogEvent& o) const { return _serial == o._serial; }

 private:
  quint64 _serial;
  QDateTime _timestamp;
  LogSeverity _severity;
  LogEventType _type;
  QString _message;
  std::optional<QString> _projectorIp;
  std::optional<QString> _projectorName;
};

}  // namespace halvex
