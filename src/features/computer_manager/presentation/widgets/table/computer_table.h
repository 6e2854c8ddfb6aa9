#pragma once

#include <QAbstractTableModel>
#include <QHeaderView>
#include <QList>
#include <QTableView>
#include <functional>
#include <optional>

#include "core/state/list_change.h"
#include "core/state/provider_container.h"
#include "features/computer_manager/domain/computer_node.h"

namespace halvex {

class ComputerListNotifier;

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

// The header cells: bold titles, the sort arrow on the sort column, a divider below.
class ComputerTableHeader : public QHeaderView {
  Q_OBJECT
 public:
  explicit ComputerTableHeader(QWidget* parent);
  void setSort(int column, bool ascending);

 protected:
  void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
  void paintEvent(QPaintEvent* event) override;
  QSize sizeHint() const override;

 private:
  int _sortColumn = 0;
  bool _ascending = true;
};

// The sortable table of computers over the computer list holder. Selection is the list's
// own (`isSelected`), changed by taps, Ctrl-taps, Shift ranges and the check boxes.
class ComputerTable : public QTableView {
  Q_OBJECT
 public:
  using OnEdit = std::function<void(const ComputerNode&)>;

  ComputerTable(ProviderContainer& container, OnEdit onEdit, QWidget* parent = nullptr);

  // Tapping a header cell: the same column flips the order, another sorts ascending by it.
  void sort(int column);
  // A tap on the row at `index` of `rows` (the rows shown at the tap), with the keys held.
  void _handleRowTap(int index, const QList<ComputerNode>& rows, Qt::KeyboardModifiers modifiers);

  int sortColumn() const { return _sortColumn; }
  bool sortAscending() const { return _sortAscending; }
  std::optional<int> anchorIndex() const { return _anchorIndex; }
  std::optional<int> hoveredIndex() const { return _hoveredIndex; }
  const QList<ComputerNode>& shownRows() const { return _model->rows(); }
  ComputerTableModel* tableModel() const { return _model; }

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  bool viewportEvent(QEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  ComputerListNotifier& list() const;
  void _rebuild(const QSet<QString>* changedIds = nullptr);
  void _onListChanged(const ListChange& change);
  void setHovered(std::optional<int> row);
  void applyColors();

  ProviderContainer& _container;
  OnEdit _onEdit;
  ComputerTableModel* _model;
  ComputerTableHeader* _header;
  int _sortColumn = 2;
  bool _sortAscending = true;
  std::optional<int> _anchorIndex;
  std::optional<int> _hoveredIndex;
};

}  // namespace halvex
