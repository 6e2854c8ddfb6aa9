/*
 * Feeds the projector records to a table view as sorted rows of text and state values. _source
 * mirrors the holder's list in the holder's order, _rows has the same records in display order,
 * and _rowOf leads from an id to its row, so _reindexRows must follow each replacement of the
 * whole of _rows. A title click sorts _source afresh. A workspace change takes the cheapest of
 * three ways that fits: dataChanged for the touched cells, a layout change, or a model reset.
 */
#include "features/workspace/presentation/widgets/monitoring/monitoring_table_model.h"

#include <QHash>
#include <algorithm>

#include "features/workspace/presentation/providers/workspace_provider.h"
#include "features/workspace/presentation/widgets/monitoring/monitoring_columns.h"

namespace halvex {

MonitoringTableModel::MonitoringTableModel(WorkspaceNotifier* workspace, QObject* parent)
    : QAbstractTableModel(parent), _workspace(workspace) {
  // Without a workspace the lists stay empty and the model has no rows.
  if (_workspace) {
    connect(_workspace.data(), &WorkspaceNotifier::changed, this, &MonitoringTableModel::onWorkspaceChanged);
    _source = _workspace->state();
  }
  _rows = sortMonitoringNodes(_source, _sortColumn, _sortAscending);
  _reindexRows();
}

int MonitoringTableModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(_rows.size());
}

int MonitoringTableModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : monitoringColumnCount;
}

QVariant MonitoringTableModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= _rows.size()) return {};
  const ProjectorNode& n = _rows[index.row()];
  switch (role) {
    case Qt::DisplayRole:
      return monitoringCellText(n, index.column());
    case stateRole:
      switch (index.column()) {
        case 0:
          return static_cast<int>(n.connectionStatus);
        case 4:
          return static_cast<int>(n.powerStatus);
        case 5:
          return static_cast<int>(n.shutterStatus);
        default:
          return {};
      }
    default:
      return {};
  }
}

QVariant MonitoringTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
  QString title = monitoringColumnTitle(section);
  if (section == _sortColumn) title += _sortAscending ? QStringLiteral(" ↑") : QStringLiteral(" ↓");
  return title;
}

Qt::ItemFlags MonitoringTableModel::flags(const QModelIndex& index) const {
  // Read-only and not selectable: the table only shows.
  return index.isValid() ? Qt::ItemIsEnabled : Qt::NoItemFlags;
}

void MonitoringTableModel::clickTitle(int column) {
  if (column < 0 || column >= monitoringColumnCount) return;
  // The table starts on column 3 ascending: a click on 3 makes it descending, a click on 5 then
  // sorts 5 ascending.
  if (column == _sortColumn) {
    _sortAscending = !_sortAscending;
  } else {
    _sortColumn = column;
    _sortAscending = true;
  }
  // The arrow may leave one title and appear on another, so the whole header is announced.
  Q_EMIT headerDataChanged(Qt::Horizontal, 0, monitoringColumnCount - 1);
  resort();
}

void MonitoringTableModel::resort() {
  QList<ProjectorNode> sorted = sortMonitoringNodes(_source, _sortColumn, _sortAscending);
  Q_EMIT layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
  _rows = std::move(sorted);
  _reindexRows();
  Q_EMIT layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

void MonitoringTableModel::onWorkspaceChanged(const WorkspaceChange& change) {
  if (!_workspace) return;
  const QList<ProjectorNode>& now = _workspace->state();
  if (change.isStructural()) {
    // Projectors came, went or were put in another order: rows are built anew.
    beginResetModel();
    _source = now;
    _rows = sortMonitoringNodes(_source, _sortColumn, _sortAscending);
    _reindexRows();
    endResetModel();
    return;
  }
  if (change.changed.isEmpty()) return;

  // Written one record at a time, so neither list is shared with the holder's and each write
  // stays in place.
  bool orderMayChange = false;
  QList<QPair<int, qsizetype>> touched;  // row, index in the holder's list
  touched.reserve(change.changed.size());
  for (const QString& id : change.changed) {
    const qsizetype i = _workspace->indexOf(id);
    const int r = _rowOf.value(id, -1);
    // An id unknown to the holder or to _rowOf is passed over.
    if (i < 0 || r < 0) continue;
    // A record that compares equal to its old self in the sorted column keeps its place, so it
    // calls for no new sort.
    if (compareForColumn(now[i], _rows[r], _sortColumn) != 0) orderMayChange = true;
    touched.append({r, i});
  }
  // The holder's index fits _source too, because a change that isn't structural leaves the order
  // of the list alone.
  for (const auto& [r, i] : std::as_const(touched)) _source[i] = now[i];
  if (orderMayChange) {
    QList<ProjectorNode> sorted = sortMonitoringNodes(_source, _sortColumn, _sortAscending);
    bool sameOrder = true;
    // A new value need not move a row: with 10, 20, 30 a change of 20 to 25 keeps the order, and
    // the per-cell path below is enough.
    for (qsizetype r = 0; sameOrder && r < sorted.size(); ++r) sameOrder = sorted[r].id == _rows[r].id;
    if (!sameOrder) {
      Q_EMIT layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
      _rows = std::move(sorted);
      _reindexRows();
      Q_EMIT layoutChanged({}, QAbstractItemModel::VerticalSortHint);
      return;
    }
  }
  // Same rows in the same order: replace and announce only the changed ones.
  for (const auto& [r, i] : std::as_const(touched)) {
    // One signal for the row, over the cells that show something new.
    int first = monitoringColumnCount, last = -1;
    // If columns 2 and 5 differ, first is 2 and last is 5, and the signal spans 2 to 5. If no text
    // differs, last stays -1 and no signal goes out, though the record is still replaced.
    for (int c = 0; c < monitoringColumnCount; ++c) {
      if (monitoringCellText(_rows[r], c) == monitoringCellText(now[i], c)) continue;
      first = std::min(first, c);
      last = c;
    }
    _rows[r] = now[i];
    if (last >= 0) Q_EMIT dataChanged(index(r, first), index(r, last));
  }
}

void MonitoringTableModel::_reindexRows() {
  _rowOf.clear();
  _rowOf.reserve(_rows.size());
  // If an id occurs twice, the first row keeps it.
  for (int r = 0; r < _rows.size(); ++r)
    if (!_rowOf.contains(_rows[r].id)) _rowOf.insert(_rows[r].id, r);
}

}  // namespace halvex
