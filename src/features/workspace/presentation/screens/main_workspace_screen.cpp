#include "features/workspace/presentation/screens/main_workspace_screen.h"

#include "features/computer_manager/presentation/providers/computer_list_provider.h"
#include "features/computer_manager/presentation/screens/computer_manager_screen.h"
#include "features/computer_manager/presentation/widgets/toolbar/computer_adding.h"
#include "features/workspace/presentation/providers/app_settings_provider.h"
#include "features/workspace/presentation/providers/project_state_provider.h"
#include "features/workspace/presentation/providers/workspace_provider.h"
#include "features/workspace/presentation/widgets/canvas/projector_workspace.h"
#include "ui/after_first_frame.h"
#include "ui/dialogs/notices.h"
#include "features/workspace/presentation/widgets/control_bar/control_bar.h"
#include "features/workspace/presentation/widgets/event_log/event_log_panel.h"
#include "features/workspace/presentation/widgets/monitoring/monitoring_table.h"
#include "features/workspace/presentation/widgets/window/main_toolbar.h"
#include "features/workspace/presentation/widgets/window/status_bar.h"
#include "features/workspace/presentation/widgets/window/top_menu_bar.h"
#include "features/workspace/presentation/widgets/window/workspace_actions.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace halvex {

std::optional<_ScreenIntent> screenIntentFor(int key, Qt::KeyboardModifiers modifiers) {
  const Qt::KeyboardModifiers m = modifiers & ~Qt::KeypadModifier;
  const Qt::KeyboardModifiers ctrl = Qt::ControlModifier;
  struct Entry {
    int key;
    Qt::KeyboardModifiers modifiers;
    _ScreenIntent intent;
  };
  const Entry table[] = {
      {Qt::Key_N, ctrl, _ScreenIntent::newProject},
      {Qt::Key_O, ctrl, _ScreenIntent::openProject},
      {Qt::Key_S, ctrl, _ScreenIntent::saveProject},
      {Qt::Key_S, ctrl | Qt::ShiftModifier, _ScreenIntent::saveAsProject},
      {Qt::Key_Q, ctrl, _ScreenIntent::exit},
      {Qt::Key_F5, Qt::NoModifier, _ScreenIntent::refresh},
      {Qt::Key_1, ctrl, _ScreenIntent::showControls},
      {Qt::Key_2, ctrl, _ScreenIntent::showMonitoring},
      {Qt::Key_3, ctrl, _ScreenIntent::showComputerManager},
  };
  for (const Entry& e : table)
    if (e.key == key && e.modifiers == m) return e.intent;
  return std::nullopt;
}

QString windowTitleFor(const ProjectState& state) {
  if (!state.currentFilePath && !state.isDirty) return QStringLiteral("Halvex");
  const QString name =
      state.currentFilePath ? ProjectStateNotifier::fileName(*state.currentFilePath) : QStringLiteral("New Project");
  return QStringLiteral("Halvex - ") + name + QStringLiteral(" ") + (state.isDirty ? QStringLiteral("● ") : QString());
}

// --- _WorkspaceBody ------------------------------------------------------------------------

_WorkspaceBody::_WorkspaceBody(ProviderContainer& container, QWidget* parent) : QWidget(parent), _container(container) {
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
  connect(&settings, &StateHolder::stateChanged, this, &_WorkspaceBody::onSettingsChanged);
  onSettingsChanged();
}

EventLogPanel* _WorkspaceBody::eventLogPanel() const { return _logPanel.data(); }

MonitoringTable* _WorkspaceBody::monitoringTable() const {
  const_cast<_WorkspaceBody*>(this)->_ensureView(1);
  return _monitoring;
}

ComputerManagerScreen* _WorkspaceBody::computerView() const {
  const_cast<_WorkspaceBody*>(this)->_ensureView(2);
  return _computers;
}

bool _WorkspaceBody::isViewBuilt(int view) const {
  return view == 0 || (view == 1 ? static_cast<QWidget*>(_monitoring) : _computers) != nullptr;
}

