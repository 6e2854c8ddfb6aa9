/*
 * Narrows the log model to the rows that pass both the type filter and the search text. Either
 * setter filters anew only when its value really changes.
 */
#include "features/workspace/presentation/widgets/event_log/event_log_filter_model.h"

#include "features/workspace/presentation/widgets/event_log/event_log_model.h"

namespace halvex {

EventLogFilterModel::EventLogFilterModel(EventLogModel& source, QObject* parent)
    : QSortFilterProxyModel(parent), _source(source) {
  setSourceModel(&source);
}

void EventLogFilterModel::setFilter(LogFilter filter) {
  if (filter == _filter) return;
  _filter = filter;
  invalidateFilter();
}

void EventLogFilterModel::setQuery(const QString& query) {
  if (query == _query) return;
  _query = query;
  invalidateFilter();
}

// Takes a row of this model and maps it to the source; the row must exist.
const LogEvent& EventLogFilterModel::eventAt(int row) const { return _source.eventAt(mapToSource(index(row, 0)).row()); }

QList<LogEvent> EventLogFilterModel::visibleEvents() const {
  QList<LogEvent> out;
  out.reserve(rowCount());
  for (int r = 0; r < rowCount(); ++r) out.append(eventAt(r));
  return out;
}

// Here sourceRow already counts in the source model, so it is not mapped.
bool EventLogFilterModel::filterAcceptsRow(int sourceRow, const QModelIndex&) const {
  const LogEvent& e = _source.eventAt(sourceRow);
  return matchesTypeFilter(e, _filter) && matchesSearch(e, _query);
}

}  // namespace halvex
