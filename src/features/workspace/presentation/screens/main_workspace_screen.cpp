/*
 * Stacks menu bar, toolbar and body into the main screen and ties it to the window service: the
 * title follows the project state, and close requests arrive in onWindowClose. Keys that the
 * focused view leaves are turned into a ScreenIntent, and runIntent starts the matching action.
 * Closing raises the application's closing flag, asks about unsaved changes, then destroys the
 * window or lowers the flag again. Tasks started from plain methods are not awaited, so they may
 * finish long after the call that began them.
 */
#include "features/workspace/presentation/screens/main_workspace_screen.h"

#include "features/computer_manager/presentation/widgets/toolbar/computer_adding.h"
#include "features/workspace/presentation/providers/project_state_provider.h"
#include "features/workspace/presentation/providers/workspace_provider.h"
#include "features/workspace/presentation/screens/workspace_body.h"
#include "features/workspace/presentation/widgets/window/main_toolbar.h"
#include "features/workspace/presentation/widgets/window/top_menu_bar.h"
#include "features/workspace/presentation/widgets/window/workspace_actions.h"
#include "ui/dialogs/notices.h"

#include <QKeyEvent>
#include <QPointer>
#include <QVBoxLayout>

namespace halvex {

// A clean project without a file shows the bare application name. Without a file but with changes
// the name part is "New Project" followed by the dot; a saved file shows its name without the dot.
QString windowTitleFor(const ProjectState& state) {
  if (!state.currentFilePath && !state.isDirty) return QStringLiteral("Halvex");
  const QString name =
      state.currentFilePath ? ProjectStateNotifier::fileName(*state.currentFilePath) : QStringLiteral("New Project");
  return QStringLiteral("Halvex - ") + name + QStringLiteral(" ") + (state.isDirty ? QStringLiteral("● ") : QString());
}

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
  // `this` as the context object ends the connection with the screen, so the lambda cannot run on
  // a deleted one.
  connect(_toolbar, &MainToolbar::scanLanClicked, this, [this] { openScanLanDialog(_container, _toolbar); });
  connect(_toolbar, &MainToolbar::addComputerClicked, this, [this] { openAddComputerDialog(_container, _toolbar); });
  column->addWidget(_toolbar);
  _body = new WorkspaceBody(_container, this);
  // Stretch 1 gives the body the height that the two bars leave.
  column->addWidget(_body, 1);

  // Not added to the column, so it takes no space from the body.
  _notices = new NoticeHost(this);

  // Asks the container again instead of capturing `project`; a null result means there is no state
  // to show and the title stays.
  connect(&project, &StateHolder::stateChanged, this, [this] {
    if (auto* p = _container.peek(projectStateProvider)) _updateWindowTitle(p->state());
  });

  if (_window) {
    // Registered before closing is prevented, so that a request held back by the platform already
    // has a receiver here.
    _window->addListener(this);
    // Not awaited: from now on every close request of the platform comes here.
    auto task = _window->setPreventClose(true);
    Q_UNUSED(task);
  }
}

// The service is shared and can outlive the screen, so the listener pointer must be withdrawn.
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
  // The project state can change without changing the title, and this spares the platform a call.
  // Without a window, _title is not updated either.
  if (title == _title || !_window) return;
  _title = title;
  auto task = _window->setTitle(title);
  Q_UNUSED(task);
}

void MainWorkspaceScreen::keyPressEvent(QKeyEvent* event) {
  // Reached only by keys the focused view left (its table comes first); repeats fire too.
  const auto intent = screenIntentFor(event->key(), event->modifiers());
  if (!intent) {
    // The base class ignores a key it has no use for, which lets it travel on to the parent
    // widget.
    QWidget::keyPressEvent(event);
    return;
  }
  event->accept();
  runIntent(*intent);
}

void MainWorkspaceScreen::runIntent(ScreenIntent intent) {
  // Takes the task and drops it. A QCoro task starts when the action is called and is not
  // cancelled when its handle goes, so the action runs on by itself.
  const auto later = [](QCoro::Task<> task) { Q_UNUSED(task); };
  switch (intent) {
    case ScreenIntent::newProject:
      later(newProjectAction(_container, this));
      break;
    case ScreenIntent::openProject:
      later(openProjectAction(_container, this));
      break;
    case ScreenIntent::saveProject:
      later(saveProjectAction(_container));
      break;
    case ScreenIntent::saveAsProject:
      later(saveProjectAsAction(_container));
      break;
    case ScreenIntent::exit:
      later(exitAction(_container, this, _window));
      break;
    case ScreenIntent::refresh:
      refreshProjectorsAction(_container);
      break;
    case ScreenIntent::showControls:
      showWorkspaceViewAction(_container, WorkspaceView::controls);
      break;
    case ScreenIntent::showMonitoring:
      showWorkspaceViewAction(_container, WorkspaceView::monitoring);
      break;
    case ScreenIntent::showComputerManager:
      showWorkspaceViewAction(_container, WorkspaceView::computerManager);
      break;
  }
}

void MainWorkspaceScreen::onWindowClose() {
  // One decision at a time: a second request while the question is open changes nothing.
  if (_closeInProgress) return;
  // The coroutine runs at once up to its first await, so _closeInProgress is set before this call
  // returns and a second request finds it.
  auto task = _handleCloseRequest();
  Q_UNUSED(task);
}

QCoro::Task<> MainWorkspaceScreen::_handleCloseRequest() {
  _closeInProgress = true;
  // The screen can be deleted during an await. `self` shows that afterwards, and the local copy of
  // the service stays usable without touching a member.
  QPointer<MainWorkspaceScreen> self(this);
  std::shared_ptr<WindowManagementService> window = _window;
  _container.setAppClosing(true);
  // A hidden window asks no question and goes directly, with both flags left set.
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
    // Only the guard is lowered; the application still counts as closing.
    if (destroyed) {
      _closeInProgress = false;
      co_return;
    }
  }
  // Reached when the operator stays, when there is no window, or when destroying it failed. Both
  // flags go down, so work resumes and a later close request asks again.
  _container.setAppClosing(false);
  _closeInProgress = false;
}

}  // namespace halvex
