#pragma once

#include "core/state/provider_container.h"
#include "features/workspace/domain/log_event.h"

#include <QList>

namespace halvex {

// The in-memory event log: newest first, at most 500 entries, never saved.
class EventLogNotifier : public StateHolder {
  Q_OBJECT
 public:
  static constexpr int maxEntries = 500;

  explicit EventLogNotifier(ProviderContainer& c) : StateHolder(c) {}

  const QList<LogEvent>& state() const { return _state; }

  void log(const LogEvent& event);
  void clear();

 private:
  void setState(QList<LogEvent> s);
  QList<LogEvent> _state;
};

inline const Provider<EventLogNotifier> eventLogProvider{"eventLog", true};

}  // namespace halvex
