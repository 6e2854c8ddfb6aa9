#pragma once

#include <QCoro/QCoroTask>
#include <QList>
#include <QWidget>

#include "core/state/provider_container.h"
#include "features/computer_manager/domain/computer_node.h"

class QCheckBox;
class QLabel;
class QPushButton;

namespace halvex {

class LinearProgress;
class StatItem;

// The bar's figures, derived from the list on every redraw. Booting computers count as
// offline here.
struct ComputerCounts {
  int total = 0;
  int online = 0;
  int offline = 0;
  int selected = 0;
  bool allSelected = false;
};
ComputerCounts computerCounts(const QList<ComputerNode>& nodes);

// The bar under the computer table: select all, the counters, the refresh progress, and
// wake, shut down and delete for the selection, each after a confirmation.
class ComputerToolbar : public QWidget {
  Q_OBJECT
 public:
  explicit ComputerToolbar(ProviderContainer& container, QWidget* parent = nullptr);

  QCheckBox* selectAllBox() const { return _selectAll; }
  QPushButton* wakeButton() const { return _wake; }
  QPushButton* shutdownButton() const { return _shutdown; }
  QPushButton* deleteButton() const { return _delete; }
  LinearProgress* refreshBar() const { return _progress; }
  QLabel* selectedLabel() const { return _selectedLabel; }
  // The counters' figures as shown: total, online, offline.
  QList<int> shownCounts() const;

  QCoro::Task<> _showWakeConfirmDialog(int count);
  QCoro::Task<> showShutdownConfirmDialog(int count);
  QCoro::Task<> _showDeleteConfirmDialog(int count);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void redraw();
  void toggleAll();

  ProviderContainer& _container;
  QCheckBox* _selectAll;
  StatItem* _total;
  StatItem* _online;
  StatItem* _offline;
  LinearProgress* _progress;
  QLabel* _selectedLabel;
  QPushButton* _wake;
  QPushButton* _shutdown;
  QPushButton* _delete;
  int _selectedCount = 0;
};

}  // namespace halvex
