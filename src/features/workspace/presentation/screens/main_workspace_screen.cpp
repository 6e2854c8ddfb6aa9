#include "features/workspace/presentation/screens/main_workspace_screen.h"

namespace halvex {

MainWorkspaceScreen::MainWorkspaceScreen(ProviderContainer& container, std::shared_ptr<WindowManagementService> window,
                                         QWidget* parent)
    : QWidget(parent), _container(container), _window(std::move(window)) {
  setObjectName(QStringLiteral("MainWorkspaceScreen"));
  setAutoFillBackground(true);
}

}  // namespace halvex
