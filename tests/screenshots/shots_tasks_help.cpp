/*
 * Sets up the screenshots of the task, preferences and help dialogs. Each constant hands AddShot a
 * Shot with a name and a coroutine that opens a dialog on `env.screen` and, where needed, clicks
 * or fills it. The shots work on shared state: the task list in `env.container`, the open dialog
 * frames and the transition timings. The shots that show existing tasks therefore call
 * addDemoTasks first, code that looks up a dialog takes the last open frame right after opening
 * it, and the shot that changes the timings resets them in its second callback.
 */
#include "features/workspace/presentation/providers/scheduled_tasks_provider.h"
#include "ui/dialogs/dialog_frame.h"
#include "features/workspace/presentation/widgets/dialogs/help/help_dialogs.h"
#include "features/workspace/presentation/widgets/dialogs/preferences/preferences_dialogs.h"
#include "ui/theme/transitions.h"
#include "features/workspace/presentation/widgets/dialogs/tasks/hybrid_date_field.h"
#include "features/workspace/presentation/widgets/dialogs/tasks/scheduled_task_editor_dialog.h"
#include "features/workspace/presentation/widgets/dialogs/tasks/scheduled_tasks_dialog.h"
#include "features/workspace/presentation/widgets/dialogs/tasks/task_dialogs.h"
#include "screenshots/shot_registry.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QTabWidget>
#include <QVariantAnimation>

