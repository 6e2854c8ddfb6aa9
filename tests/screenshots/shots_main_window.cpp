/*
 * Registers pictures of the whole window: each workspace view with and without the log, the four
 * menus, and the questions asked before a shutdown or over unsaved changes. View and menu shots
 * come from two small factories. The question shots first bring the project into a known state,
 * saved or with one card moved, because that decides which question appears. Shots that move a
 * card end in restoreFirstCard, which closes the dialogs, takes the move back and saves.
 */
#include "features/workspace/presentation/providers/app_settings_provider.h"
#include "features/workspace/presentation/providers/project_state_provider.h"
#include "features/workspace/presentation/providers/workspace_provider.h"
#include "features/workspace/presentation/widgets/window/main_toolbar.h"
#include "features/workspace/presentation/widgets/window/top_menu_bar.h"
#include "screenshots/shot_registry.h"

#include <QMenu>
#include <QAbstractButton>

namespace halvex::shots {
namespace {

// Sets both the view and the log panel every time, so no cleanup is needed: a log opened by one of
// these shots is closed by the next that does not ask for it.
Shot viewShot(const char* name, WorkspaceView view, int order, bool logs = false) {
  return Shot{QString::fromLatin1(name),
              [view, logs](ShotEnv& env) -> QCoro::Task<> {
                if (view == WorkspaceView::computerManager) co_await ensureDemoComputers(env);
                auto& settings = env.container->read(appSettingsProvider);
                settings.setWorkspaceView(view);
                settings.setShowLogs(logs);
              },
              {}, order};
}

// One menu of the bar, open.
Shot menuShot(const char* name, int menu, int order) {
  return Shot{QString::fromLatin1(name),
              [menu](ShotEnv& env) -> QCoro::Task<> {
                TopMenuBar* bar = env.screen->menuBar();
                // Making an action the active one opens its menu, and the null action in cleanup
                // ends that. The index counts the bar's actions from 0 and must be in range for
                // at().
                bar->setActiveAction(bar->actions().at(menu));
                co_return;
              },
              [](ShotEnv& env) { env.screen->menuBar()->setActiveAction(nullptr); }, order};
}

const AddShot controls{viewShot("main-controls", WorkspaceView::controls, 0)};
const AddShot monitoring{viewShot("main-monitoring", WorkspaceView::monitoring, 1)};
const AddShot computers{viewShot("main-computers", WorkspaceView::computerManager, 2)};
const AddShot logs{viewShot("main-controls-log", WorkspaceView::controls, 3, true)};
const AddShot logsComputers{viewShot("main-computers-log", WorkspaceView::computerManager, 4, true)};

const AddShot fileMenu{menuShot("menu-file", 0, 10)};
const AddShot editMenu{menuShot("menu-edit", 1, 11)};
const AddShot viewMenu{menuShot("menu-view", 2, 12)};
const AddShot helpMenu{menuShot("menu-help", 3, 13)};

// "关闭本电脑" in the computer view with the demo computers (the tool's process runner is a
// fake: nothing shuts down).
QCoro::Task<> pressShutdown(ShotEnv& env) {
  co_await ensureDemoComputers(env);
  env.container->read(appSettingsProvider).setWorkspaceView(WorkspaceView::computerManager);
  // Gives the toolbar time to follow the change of view before its button is looked up.
  co_await waitMs(100);
  // The button is found by its caption, so this string must change together with the toolbar's
  // text.
  env.screen->toolbar()->button(QStringLiteral("关闭本电脑"))->click();
}

// One card moved: the project has unsaved changes.
void moveFirstCard(ShotEnv& env) {
  auto& ws = env.container->read(workspaceProvider);
  if (ws.state().isEmpty()) return;
  // A copy, not a reference, because the calls below change the state it comes from.
  const ProjectorNode n = ws.state().front();
  // Must come before the move: it records the positions that the undo in restoreFirstCard goes
  // back to.
  ws.saveBeforeMove();
  ws.setNodePositionsFromDrag(n.id, QPointF(20, 0), {{n.id, QPointF(n.x, n.y)}});
  ws.endMove();
}

// Back to the project as it was, saved, so the next shots start from a clean project.
void restoreFirstCard(ShotEnv& env) {
  // Closes the open question first, so it does not stand over the project while the move is
  // undone.
  closeAllDialogs();
  auto& ws = env.container->read(workspaceProvider);
  if (ws.canUndo()) ws.undo();
  // Cleanup is a plain function and cannot await, so the save is only started here.
  auto save = env.container->read(projectStateProvider).saveProject();
  Q_UNUSED(save);
}

// Over a clean project "关闭本电脑" asks its own question.
const AddShot shutdownQuestion{Shot{QStringLiteral("question-shutdown"),
                                    [](ShotEnv& env) -> QCoro::Task<> {
                                      co_await ensureDemoComputers(env);
                                      auto& project = env.container->read(projectStateProvider);
                                      // A dirty project would bring up the unsaved-changes
                                      // question instead, as the last shot here shows, so it is
                                      // saved and awaited first.
                                      if (project.state().isDirty) co_await project.saveProject();
                                      co_await pressShutdown(env);
                                    },
                                    {}, 20}};

// The unsaved-changes question, over a project with one card moved.
const AddShot unsavedQuestion{Shot{QStringLiteral("question-unsaved"),
                                   [](ShotEnv& env) -> QCoro::Task<> {
                                     moveFirstCard(env);
                                     // The task is kept but not awaited: it waits for an answer
                                     // that nobody gives, and prepare has to return for the
                                     // picture to be taken.
                                     auto ask = TopMenuBar::confirmUnsavedChanges(*env.container, env.screen);
                                     Q_UNUSED(ask);
                                     co_return;
                                   },
                                   restoreFirstCard, 21}};

// "关闭本电脑" with unsaved changes asks about them first.
const AddShot shutdownUnsaved{Shot{QStringLiteral("question-shutdown-unsaved"),
                                   [](ShotEnv& env) -> QCoro::Task<> {
                                     // The move comes first, so the project is already dirty when
                                     // the button is pressed.
                                     moveFirstCard(env);
                                     co_await pressShutdown(env);
                                   },
                                   restoreFirstCard, 22}};

}  // namespace
}  // namespace halvex::shots
