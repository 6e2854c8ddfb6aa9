#pragma once

#include "features/workspace/domain/log_event.h"
#include "features/workspace/presentation/widgets/event_log/event_log_rules.h"

#include <QAbstractListModel>
#include <QPointer>
#include <QSortFilterProxyModel>

#include <optional>

namespace halvex {

class EventLogNotifier;

// The event log as rows, newest first, read from the holder itself (no copy of the list). A
// new entry becomes one inserted row at the top and the entry pushed out past the limit one
// removed row at the bottom, so views keep their scroll position and repaint only what they
// show; only a cleared or replaced log resets the rows.
class EventLogModel : public QAbstractListModel {
  Q_OBJECT
 public:
  explicit EventLogModel(EventLogNotifier& log, QObject* parent = nullptr);

  int rowCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;

  const LogEvent& eventAt(int row) const;
  // The whole log as the holder has it now.
  const QList<LogEvent>& events() const;

 private:
  void sync();

  QPointer<EventLogNotifier> _log;
  int _rows = 0;
  // While rows above are being inserted, the rows still shown sit this far down the list.
  int _offset = 0;
  std::optional<LogEvent> _newest;
};

// The rows that pass the panel's tab and search.
class EventLogFilterModel : public QSortFilterProxyModel {
  Q_OBJECT
 public:
  explicit EventLogFilterModel(EventLogModel& source, QObject* parent = nullptr);

  void setFilter(_LogFilter filter);
  void setQuery(const QString& query);
  _LogFilter filter() const { return _filter; }
  QString query() const { return _query; }

  const LogEvent& eventAt(int row) const;
  // The visible events in display order.
  QList<LogEvent> visibleEvents() const;

 protected:
  bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

 private:
  EventLogModel& _source;
  _LogFilter _filter = _LogFilter::all;
  QString _query;
};

}  // namespace halvex
