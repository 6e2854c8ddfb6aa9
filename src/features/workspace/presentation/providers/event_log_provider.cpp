#include "features/workspace/presentation/providers/event_log_provider.h"

namespace halvex {

void EventLogNotifier::log(const LogEvent& event) {
  // In place unless a watcher holds the previous list (copy-on-write then keeps theirs): a
  // fan-out to hundreds of projectors must not copy the whole log per entry.
  _state.prepend(event);
  if (_state.size() > maxEntries) _state.remove(maxEntries, _state.size() - maxEntries);
  Q_EMIT stateChanged();
}

void EventLogNotifier::clear() { setState({}); }

void EventLogNotifier::setState(QList<LogEvent> s) {
  _state = std::move(s);
  Q_EMIT stateChanged();
}

}  // namespace halvex
