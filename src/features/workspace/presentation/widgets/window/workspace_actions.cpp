/*
 * Runs the main window's commands, most of them as coroutines over the container's providers. The
 * four that would drop the open project put the unsaved-changes question first, and go on only
 * when it answers true and the widget under it still exists. Saving, polling and switching the
 * view act without asking. The container is held by reference across the waits, so it must outlive
 * them.
 */
#include "features/workspace/presentation/widgets/window/workspace_actions.h"

#include "features/workspace/presentation/providers/app_settings_provider.h"
#include "features/workspace/presentation/providers/project_state_provider.h"
#include "features/workspace/presentation/providers/workspace_provider.h"
#include "features/workspace/presentation/widgets/window/top_menu_bar.h"

#include <QPointer>
#include <QWidget>

namespace halvex {

QCoro::Task<> newProjectAction(ProviderContainer& container, QWidget* from) {
  // Wrapped before the wait, since the widget may be deleted while the question is open: the
  // pointer then turns null and the answer no longer counts.
  QPointer<QWidget> guard(from);
  const bool goOn = co_await TopMenuBar::confirmUnsavedChanges(container, from);
  if (!guard || !goOn) co_return;
  container.read(projectStateProvider).newProject();
}

QCoro::Task<> openProjectAction(ProviderContainer& container, QWidget* from) {
  QPointer<QWidget> guard(from);
  const bool goOn = co_await TopMenuBar::confirmUnsavedChanges(container, from);
  if (!guard || !goOn) co_return;
  co_await container.read(projectStateProvider).pickAndOpenProject();
}

// `path` is taken by value because the coroutine suspends before using it, and a caller's string
// could be gone by then.
QCoro::Task<> openRecentProjectAction(ProviderContainer& container, QWidget* from, QString path) {
  QPointer<QWidget> guard(from);
  const bool goOn = co_await TopMenuBar::confirmUnsavedChanges(container, from);
  if (!guard || !goOn) co_return;
  co_await container.read(projectStateProvider).openProject(path);
}

QCoro::Task<> saveProjectAction(ProviderContainer& container) {
  co_await container.read(projectStateProvider).saveProject();
}

QCoro::Task<> saveProjectAsAction(ProviderContainer& container) {
  co_await container.read(projectStateProvider).saveProjectAs();
}

QCoro::Task<> exitAction(ProviderContainer& container, QWidget* from, std::shared_ptr<WindowManagementService> window) {
  QPointer<QWidget> guard(from);
  const bool goOn = co_await TopMenuBar::confirmUnsavedChanges(container, from);
  // A null service is noticed only here, after the question, and ends the action with nothing
  // closed.
  if (!guard || !goOn || !window) co_return;
  co_await window->destroy();
}

void refreshProjectorsAction(ProviderContainer& container) { container.read(workspaceProvider).poller().pollAllProjectors(); }

void showWorkspaceViewAction(ProviderContainer& container, WorkspaceView view) {
  container.read(appSettingsProvider).setWorkspaceView(view);
}

}  // namespace halvex
