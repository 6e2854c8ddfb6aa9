#pragma once

#include "features/workspace/domain/log_event.h"
#include "features/workspace/presentation/widgets/event_log/event_log_rules.h"

#include <QSortFilterProxyModel>

namespace halvex {

class EventLogModel;

// The rows that pass the panel's tab and search.
class EventLogFilterModel : public QSortFilterProxyModel {
  Q_OBJECT
 public:
  explicit EventLogFilterModel(EventLogModel& source, QObject* parent = nullptr);

  void setFilter(LogFilter filter);
  void setQuery(const QString& query);
  LogFilter filter() const { return _filter; }
  QString query() const { return _query; }

  const LogEvent& eventAt(int row) const;
  // The visible events in display order.
  QList<LogEvent> visibleEvents() const;

 protected:
  bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

 private:
  EventLogModel& _source;
  LogFilter _filter = LogFilter::all;
  QString _query;
};

}  // namespace halvex
