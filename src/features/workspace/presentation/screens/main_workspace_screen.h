#pragma once

#include "core/platform/window_management_service.h"
#include "core/state/provider_container.h"
#include "features/workspace/domain/project_state.h"
#include "features/workspace/presentation/screens/screen_intent.h"
#include "features/workspace/presentation/screens/workspace_body.h"

#include <QCoro/QCoroTask>

#include <memory>

namespace halvex {

class MainToolbar;
class NoticeHost;
class TopMenuBar;

// "Halvex" for a new project without changes; else "Halvex - <file name or New Project> "
// with "● " after it while there are unsaved changes (the trailing blank belongs to it).
QString windowTitleFor(const ProjectState& state);

// The main window's content: menu bar, toolbar and the body with its three views (projector
// controls, monitoring table, computer view), all built at start and kept alive. It owns the
// window's keys, keeps the title in step with the project, and handles the platform's close
// requests (the closing flag is set while a close is being decided).
class MainWorkspaceScreen : public QWidget, public WindowListener {
  Q_OBJECT
 public:
  MainWorkspaceScreen(ProviderContainer& container, std::shared_ptr<WindowManagementService> window,
                      QWidget* parent = nullptr);
  ~MainWorkspaceScreen() override;

  ProviderContainer& container() const { return _container; }
  ProjectorWorkspace* canvas() const;
  ControlBar* controlBar() const;
  MonitoringTable* monitoringTable() const;
  ComputerManagerScreen* computerView() const;
  QStackedWidget* viewStack() const;
  NoticeHost* notices() const { return _notices; }
  TopMenuBar* menuBar() const { return _menuBar; }
  MainToolbar* toolbar() const { return _toolbar; }
  WorkspaceBody* body() const { return _body; }
  StatusBar* statusBar() const;
  EventLogPanel* eventLogPanel() const;

  // The platform asks to close the window.
  void onWindowClose() override;
  void _updateWindowTitle(const ProjectState& state);
  bool closeInProgress() const { return _closeInProgress; }

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  QCoro::Task<> _handleCloseRequest();
  void runIntent(ScreenIntent intent);

  ProviderContainer& _container;
  std::shared_ptr<WindowManagementService> _window;
  TopMenuBar* _menuBar = nullptr;
  MainToolbar* _toolbar = nullptr;
  WorkspaceBody* _body = nullptr;
  NoticeHost* _notices = nullptr;
  QString _title;
  bool _closeInProgress = false;
};

}  // namespace halvex
