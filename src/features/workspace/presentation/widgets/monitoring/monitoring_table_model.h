#pragma once

#include <QAbstractTableModel>
#include <QHash>
#include <QList>
#include <QPointer>

#include "features/workspace/domain/projector_node.h"

namespace halvex {

class WorkspaceNotifier;
struct WorkspaceChange;

// The rows of the monitoring table: a sorted copy of the workspace's projectors. The holder's
// announced change updates only the rows it names (dataChanged per row); rows move only when
// the sort order changed, and the model is reset only when projectors came, went or moved.
class MonitoringTableModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  static constexpr int stateRole = Qt::UserRole + 1;  // the state enum of columns 0, 4 and 5, as int

  explicit MonitoringTableModel(WorkspaceNotifier* workspace, QObject* parent = nullptr);

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

  int sortColumn() const { return _sortColumn; }
  bool sortAscending() const { return _sortAscending; }
  // A click on a title: the sorted column turns round, another one sorts ascending.
  void clickTitle(int column);
  const ProjectorNode& nodeAt(int row) const { return _rows[row]; }
  const QList<ProjectorNode>& rows() const { return _rows; }

 private:
  void onWorkspaceChanged(const WorkspaceChange& change);
  void resort();
  void _reindexRows();

  QPointer<WorkspaceNotifier> _workspace;
  QList<ProjectorNode> _source;  // the holder's list as last seen
  QList<ProjectorNode> _rows;    // sorted
  QHash<QString, int> _rowOf;    // id -> row in _rows
  int _sortColumn = 3;
  bool _sortAscending = true;
};

}  // namespace halvex
