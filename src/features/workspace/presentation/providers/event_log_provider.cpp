#include "features/workspace/presentation/providers/event_log_provider.h"

namespace halvex {

void EventLogNotifier::log(const LogEvent& event) {
  QList<LogEvent> next;
  next.reserve(std::min<qsizetype>(_state.size() + 1, maxEntries));
  next.append(event);
  for (qsizetype i = 0; i < _state.size() && next.size() < maxEntries; ++i) next.append(_state[i]);
  setState(std::move(next));
}

void EventLogNotifier::clear() { setState({}); }

void EventLogNotifier::setState(QList<LogEvent> s) {
  _state = std::move(s);
  Q_EMIT stateChanged();
}

}  // namespace halvex
