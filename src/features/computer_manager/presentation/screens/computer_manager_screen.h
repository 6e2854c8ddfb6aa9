#pragma once

#include <QWidget>

#include "core/state/provider_container.h"
#include "features/computer_manager/domain/computer_node.h"

namespace halvex {

class ComputerTable;
class ComputerToolbar;

// The computer view: the table of the installation's computers over their toolbar, and the
// view's keys (Ctrl+A, Delete, F5), which come before the main window's.
class ComputerManagerScreen : public QWidget {
  Q_OBJECT
 public:
  explicit ComputerManagerScreen(ProviderContainer& container, QWidget* parent = nullptr);

  ComputerTable* table() const { return _table; }
  ComputerToolbar* toolbar() const { return _toolbar; }

  // The edit dialog for the record; its submit updates that computer.
  void showEditDialog(const ComputerNode& record);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  ProviderContainer& _container;
  ComputerTable* _table;
  ComputerToolbar* _toolbar;
  bool _shownOnce = false;
};

}  // namespace halvex
