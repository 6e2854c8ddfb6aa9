#pragma once

#include <QList>
#include <QTableView>
#include <optional>

#include "core/state/list_change.h"
#include "core/state/provider_container.h"
#include "features/computer_manager/domain/computer_node.h"

namespace halvex {

class ComputerListNotifier;
class ComputerTableHeader;
class ComputerTableModel;

// The sortable table of computers over the computer list holder. Selection is the list's
// own (`isSelected`), changed by taps, Ctrl-taps, Shift ranges and the check boxes.
class ComputerTable : public QTableView {
  Q_OBJECT
 public:
  explicit ComputerTable(ProviderContainer& container, QWidget* parent = nullptr);

  // Tapping a header cell: the same column flips the order, another sorts ascending by it.
  void sort(int column);
  // A tap on the row at `index` of `rows` (the rows shown at the tap), with the keys held.
  void _handleRowTap(int index, const QList<ComputerNode>& rows, Qt::KeyboardModifiers modifiers);

  int sortColumn() const { return _sortColumn; }
  bool sortAscending() const { return _sortAscending; }
  std::optional<int> anchorIndex() const { return _anchorIndex; }
  std::optional<int> hoveredIndex() const { return _hoveredIndex; }
  const QList<ComputerNode>& shownRows() const;
  ComputerTableModel* tableModel() const { return _model; }

 Q_SIGNALS:
  // A row was double-clicked (outside its check box): the operator wants to edit the computer,
  // as it was shown then.
  void editRequested(const ComputerNode& computer);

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
  ComputerTableModel* _model;
  ComputerTableHeader* _header;
  int _sortColumn = 2;
  bool _sortAscending = true;
  std::optional<int> _anchorIndex;
  std::optional<int> _hoveredIndex;
};

}  // namespace halvex
