#include "features/computer_manager/presentation/screens/computer_manager_screen.h"

#include "features/computer_manager/presentation/providers/computer_list_provider.h"

namespace halvex {

ComputerManagerScreen::ComputerManagerScreen(ProviderContainer& container, QWidget* parent) : QWidget(parent), _container(container) {
  setObjectName(QStringLiteral("ComputerManagerScreen"));
  // The view is built at start, so the computer list and its probe loop run with the window.
  _container.watch(computerListProvider, this);
}

}  // namespace halvex
