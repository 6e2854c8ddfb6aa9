#pragma once

#include "core/platform/window_management_service.h"
#include "core/state/provider_container.h"

#include <QWidget>

#include <memory>

class QStackedWidget;

namespace halvex {

class ComputerManagerScreen;
class ControlBar;
class MonitoringTable;
class NoticeHost;
class ProjectorWorkspace;

// The main window's content: menu bar, toolbar and the body with its three views (projector
// controls, monitoring table, computer view), all built at start and kept alive.
class MainWorkspaceScreen : public QWidget {
  Q_OBJECT
 public:
  MainWorkspaceScreen(ProviderContainer& container, std::shared_ptr<WindowManagementService> window,
                      QWidget* parent = nullptr);

  ProviderContainer& container() const { return _container; }
  ProjectorWorkspace* canvas() const { return _canvas; }
  ControlBar* controlBar() const { return _controlBar; }
  MonitoringTable* monitoringTable() const { return _monitoring; }
  ComputerManagerScreen* computerView() const { return _computers; }
  QStackedWidget* viewStack() const { return _views; }
  NoticeHost* notices() const { return _notices; }

 private:
  ProviderContainer& _container;
  std::shared_ptr<WindowManagementService> _window;
  QStackedWidget* _views = nullptr;
  ProjectorWorkspace* _canvas = nullptr;
  ControlBar* _controlBar = nullptr;
  MonitoringTable* _monitoring = nullptr;
  ComputerManagerScreen* _computers = nullptr;
  NoticeHost* _notices = nullptr;
};

}  // namespace halvex