void _WorkspaceBody::_ensureView(int view) {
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

QWidget* _WorkspaceBody::focusScope(int view) const {
  const_cast<_WorkspaceBody*>(this)->_ensureView(view);
  return _views->widget(view);
}

QWidget* _WorkspaceBody::focusTarget(int view) const {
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

void _WorkspaceBody::requestViewFocus(int view) {
  QTimer::singleShot(0, this, [this, view] {
    if (!isVisible() || _views->currentIndex() != view) return;
    if (QWidget* target = focusTarget(view)) target->setFocus(Qt::OtherFocusReason);
  });
}

void _WorkspaceBody::focusCurrentView() {
  if (QWidget* target = focusTarget(_views->currentIndex())) target->setFocus(Qt::OtherFocusReason);
}

void _WorkspaceBody::onSettingsChanged() {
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

void _WorkspaceBody::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  if (_logPanel) _logPanel->setMaxHeight(logPanelMaxHeight(height()));
}

void _WorkspaceBody::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (_shownOnce) return;
  _shownOnce = true;
  // Whichever view the window opens with holds the focus, so the keys work before any click
  // (the host gives it to the root widget, which passes no key down).
  requestViewFocus(_views->currentIndex());
}

// --- MainWorkspaceScreen --------------------------------------------------------------------

MainWorkspaceScreen::MainWorkspaceScreen(ProviderContainer& container, std::shared_ptr<WindowManagementService> window,
                                         QWidget* parent)
    : QWidget(parent), _container(container), _window(std::move(window)) {
  setObjectName(QStringLiteral("MainWorkspaceScreen"));
  setAutoFillBackground(true);

  // The project state brings the scheduled tasks with it; the workspace starts the poll loop.
  auto& project = _container.watch(projectStateProvider, this);
  _container.watch(workspaceProvider, this);

  // On this platform the menu bar stands in the window as it is (no system menu bar).
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  _menuBar = new TopMenuBar(_container, _window, this);
  column->addWidget(_menuBar);
  _toolbar = new MainToolbar(_container, this);
  connect(_toolbar, &MainToolbar::scanLanClicked, this, [this] { openScanLanDialog(_container, _toolbar); });
  connect(_toolbar, &MainToolbar::addComputerClicked, this, [this] { openAddComputerDialog(_container, _toolbar); });
  column->addWidget(_toolbar);
  _body = new _WorkspaceBody(_container, this);
  column->addWidget(_body, 1);

  _notices = new NoticeHost(this);

  connect(&project, &StateHolder::stateChanged, this, [this] {
    if (auto* p = _container.peek(projectStateProvider)) _updateWindowTitle(p->state());
  });

  if (_window) {
    _window->addListener(this);
    // Not awaited: from now on every close request of the platform comes here.
    auto task = _window->setPreventClose(true);
    Q_UNUSED(task);
  }
}

MainWorkspaceScreen::~MainWorkspaceScreen() {
  if (_window) _window->removeListener(this);
}

ProjectorWorkspace* MainWorkspaceScreen::canvas() const { return _body->canvas(); }
ControlBar* MainWorkspaceScreen::controlBar() const { return _body->controlBar(); }
MonitoringTable* MainWorkspaceScreen::monitoringTable() const { return _body->monitoringTable(); }
ComputerManagerScreen* MainWorkspaceScreen::computerView() const { return _body->computerView(); }
QStackedWidget* MainWorkspaceScreen::viewStack() const { return _body->viewStack(); }
StatusBar* MainWorkspaceScreen::statusBar() const { return _body->statusBar(); }
EventLogPanel* MainWorkspaceScreen::eventLogPanel() const { return _body->eventLogPanel(); }

void MainWorkspaceScreen::_updateWindowTitle(const ProjectState& state) {
  const QString title = windowTitleFor(state);
  if (title == _title || !_window) return;
  _title = title;
  auto task = _window->setTitle(title);
  Q_UNUSED(task);
}

void MainWorkspaceScreen::keyPressEvent(QKeyEvent* event) {
  // Reached only by keys the focused view left (its table comes first); repeats fire too.
  const auto intent = screenIntentFor(event->key(), event->modifiers());
  if (!intent) {
    QWidget::keyPressEvent(event);
    return;
  }
  event->accept();
  runIntent(*intent);
}

void MainWorkspaceScreen::runIntent(_ScreenIntent intent) {
  const auto later = [](QCoro::Task<> task) { Q_UNUSED(task); };
  switch (intent) {
    case _ScreenIntent::newProject:
      later(newProjectAction(_container, this));
      break;
    case _ScreenIntent::openProject:
      later(openProjectAction(_container, this));
      break;
    case _ScreenIntent::saveProject:
      later(saveProjectAction(_container));
      break;
    case _ScreenIntent::saveAsProject:
      later(saveProjectAsAction(_container));
      break;
    case _ScreenIntent::exit:
      later(exitAction(_container, this, _window));
      break;
    case _ScreenIntent::refresh:
      refreshProjectorsAction(_container);
      break;
    case _ScreenIntent::showControls:
      showWorkspaceViewAction(_container, WorkspaceView::controls);
      break;
    case _ScreenIntent::showMonitoring:
      showWorkspaceViewAction(_container, WorkspaceView::monitoring);
      break;
    case _ScreenIntent::showComputerManager:
      showWorkspaceViewAction(_container, WorkspaceView::computerManager);
      break;
  }
}

void MainWorkspaceScreen::onWindowClose() {
  // One decision at a time: a second request while the question is open changes nothing.
  if (_closeInProgress) return;
  auto task = _handleCloseRequest();
  Q_UNUSED(task);
}

QCoro::Task<> MainWorkspaceScreen::_handleCloseRequest() {
  _closeInProgress = true;
  QPointer<MainWorkspaceScreen> self(this);
  std::shared_ptr<WindowManagementService> window = _window;
  _container.setAppClosing(true);
  if (!isVisible()) {
    if (window) co_await window->destroy();
    co_return;
  }
  const bool goOn = co_await TopMenuBar::confirmUnsavedChanges(_container, this);
  if (!self) co_return;
  if (goOn && window) {
    // The flag stays set: the window goes, and with it the application.
    const bool destroyed = co_await window->destroy();
    if (!self) co_return;
    if (destroyed) {
      _closeInProgress = false;
      co_return;
    }
  }
  _container.setAppClosing(false);
  _closeInProgress = false;
}

}  // namespace halvex
