#include "features/computer_manager/presentation/screens/computer_manager_screen.h"

#include <QKeyEvent>
#include <QPointer>
#include <QVBoxLayout>

#include "features/computer_manager/presentation/providers/computer_list_provider.h"
#include "features/computer_manager/presentation/widgets/dialogs/computer_dialogs.h"
#include "features/computer_manager/presentation/widgets/table/computer_table.h"
#include "features/computer_manager/presentation/widgets/toolbar/computer_toolbar.h"

namespace halvex {

ComputerManagerScreen::ComputerManagerScreen(ProviderContainer& container, QWidget* parent)
    : QWidget(parent), _container(container) {
  setObjectName(QStringLiteral("ComputerManagerScreen"));
  // The list and its probe loop run while the view lives (the main window starts them before
  // it builds the view).
  _container.watch(computerListProvider, this);
  // The view holds the focus for its keys; the table and the bar below take none.
  setFocusPolicy(Qt::StrongFocus);
  setAutoFillBackground(true);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  _table = new ComputerTable(_container, this);
  connect(_table, &ComputerTable::editRequested, this, &ComputerManagerScreen::showEditDialog);
  column->addWidget(_table, 1);
  _toolbar = new ComputerToolbar(_container, this);
  column->addWidget(_toolbar);
}

void ComputerManagerScreen::showEditDialog(const ComputerNode& record) {
  const QString id = record.id;
  connect(showEditComputerDialog(_container, this, record), &AddComputerDialog::submitted, this,
          [this, id](const QString& name, const QString& ip, const QString& mac, const QString& notes) {
            _container.read(computerListProvider)
                .updateComputer(id, {.ipAddress = ip, .macAddress = mac, .name = name, .notes = notes});
          });
}

void ComputerManagerScreen::keyPressEvent(QKeyEvent* event) {
  const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
  auto& list = _container.read(computerListProvider);
  // Exact modifiers; key repeats fire too.
  if (event->key() == Qt::Key_A && mods == Qt::ControlModifier) {
    list.selectAll();
  } else if (event->key() == Qt::Key_Delete && mods == Qt::NoModifier) {
    // At once, without the question the toolbar's button asks.
    list.deleteSelected();
  } else if (event->key() == Qt::Key_F5 && mods == Qt::NoModifier) {
    list.refreshAll();  // not waited for
  } else {
    event->ignore();
    return;
  }
  event->accept();
}

void ComputerManagerScreen::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (_shownOnce) return;
  _shownOnce = true;
  setFocus(Qt::OtherFocusReason);
}

}  // namespace halvex
