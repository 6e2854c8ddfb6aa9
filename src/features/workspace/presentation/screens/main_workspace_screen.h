#pragma once

#include "core/platform/window_management_service.h"
#include "core/state/provider_container.h"

#include <QWidget>

#include <memory>

namespace halvex {

// The main window's content. For now an empty screen; the views, menus and close handling
// come here.
class MainWorkspaceScreen : public QWidget {
  Q_OBJECT
 public:
  MainWorkspaceScreen(ProviderContainer& container, std::shared_ptr<WindowManagementService> window,
                      QWidget* parent = nullptr);

 private:
  ProviderContainer& _container;
  std::shared_ptr<WindowManagementService> _window;
};

}  // namespace halvex
