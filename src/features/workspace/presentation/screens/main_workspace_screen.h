#pragma once

#include "core/platform/window_management_service.h"
#include "core/state/provider_container.h"
#include "features/workspace/domain/project_state.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QWidget>

#include <memory>
#include <optional>

class QStackedWidget;

namespace halvex {

class ComputerManagerScreen;
class ControlBar;
class EventLogPanel;
class MainToolbar;
class MonitoringTable;
class NoticeHost;
class ProjectorWorkspace;
class StatusBar;
class TopMenuBar;

// What a key of the window's own table does.
enum class _ScreenIntent {
  newProject,
  openProject,
  saveProject,
  saveAsProject,
  exit,
  refresh,
  showControls,
  showMonitoring,
  showComputerManager,
};

// The window's key table: one key with exactly these modifiers (the keypad flag aside).
std::optional<_ScreenIntent> screenIntentFor(int key, Qt::KeyboardModifiers modifiers);

// "Halvex" for a new project without changes; else "Halvex - <file name or New Project> "
// with "● " after it while there are unsaved changes (the trailing blank belongs to it).
QString windowTitleFor(const ProjectState& state);

// The body under the toolbar: the stack of the three views, kept alive once built (only the
// current one is shown), and the event log panel below it while the setting is on. The
// controls and the current view are built at once, the other views right after the first
// frame (or when first asked for); the holders they watch start with the body.
// Each view is a focus scope; after a switch the focus moves into the view shown.
class _WorkspaceBody : public QWidget {
  Q_OBJECT
 public:
  static constexpr const char* scopeNames[3] = {"workspace-controls", "workspace-monitoring",
                                                "workspace-computer-manager"};

  explicit _WorkspaceBody(ProviderContainer& container, QWidget* parent = nullptr);

  QStackedWidget* viewStack() const { return _views; }
  ProjectorWorkspace* canvas() const { return _canvas; }
  ControlBar* controlBar() const { return _controlBar; }
  StatusBar* statusBar() const { return _statusBar; }
  // The view, built now if it was not yet.
  MonitoringTable* monitoringTable() const;
  ComputerManagerScreen* computerView() const;
  bool isViewBuilt(int view) const;
  EventLogPanel* eventLogPanel() const;

  // The focus scope of view 0, 1 or 2, and the widget in it that takes the focus.
  QWidget* focusScope(int view) const;
  QWidget* focusTarget(int view) const;
  // After the next frame, if the body is still shown and the view still current.
  void requestViewFocus(int view);
  // At once, into the view shown now.
  void focusCurrentView();

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void onSettingsChanged();
  void _ensureView(int view);

  ProviderContainer& _container;
  QStackedWidget* _views = nullptr;
  ProjectorWorkspace* _canvas = nullptr;
  ControlBar* _controlBar = nullptr;
  StatusBar* _statusBar = nullptr;
  MonitoringTable* _monitoring = nullptr;
  ComputerManagerScreen* _computers = nullptr;
  QPointer<EventLogPanel> _logPanel;
  bool _shownOnce = false;
};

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
  _WorkspaceBody* body() const { return _body; }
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
  void runIntent(_ScreenIntent intent);

  ProviderContainer& _container;
  std::shared_ptr<WindowManagementService> _window;
  TopMenuBar* _menuBar = nullptr;
  MainToolbar* _toolbar = nullptr;
  _WorkspaceBody* _body = nullptr;
  NoticeHost* _notices = nullptr;
  QString _title;
  bool _closeInProgress = false;
};

}  // namespace halvex
