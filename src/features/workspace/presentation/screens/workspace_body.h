#pragma once

#include "core/state/provider_container.h"

#include <QPointer>
#include <QWidget>

class QStackedWidget;

namespace halvex {

class ComputerManagerScreen;
class ControlBar;
class EventLogPanel;
class MonitoringTable;
class ProjectorWorkspace;
class StatusBar;

// The body under the toolbar: the stack of the three views, kept alive once built (only the
// current one is shown), and the event log panel below it while the setting is on. The
// controls and the current view are built at once, the other views right after the first
// frame (or when first asked for); the holders they watch start with the body.
// Each view is a focus scope; after a switch the focus moves into the view shown.
class WorkspaceBody : public QWidget {
  Q_OBJECT
 public:
  static constexpr const char* scopeNames[3] = {"workspace-controls", "workspace-monitoring",
                                                "workspace-computer-manager"};

  explicit WorkspaceBody(ProviderContainer& container, QWidget* parent = nullptr);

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

}  // namespace halvex