namespace halvex::shots {
namespace {

// Fills the task list once: a list that already holds tasks is left as it is, so the two callers
// can run in either order without adding t1 to t3 twice. The names are fixed texts, not built from
// the other fields, so a new day or time has to be written into the name too.
void addDemoTasks(ShotEnv& env) {
  auto& tasks = env.container->read(scheduledTasksProvider);
  if (!tasks.state().isEmpty()) return;
  ScheduledTask a;
  a.id = QStringLiteral("t1");
  a.name = QStringLiteral("开机 - All Projectors - Daily 08:00");
  a.command = QStringLiteral("PON");
  a.commandLabel = QStringLiteral("开机");
  a.timeOfDay = QStringLiteral("08:00");
  // Starts as a copy of `a`, so any field not set again below keeps the first task's value.
  ScheduledTask b = a;
  b.id = QStringLiteral("t2");
  b.name = QStringLiteral("快门关闭 - Main Stage - 周一, 周三, 周五 19:30");
  b.command = QStringLiteral("OSH:1");
  b.commandLabel = QStringLiteral("快门关闭");
  b.target = ScheduleTarget::group;
  b.targetGroupId = QStringLiteral("g1");
  b.scheduleType = ScheduleType::weekly;
  // The numbers match the days in the name: 1, 3 and 5 for 周一, 周三 and 周五, so Monday counts as 1.
  b.weekdays = QList<int>{1, 3, 5};
  b.timeOfDay = QStringLiteral("19:30");
  ScheduledTask c = a;
  c.id = QStringLiteral("t3");
  c.name = QStringLiteral("待机 - All Projectors - Once Mar 5, 2027 23:00");
  c.enabled = false;
  tasks.add(a);
  // The weekly task goes in second because the weekly editor shot asks for entry 1 of the list.
  tasks.add(b);
  tasks.add(c);
}

const AddShot taskList{Shot{QStringLiteral("dialog-tasks"),
                            [](ShotEnv& env) -> QCoro::Task<> {
                              addDemoTasks(env);
                              showScheduledTasksDialog(*env.container, env.screen);
                              // Nothing is awaited here, so this co_return is what makes the
                              // lambda a coroutine. Without it the body would run off its end with
                              // no Task to return.
                              co_return;
                            },
                            {}, 400}};

const AddShot taskEditor{Shot{QStringLiteral("dialog-task-editor-weekly"),
                              [](ShotEnv& env) -> QCoro::Task<> {
                                addDemoTasks(env);
                                auto* list = new ScheduledTasksDialog(*env.container, env.screen);
                                // No pointer to the dialog is kept after this coroutine, so it
                                // deletes itself when it is closed.
                                list->setAttribute(Qt::WA_DeleteOnClose);
                                list->openModal();
                                // Entry 1, counted from 0, is meant to be the weekly t2. Passing a
                                // task opens the editor on it, where openNewTaskEditor passes
                                // std::nullopt.
                                list->openEditor(env.container->read(scheduledTasksProvider).state().value(1));
                                co_return;
                              },
                              {}, 401}};

// Opens the editor by itself, without the list behind it and without a task. No field is filled
// before save(), so whatever the form demands is still absent when it is checked.
const AddShot taskEditorErrors{Shot{QStringLiteral("dialog-task-editor-messages"),
                                    [](ShotEnv& env) -> QCoro::Task<> {
                                      auto* editor = new ScheduledTaskEditorDialog(*env.container, env.screen, std::nullopt);
                                      editor->setAttribute(Qt::WA_DeleteOnClose);
                                      editor->openModal();
                                      editor->save();
                                      co_return;
                                    },
                                    {}, 402}};

// A new task's editor opened from the list, as the operator opens it.
ScheduledTaskEditorDialog* openNewTaskEditor(ShotEnv& env) {
  auto* list = new ScheduledTasksDialog(*env.container, env.screen);
  list->setAttribute(Qt::WA_DeleteOnClose);
  list->openModal();
  list->openEditor(std::nullopt);
  // Relies on the editor being the newest open frame. The cast gives null if another kind of
  // dialog is on top, which the callers test for. The dialog is not the caller's to delete.
  return qobject_cast<ScheduledTaskEditorDialog*>(DialogFrame::openFrames().last());
}

// Finds the button by object name at any depth below the dialog. A name that matches nothing is
// passed over without an error, so a renamed button shows up only as a changed picture.
void click(QWidget* dialog, const char* name) {
  if (auto* b = dialog->findChild<QAbstractButton*>(QString::fromLatin1(name))) b->click();
}

// Every row at once: an inline command, a group target, the weekly days and their messages.
const AddShot taskEditorEveryRow{Shot{QStringLiteral("dialog-task-editor-every-row"),
                                      [](ShotEnv& env) -> QCoro::Task<> {
                                        ScheduledTaskEditorDialog* editor = openNewTaskEditor(env);
                                        // This early co_return already makes the lambda a
                                        // coroutine, so none is needed at its end.
                                        if (!editor) co_return;
                                        editor->chooseCommand(QStringLiteral("__custom_inline__"));
                                        click(editor, "TargetGroup");
                                        // Comes before the day buttons: click() would skip any of
                                        // them that did not exist yet.
                                        click(editor, "Schedule2");
                                        for (const char* day : {"Day1", "Day2", "Day3", "Day4", "Day5"}) click(editor, day);
                                        // Saving comes last, so the form is checked with the
                                        // command, target, schedule and days all changed.
                                        editor->save();
                                      },
                                      {}, 403, 700}};

// A one-time task with the calendar open, placed against the main window.
const AddShot taskEditorCalendar{Shot{QStringLiteral("dialog-task-editor-calendar"),
                                      [](ShotEnv& env) -> QCoro::Task<> {
                                        ScheduledTaskEditorDialog* editor = openNewTaskEditor(env);
                                        if (!editor) co_return;
                                        editor->chooseCommand(QStringLiteral("PON"));
                                        click(editor, "Schedule0");
                                        // Gives the event loop 300 ms, so layout and timers set
                                        // off by the click can run before the calendar is placed.
                                        // The dialog has to stay open meanwhile, as `editor` is
                                        // used again afterwards.
                                        co_await waitMs(300);
                                        // This is a toggle, so it opens the calendar only because
                                        // nothing has opened it before.
                                        if (editor->dateField()) editor->dateField()->toggleCalendar();
                                      },
                                      {}, 404, 500}};

// Half way through the transitions: the inline rows sliding in, the group pill and a day
// button changing their look.
const AddShot taskEditorTransition{Shot{QStringLiteral("dialog-task-editor-transition"),
                                        [](ShotEnv& env) -> QCoro::Task<> {
                                          // Set before the editor exists, so that transitions
                                          // begun below are slow enough to be still running when
                                          // the loop at the end looks for them.
                                          transitionTimings() = {20000, 13000};
                                          ScheduledTaskEditorDialog* editor = openNewTaskEditor(env);
                                          if (!editor) co_return;
                                          click(editor, "Schedule2");
                                          // Lets work queued by the Schedule2 click run before the
                                          // command, target and day change.
                                          co_await waitMs(50);
                                          editor->chooseCommand(QStringLiteral("__custom_inline__"));
                                          click(editor, "TargetGroup");
                                          click(editor, "Day6");
                                          // Every running transition (slides and looks alike), frozen half way.
                                          for (auto* change : editor->findChildren<QVariantAnimation*>()) {
                                            // Finished or idle animations are left alone, since
                                            // setting their time would move widgets that are not
                                            // in transition.
                                            if (change->state() != QAbstractAnimation::Running) continue;
                                            change->pause();
                                            // Setting the time also updates the animated value, so
                                            // the widgets take their half-way look at once: a
                                            // duration of 20000 goes to 10000, one of 13000 to
                                            // 6500. The pause before it keeps the value there
                                            // until the picture is taken.
                                            change->setCurrentTime(change->duration() / 2);
                                          }
                                        },
                                        [](ShotEnv&) {
                                          // The timings are shared by the whole program; left
                                          // slow, they would carry over into later shots.
                                          transitionTimings() = {};
                                          closeAllDialogs();
                                        },
                                        405, 300}};

const AddShot preferencesGeneral{Shot{QStringLiteral("dialog-preferences-general"),
                                      [](ShotEnv& env) -> QCoro::Task<> {
                                        showPreferencesDialog(*env.container, env.screen);
                                        co_return;
                                      },
                                      {}, 410}};

const AddShot preferencesOsc{Shot{QStringLiteral("dialog-preferences-osc"),
                                  [](ShotEnv& env) -> QCoro::Task<> {
                                    showPreferencesDialog(*env.container, env.screen);
                                    // Index 1 is the second page. The page is chosen by position,
                                    // so reordering the tabs changes what this shot shows.
                                    if (auto* tabs = DialogFrame::openFrames().last()->findChild<QTabWidget*>())
                                      tabs->setCurrentIndex(1);
                                    co_return;
                                  },
                                  {}, 411}};

// Text with other characters pasted into the interval and a port: their digits stay.
const AddShot preferencesPasted{Shot{QStringLiteral("dialog-preferences-pasted"),
                                     [](ShotEnv& env) -> QCoro::Task<> {
                                       showPreferencesDialog(*env.container, env.screen);
                                       DialogFrame* dialog = DialogFrame::openFrames().last();
                                       auto* interval = dialog->findChild<QLineEdit*>(QStringLiteral("IntervalField"));
                                       // Without the field the shot still goes ahead, with the
                                       // dialog open and unchanged.
                                       if (!interval) co_return;
                                       // The insertion replaces the selected text. Without the
                                       // selection, the digits 120 would be added to those already
                                       // in the field.
                                       interval->selectAll();
                                       interval->insert(QStringLiteral("每 120 秒 (s)"));  // what a paste does
                                       co_return;
                                     },
                                     {}, 412}};

// Like the two shots after it, this one only opens its dialog and leaves it in its initial state.
const AddShot tutorial{Shot{QStringLiteral("dialog-tutorial"),
                            [](ShotEnv& env) -> QCoro::Task<> {
                              showConfigTutorialDialog(*env.container, env.screen);
                              co_return;
                            },
                            {}, 420}};
const AddShot shortcuts{Shot{QStringLiteral("dialog-shortcuts"),
                             [](ShotEnv& env) -> QCoro::Task<> {
                               showKeyboardShortcutsDialog(*env.container, env.screen);
                               co_return;
                             },
                             {}, 421}};
const AddShot about{Shot{QStringLiteral("dialog-about"),
                         [](ShotEnv& env) -> QCoro::Task<> {
                           showAboutDialog(*env.container, env.screen);
                           co_return;
                         },
                         {}, 422}};

}  // namespace
}  // namespace halvex::shots
