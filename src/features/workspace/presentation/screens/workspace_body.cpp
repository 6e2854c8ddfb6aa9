#include "features/workspace/presentation/screens/workspace_body.h"

#include "features/computer_manager/presentation/providers/computer_list_provider.h"
#include "features/computer_manager/presentation/screens/computer_manager_screen.h"
#include "features/workspace/presentation/providers/app_settings_provider.h"
#include "features/workspace/presentation/widgets/canvas/projector_workspace.h"
#include "features/workspace/presentation/widgets/control_bar/control_bar.h"
#include "features/workspace/presentation/widgets/event_log/event_log_panel.h"
#include "features/workspace/presentation/widgets/monitoring/monitoring_table.h"
#include "features/workspace/presentation/widgets/window/status_bar.h"
#include "ui/after_first_frame.h"

#include <QHBoxLayout>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace halvex {

WorkspaceBody::WorkspaceBody(ProviderContainer& container, QWidget* parent) : QWidget(parent), _container(container) {
  setObjectName(QStringLiteral("WorkspaceBody"));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);

  _views = new QStackedWidget(this);
  // View 0: the status bar over the canvas, the control bar on the right.
  auto* controls = new QWidget(_views);
  auto* row = new QHBoxLayout(controls);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);
  auto* left = new QVBoxLayout;
  left->setContentsMargins(0, 0, 0, 0);
  left->setSpacing(0);
  _statusBar = new StatusBar(_container, controls);
  left->addWidget(_statusBar);
  _canvas = new ProjectorWorkspace(_container, controls);
  left->addWidget(_canvas, 1);
  row->addLayout(left, 1);
  _controlBar = new ControlBar(_container, controls);
  row->addWidget(_controlBar);
  controls->setFocusProxy(_canvas);
  _views->addWidget(controls);
  controls->setProperty("focusScope", QString::fromLatin1(scopeNames[0]));
  // Views 1 and 2 stand in until built. The computer list and its probe loop start with the
  // window whatever the view, and so does the refresh flag its toolbar shows.
  _container.watch(computerListProvider, this);
  _container.read(computerRefreshingProvider);
  for (int i = 1; i < 3; ++i) _views->addWidget(new QWidget(_views));
  column->addWidget(_views, 1);

  auto& settings = _container.watch(appSettingsProvider, this);
  _ensureView(int(settings.state().workspaceView));
  _views->setCurrentIndex(int(settings.state().workspaceView));
  runAfterFirstFrame(this, [this] {
    _ensureView(1);
    _ensureView(2);
  });
  connect(&settings, &StateHolder::stateChanged, this, &WorkspaceBody::onSettingsChanged);
  onSettingsChanged();
}

EventLogPanel* WorkspaceBody::eventLogPanel() const { return _logPanel.data(); }

MonitoringTable* WorkspaceBody::monitoringTable() const {
  const_cast<WorkspaceBody*>(this)->_ensureView(1);
  return _monitoring;
}

ComputerManagerScreen* WorkspaceBody::computerView() const {
  const_cast<WorkspaceBody*>(this)->_ensureView(2);
  return _computers;
}

bool WorkspaceBody::isViewBuilt(int view) const {
  return view == 0 || (view == 1 ? static_cast<QWidget*>(_monitoring) : _computers) != nullptr;
}

void WorkspaceBody::_ensureView(int view) {
  if ((view != 1 && view != 2) || isViewBuilt(view)) return;
  QWidget* built = nullptr;
  if (view == 1)
    built = _monitoring = new MonitoringTable(_container, _views);
  else
    built = _computers = new ComputerManagerScreen(_container, _views);
  built->setProperty("focusScope", QString::fromLatin1(scopeNames[view]));
  QWidget* standIn = _views->widget(view);
  _views->insertWidget(view, built);
  _views->removeWidget(standIn);
  delete standIn;
}

QWidget* WorkspaceBody::focusScope(int view) const {
  const_cast<WorkspaceBody*>(this)->_ensureView(view);
  return _views->widget(view);
}

QWidget* WorkspaceBody::focusTarget(int view) const {
  QWidget* scope = focusScope(view);
  if (!scope) return nullptr;
  if (QWidget* proxy = scope->focusProxy()) return proxy;
  if (scope->focusPolicy() != Qt::NoFocus) return scope;
  // The first control of the view that takes the focus by itself.
  for (QWidget* w = scope->nextInFocusChain(); w && w != scope; w = w->nextInFocusChain()) {
    if (scope->isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus) && w->isEnabled() && w->isVisibleTo(scope))
      return w;
  }
  return scope;
}

void WorkspaceBody::requestViewFocus(int view) {
  QTimer::singleShot(0, this, [this, view] {
    if (!isVisible() || _views->currentIndex() != view) return;
    if (QWidget* target = focusTarget(view)) target->setFocus(Qt::OtherFocusReason);
  });
}

void WorkspaceBody::focusCurrentView() {
  if (QWidget* target = focusTarget(_views->currentIndex())) target->setFocus(Qt::OtherFocusReason);
}

void WorkspaceBody::onSettingsChanged() {
  auto* settings = _container.peek(appSettingsProvider);
  if (!settings) return;
  const AppSettings& s = settings->state();
  const int view = int(s.workspaceView);
  if (_views->currentIndex() != view) {
    _ensureView(view);
    _views->setCurrentIndex(view);
    requestViewFocus(view);
  }
  if (s.showLogs && !_logPanel) {
    _logPanel = new EventLogPanel(_container, logPanelMaxHeight(height()), this);
    layout()->addWidget(_logPanel);
    _logPanel->show();
  } else if (!s.showLogs && _logPanel) {
    // A panel deleted while its search field has the focus leaves nothing focused, and every
    // key of the window would go nowhere: the current view takes it first.
    if (QWidget* focused = window()->focusWidget(); focused && _logPanel->isAncestorOf(focused)) focusCurrentView();
    // Closing discards the panel's filter, search and height.
    delete _logPanel.data();
  }
}

void WorkspaceBody::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  if (_logPanel) _logPanel->setMaxHeight(logPanelMaxHeight(height()));
}

void WorkspaceBody::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (_shownOnce) return;
  _shownOnce = true;
  // Whichever view the window opens with holds the focus, so the keys work before any click
  // (the host gives it to the root widget, which passes no key down).
  requestViewFocus(_views->currentIndex());
}

}  // namespace halvex
