#include "features/workspace/presentation/widgets/event_log/event_log_model.h"

#include "features/workspace/presentation/providers/event_log_provider.h"

namespace halvex {

namespace {
// Static, because events() returns a reference that must stay valid when the log holder is gone.
const QList<LogEvent>& noEvents() {
  static const QList<LogEvent> none;
  return none;
}
}  // namespace

EventLogModel::EventLogModel(EventLogNotifier& log, QObject* parent) : QAbstractListModel(parent), _log(&log) {
  _rows = int(log.state().size());
  if (_rows > 0) _newest = log.state().front();
  connect(&log, &StateHolder::stateChanged, this, &EventLogModel::sync);
}

const QList<LogEvent>& EventLogModel::events() const { return _log ? _log->state() : noEvents(); }

int EventLogModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : _rows; }

const LogEvent& EventLogModel::eventAt(int row) const { return events().at(row + _offset); }

QVariant EventLogModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= _rows) return {};
  if (role == Qt::DisplayRole) return eventAt(index.row()).message();
  return {};
}

// Suppose 500 rows are shown and two events push out the two oldest. The newest known event is
// found at index 2, so added is 2 and kept is 498. Rows 498 and 499 are removed, then rows 0 and 1
// inserted.
void EventLogModel::sync() {
  const QList<LogEvent>& list = events();
  const int size = int(list.size());
  // Where the newest row shown so far sits now: the entries above it are new.
  int added = -1;
  if (_newest && _rows > 0) {
    for (int i = 0; i < size; ++i) {
      if (list.at(i) == *_newest) {
        added = i;
        break;
      }
    }
  }
  if (added < 0) {
    // Cleared, replaced, or a first entry.
    if (_rows == 0 && size == 0) return;
    beginResetModel();
    _rows = size;
    _offset = 0;
    _newest = size > 0 ? std::optional<LogEvent>(list.front()) : std::nullopt;
    endResetModel();
    return;
  }
  if (added == 0 && size == _rows) return;
  // The rows still there are list[added .. added + kept); read them there until the new rows
  // above are in.
  _offset = added;
  // Of the old rows, only those that still fit behind the new entries survive.
  const int kept = std::min(_rows, size - added);
  if (kept < _rows) {
    beginRemoveRows({}, kept, _rows - 1);
    _rows = kept;
    endRemoveRows();
  }
  if (added > 0) {
    beginInsertRows({}, 0, added - 1);
    _offset = 0;
    _rows = kept + added;
    endInsertRows();
  }
  _offset = 0;
  _newest = list.front();
}

}  // namespace halvex
