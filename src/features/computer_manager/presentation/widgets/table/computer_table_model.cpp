#include "features/computer_manager/presentation/widgets/table/computer_table_model.h"

#include "features/computer_manager/presentation/widgets/table/computer_table_rules.h"

namespace halvex {

using namespace computer_table;

int ComputerTableModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(_rows.size());
}

int ComputerTableModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(columnWidths.size());
}

QVariant ComputerTableModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= _rows.size()) return {};
  const ComputerNode& n = _rows[index.row()];
  if (role == Qt::DisplayRole) {
    switch (index.column()) {
      case 1:
        return statusText(n.connectionStatus);
      case 2:
        return n.name;
      case 3:
        return n.ipAddress;
      case 4:
        return n.macAddress;
      case 5:
        return n.notes;
      case 6:
        return latencyText(n.latencyMs);
      default:
        return {};
    }
  }
  if (role == Qt::ToolTipRole && index.column() == 1) return statusText(n.connectionStatus);
  if (role == Qt::CheckStateRole && index.column() == 0) return n.isSelected ? Qt::Checked : Qt::Unchecked;
  return {};
}

QVariant ComputerTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
  const QStringList titles = columnTitles();
  return section >= 0 && section < titles.size() ? QVariant(titles[section]) : QVariant();
}

void ComputerTableModel::setRows(QList<ComputerNode> rows, const QSet<QString>* changedIds) {
  bool samePlaces = rows.size() == _rows.size();
  for (qsizetype i = 0; samePlaces && i < rows.size(); ++i) samePlaces = rows[i].id == _rows[i].id;
  if (!samePlaces) {
    // Ids are unique only by convention, so a reorder is a reset rather than moves.
    beginResetModel();
    _rows = std::move(rows);
    endResetModel();
    return;
  }
  const int last = columnCount() - 1;
  for (qsizetype i = 0; i < rows.size(); ++i) {
    if (changedIds ? !changedIds->contains(rows[i].id) : rows[i] == _rows[i]) continue;
    _rows[i] = rows[i];
    const int row = static_cast<int>(i);
    Q_EMIT dataChanged(index(row, 0), index(row, last));
  }
}

}  // namespace halvex
