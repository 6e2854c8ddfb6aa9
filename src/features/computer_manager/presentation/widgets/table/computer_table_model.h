#pragma once

#include <QAbstractTableModel>
#include <QList>
#include <QSet>

#include "features/computer_manager/domain/computer_node.h"

namespace halvex {

// The rows as shown: the computer list sorted for display. A change of the list that keeps
// the rows in place updates only the rows of the computers it names.
class ComputerTableModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  using QAbstractTableModel::QAbstractTableModel;

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

  // `changedIds`: the computers the holder announced as changed; null compares every row.
  void setRows(QList<ComputerNode> rows, const QSet<QString>* changedIds = nullptr);
  const QList<ComputerNode>& rows() const { return _rows; }

 private:
  QList<ComputerNode> _rows;
};

}  // namespace halvex
