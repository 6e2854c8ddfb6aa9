/*
 * Runs the main screen against fakes for the window, the questions, the file dialogs and the
 * probes, and checks closing, keys, focus, title, layout and start-up. A test sends a key or a
 * close request, lets the event loop turn for a few milliseconds so that coroutines and delayed
 * focus requests can finish, and then reads the screen and the records of the fakes. Answers to
 * questions and dialogs have to be queued before the action that asks for them. One test uses the
 * real window service over a real window instead, and some start with the host hidden to see the
 * state before the first frame.
 */
#include "features/workspace/presentation/screens/main_workspace_screen.h"
#include "features/workspace/presentation/screens/workspace_body.h"

#include "ui/platform/qt_window_management_service.h"
#include "core/services/completion.h"
#include "features/computer_manager/presentation/screens/computer_manager_screen.h"
#include "features/workspace/presentation/providers/app_settings_provider.h"
#include "features/workspace/presentation/providers/custom_commands_provider.h"
#include "features/workspace/presentation/providers/scheduled_tasks_provider.h"
#include "features/workspace/presentation/widgets/canvas/projector_workspace.h"
#include "features/workspace/presentation/widgets/control_bar/control_bar.h"
#include "features/workspace/presentation/widgets/event_log/event_log_panel.h"
#include "features/workspace/presentation/widgets/event_log/event_log_rules.h"
#include "features/workspace/presentation/widgets/monitoring/monitoring_table.h"
#include "features/workspace/presentation/widgets/window/main_toolbar.h"
#include "features/workspace/presentation/widgets/window/status_bar.h"
#include "features/workspace/presentation/widgets/window/top_menu_bar.h"
#include "support/fake_projector.h"
#include "support/gui_main_screen_harness.h"

#include <QElapsedTimer>
#include <QToolButton>
#include <QFile>
#include <QLineEdit>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTableView>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace halvex {
namespace {

using test::MainScreenHarness;

// --- close handling -----------------------------------------------------------------------------

TEST(MainScreenCloseTest, EveryRoadOfTheCloseBox) {
  // Each row runs in a harness of its own. The window goes in three rows only: nothing to save,
  // discard, and a save that is written. A cancelled file dialog, a failed save, a failed question
  // and a dismissed one leave it open, so the changes are not lost.
  struct Case {
    const char* name;
    bool dirty;
    std::function<void(test::ScriptedQuestions&)> script;
    std::deque<std::optional<QString>> saveAnswers;  // the save dialog's answers; "" = a folder that is not there
    bool destroyed;
    int questions;
  } cases[] = {
      {"clean: closes at once", false, {}, {}, true, 0},
      {"changes, cancel", true, [](auto& q) { q.answer("cancel"); }, {}, false, 1},
      {"changes, discard", true, [](auto& q) { q.answer("discard"); }, {}, true, 1},
      {"changes, save, file dialog cancelled", true, [](auto& q) { q.answer("save"); }, {std::nullopt}, false, 1},
      {"changes, save that is written", true, [](auto& q) { q.answer("save"); }, {QStringLiteral("ok")}, true, 1},
      {"changes, save that fails", true, [](auto& q) { q.answer("save"); }, {QString()}, false, 1},
      {"changes, the question fails", true, [](auto& q) { q.fail(); }, {}, false, 1},
      {"changes, the question closed without an answer", true, [](auto& q) { q.dismiss(); }, {}, false, 1},
  };
  for (const auto& c : cases) {
    MainScreenHarness h;
    if (c.dirty) h.makeDirty();
    // The folder exists only once the harness does, so the placeholders of the table become real
    // paths here. An unset answer passes through unchanged and stands for a cancelled file dialog.
    for (auto answer : c.saveAnswers) {
      if (answer == QStringLiteral("ok")) {
        answer = h.folder.root() + QStringLiteral("/show.tovan");
      } else if (answer && answer->isEmpty()) {
        // Beneath a plain file: no folder can be made there.
        QFile file(h.folder.root() + QStringLiteral("/plain"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        answer = file.fileName() + QStringLiteral("/show.tovan");
      }
      h.fakes.dialogs->saveAnswers.push_back(answer);
    }
    if (c.script) c.script(*h.questions());
    const QString title = h.window().title;
    // Has to watch from before the request: for a cancelled close the flag goes up and down again,
    // and a later look at appClosing() would see only the end.
    QSignalSpy flag(&h.container, &ProviderContainer::appClosingChanged);

    EXPECT_FALSE(h.window().requestClose()) << c.name;  // prevent-close is on: never closed by itself
    // Lets the coroutine behind the close get through its question and save before the outcome is
    // read.
    QTest::qWait(5);
    EXPECT_EQ(h.window().destroyed, c.destroyed) << c.name;
    EXPECT_EQ(h.container.appClosing(), c.destroyed) << c.name;  // set, and cleared unless the window went
    ASSERT_FALSE(flag.isEmpty()) << c.name;
    EXPECT_TRUE(flag.first().first().toBool()) << c.name;
    EXPECT_EQ(h.questions()->asked.size(), c.questions) << c.name;
    if (c.questions > 0) {
      const Question& q = h.questions()->asked.front();
      EXPECT_EQ(q.title, QStringLiteral("未保存的更改"));
      EXPECT_FALSE(q.dismissible) << c.name;
    }
    if (!c.destroyed) {
      // The title was noted after makeDirty, so it still carries the unsaved mark: a failed or
      // cancelled save has not been taken for a finished one.
      EXPECT_EQ(h.window().title, title) << c.name;
      EXPECT_FALSE(h.screen->closeInProgress()) << c.name;
    }
  }
}

// A question that stays open until the test answers it.
class HeldQuestions : public QuestionService {
 public:
  // Records the question before it suspends, so a test can count questions right after
  // requestClose without running the event loop. The caller then waits at co_await until the test
  // completes answer. q is taken by value and so lives in the coroutine frame.
  QCoro::Task<QuestionOutcome> ask(QWidget*, Question q) override {
    asked.append(q);
    const auto outcome = co_await answer.wait();
    co_return outcome;
  }
  Completion<QuestionOutcome> answer;
  QList<Question> asked;
};

TEST(MainScreenCloseTest, TheFlagStaysSetWhileTheQuestionIsOpenAndASecondRequestAsksNothing) {
  MainScreenHarness h;
  auto held = std::make_shared<HeldQuestions>();
  h.container.invalidate(questionServiceProvider);
  h.container.overrideWith(questionServiceProvider, [held](ProviderContainer& c) { return new QuestionServiceHolder(c, held); });
  h.makeDirty();
  h.window().requestClose();
  EXPECT_TRUE(h.container.appClosing());
  // The first request is still suspended in ask, so this one must be swallowed instead of opening
  // a second question over the first.
  h.window().requestClose();
  EXPECT_EQ(held->asked.size(), 1);
  held->answer.complete(QuestionOutcome{QStringLiteral("cancel"), {}});
  QTest::qWait(5);
  EXPECT_FALSE(h.container.appClosing());
  EXPECT_FALSE(h.window().destroyed);
  // A later request asks again.
  h.window().requestClose();
  EXPECT_EQ(held->asked.size(), 2);
}

// Ctrl+Q and the close box both ask about unsaved changes but differ in appClosing: with discard
// the window goes here too, yet the flag is not raised even for a moment, which is why the spy
// must stay empty.
TEST(MainScreenCloseTest, ExitByKeyAsksButNeverSetsTheFlag) {
  for (const QString& answer : {QStringLiteral("discard"), QStringLiteral("cancel")}) {
    MainScreenHarness h;
    h.makeDirty();
    h.questions()->answer(answer);
    QSignalSpy flag(&h.container, &ProviderContainer::appClosingChanged);
    h.key(Qt::Key_Q, Qt::ControlModifier);
    QTest::qWait(5);
    EXPECT_EQ(h.window().destroyed, answer == QStringLiteral("discard"));
    EXPECT_EQ(h.questions()->asked.size(), 1);
    EXPECT_TRUE(flag.isEmpty());
    EXPECT_FALSE(h.container.appClosing());
    EXPECT_TRUE(h.fakes.dialogs->suggestedNames.isEmpty());  // nothing saved
  }
}

// The project is changed on purpose, as a clean one would not ask anyway. With the screen hidden
// the request is carried out within the call itself, so no wait stands before the checks.
TEST(MainScreenCloseTest, AScreenNoLongerShownGoesWithoutAQuestion) {
  MainScreenHarness h;
  h.makeDirty();
  h.screen->hide();
  h.window().requestClose();
  EXPECT_TRUE(h.window().destroyed);
  EXPECT_TRUE(h.container.appClosing());
  EXPECT_TRUE(h.questions()->asked.isEmpty());
}

// Resetting the screen runs its destructor while the window service lives on; its entry has to go
// with it, or the service would be left with a listener that no longer exists.
TEST(MainScreenCloseTest, RegistersAsListenerWithClosePreventedAndLeavesWhenGone) {
  MainScreenHarness h;
  EXPECT_TRUE(h.window().preventClose);
  ASSERT_EQ(h.window().listeners.size(), 1u);
  h.screen.reset();
  EXPECT_TRUE(h.window().listeners.empty());
}

// The real window service over a real window: its own close event reaches the question once,
// and a window destroyed by the exit road asks nothing more on its way out.
TEST(MainScreenCloseTest, TheRealWindowsOwnCloseEvent) {
  for (const bool viaExit : {false, true}) {
    test::TempUserFolder folder;
    ProviderContainer container;
    test::ScreenFakes fakes;
    fakes.install(container);
    // The window is destroyed by the road under test, not by the test. QPointer turns null when
    // that happens, which is what the wait further down relies on. The screen is a child of host
    // and goes with it.
    QPointer<QWidget> host = new QWidget;
    auto service = std::make_shared<QtWindowManagementService>(host);
    auto* screen = new MainWorkspaceScreen(container, service, host);
    (new QVBoxLayout(host))->addWidget(screen);
    host->resize(1000, 700);
    host->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(host));
    // Adding a projector marks the project as changed; without it neither close would ask.
    container.read(workspaceProvider).addProjectors({ProjectorEntry{.ip = QStringLiteral("127.0.0.1")}});

    fakes.questions->answer(QStringLiteral("cancel"));
    EXPECT_FALSE(host->close());
    QTest::qWait(5);
    EXPECT_TRUE(host->isVisible());
    EXPECT_FALSE(container.appClosing());

    fakes.questions->answer(QStringLiteral("discard"));
    if (viaExit) {
      QKeyEvent press(QEvent::KeyPress, Qt::Key_Q, Qt::ControlModifier);
      QApplication::sendEvent(screen, &press);
    } else {
      host->close();
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return host.isNull(); }, 1000));
    // One question for the cancelled close and one for the discarded one. A third would mean that
    // the window asked again while being destroyed.
    EXPECT_EQ(fakes.questions->asked.size(), 2);
    EXPECT_EQ(container.appClosing(), !viaExit);
    QTest::qWait(5);
  }
}

// --- keys -------------------------------------------------------------------------------------

// Waits until a projector stops receiving connections.
void settle(test::FakeProjector& fake) {
  // Below any real count, so the first reading cannot match: it takes two equal readings 60 ms
  // apart, with no connection open at the second. Counts of 2, 3, 3 end on the third reading.
  // After 3 seconds the function returns without failing, whatever the state.
  int last = -1;
  QElapsedTimer t;
  t.start();
  while (t.elapsed() < 3000) {
    const int now = fake.connectionCount();
    if (now == last && fake.openConnections() == 0) break;
    last = now;
    QTest::qWait(60);
  }
}

TEST(MainScreenKeysTest, F5PollsFromTheCanvasButNotFromTheComputerView) {
  MainScreenHarness h;
  test::FakeProjector fake;
  ASSERT_TRUE(fake.start());
  h.makeDirty(fake.ip(), fake.port());
  // Adding the projector sets off connections of its own; they must die down before resetRecord,
  // or they would pass for the result of F5.
  settle(fake);
  h.container.read(computerListProvider)
      .addComputer({.id = "pc", .name = "PC", .ipAddress = "127.0.0.9", .macAddress = "00:11:22:33:44:55"});

  QTest::qWait(5);
  ASSERT_EQ(h.screen->window()->focusWidget(), h.screen->canvas());
  fake.resetRecord();
  h.key(Qt::Key_F5);
  EXPECT_TRUE(QTest::qWaitFor([&] { return fake.connectionCount() > 0; }, 2000));
  settle(fake);

  h.key(Qt::Key_3, Qt::ControlModifier);
  QTest::qWait(5);
  ASSERT_EQ(h.screen->window()->focusWidget(), h.screen->computerView());
  fake.resetRecord();
  // Taken after the switch, so probes set off by adding the computer or showing the view do not
  // count. One computer in the list means one more request.
  const auto probes = h.fakes.prober->requests.size();
  h.key(Qt::Key_F5);
  // The absence of a connection cannot be waited for by a condition, hence a fixed time.
  QTest::qWait(200);
  EXPECT_EQ(h.fakes.prober->requests.size(), probes + 1) << "the computer view refreshes its computers";
  EXPECT_EQ(fake.connectionCount(), 0);
}

TEST(MainScreenKeysTest, ASwitchMovesTheFocusIntoTheViewAfterTheNextFrame) {
  MainScreenHarness h;
  QWidget* table = h.screen->monitoringTable()->view();  // the table's own focus proxy
  QTest::qWait(5);
  QWidget* canvas = h.screen->canvas();
  ASSERT_EQ(h.screen->window()->focusWidget(), canvas);  // the canvas asked for it when first shown

  h.key(Qt::Key_2, Qt::ControlModifier);
  EXPECT_EQ(h.screen->viewStack()->currentIndex(), 1);
  QTest::qWait(5);
  EXPECT_EQ(h.screen->window()->focusWidget(), table);

  // The request acts after the next frame, and only for the view still shown.
  h.container.read(appSettingsProvider).setShowLogs(true);
  QLineEdit* search = h.screen->eventLogPanel()->searchField();
  // The search field is the marker that keeps the focus while the requests are pending. Both are
  // made while view 1 is shown, so the one for view 0 must be dropped and the one for view 1 must
  // still get through.
  search->setFocus();
  h.screen->body()->requestViewFocus(0);
  h.screen->body()->requestViewFocus(1);
  EXPECT_EQ(h.screen->window()->focusWidget(), search);
  QTest::qWait(5);
  EXPECT_EQ(h.screen->window()->focusWidget(), table);
  // Arrow keys now go to the table; the canvas hears nothing.
  int canvasKeys = 0;
  // Returns false for each event, so the canvas would still receive its keys and the filter only
  // counts them.
  struct Counter : QObject {
    int* n;
    explicit Counter(int* c) : n(c) {}
    bool eventFilter(QObject*, QEvent* e) override {
      if (e->type() == QEvent::KeyPress) ++*n;
      return false;
    }
  } counter(&canvasKeys);
  canvas->installEventFilter(&counter);
  h.key(Qt::Key_Left);
  EXPECT_EQ(canvasKeys, 0);

  // Back again by the menu: the canvas has the focus again, and the views are the same ones.
  h.screen->menuBar()->entry(QStringLiteral("控制面板"))->trigger();
  QTest::qWait(5);
  EXPECT_EQ(h.screen->window()->focusWidget(), canvas);
  EXPECT_EQ(h.screen->canvas(), canvas);
}

// Whether the widget that really has the keyboard focus stands in view 0, 1 or 2.
bool focusInView(MainScreenHarness& h, int view) {
  // QApplication::focusWidget() names the widget that gets keys now and can be null, while
  // focusWidget() of a window only tells which child would get them once the window is active. The
  // scope is compared separately because isAncestorOf is false for the widget itself.
  QWidget* focused = QApplication::focusWidget();
  QWidget* scope = h.screen->body()->focusScope(view);
  return focused && (focused == scope || scope->isAncestorOf(focused));
}

TEST(MainScreenFocusTest, TheViewTheWindowOpensWithHoldsTheFocusAndSoDoesEveryViewSwitchedTo) {
  for (const WorkspaceView start : {WorkspaceView::controls, WorkspaceView::monitoring, WorkspaceView::computerManager}) {
    MainScreenHarness h(true, start);
    const int first = int(start);
    ASSERT_EQ(h.screen->viewStack()->currentIndex(), first);
    QTest::qWait(5);
    EXPECT_TRUE(focusInView(h, first)) << "opened in view " << first << ", the focus is on "
                                       << qPrintable(QApplication::focusWidget() ? QApplication::focusWidget()->objectName()
                                                                                 : QStringLiteral("nothing"));
    // Each view by its key, and back to the first: the window's keys work from every one.
    for (const int view : {(first + 1) % 3, (first + 2) % 3, first}) {
      h.key(Qt::Key_1 + view, Qt::ControlModifier);
      EXPECT_EQ(h.screen->viewStack()->currentIndex(), view) << "from view " << first;
      QTest::qWait(5);
      EXPECT_TRUE(focusInView(h, view)) << "switched to view " << view << " from " << first;
    }
  }
}

// Closing the panel takes the focused search field away. The focus is checked without a wait, so
// it must pass to the shown view within the same call; with no focused widget the window's keys
// would have nowhere to arrive.
TEST(MainScreenFocusTest, ClosingTheLogPanelWhileItsSearchHasTheFocusGivesTheFocusToTheView) {
  struct Case {
    const char* name;
    WorkspaceView view;
    std::function<void(MainScreenHarness&)> close;
  } cases[] = {
      {"its close button, canvas", WorkspaceView::controls,
       [](MainScreenHarness& h) { h.screen->eventLogPanel()->closeButton()->click(); }},
      {"the menu entry, monitoring", WorkspaceView::monitoring,
       [](MainScreenHarness& h) { h.screen->menuBar()->entry(QStringLiteral("显示日志"))->trigger(); }},
      {"its close button, computers", WorkspaceView::computerManager,
       [](MainScreenHarness& h) { h.screen->eventLogPanel()->closeButton()->click(); }},
  };
  for (const auto& c : cases) {
    MainScreenHarness h(true, c.view);
    const int view = int(c.view);
    h.container.read(appSettingsProvider).setShowLogs(true);
    ASSERT_NE(h.screen->eventLogPanel(), nullptr) << c.name;
    QTest::qWait(5);
    h.screen->eventLogPanel()->searchField()->setFocus(Qt::MouseFocusReason);
    ASSERT_EQ(QApplication::focusWidget(), h.screen->eventLogPanel()->searchField()) << c.name;

    c.close(h);
    EXPECT_EQ(h.screen->eventLogPanel(), nullptr) << c.name;
    EXPECT_TRUE(focusInView(h, view)) << c.name;
    // The window's keys still arrive: the next view by its key.
    const int next = (view + 1) % 3;
    h.key(Qt::Key_1 + next, Qt::ControlModifier);
    EXPECT_EQ(h.screen->viewStack()->currentIndex(), next) << c.name;
  }
}

TEST(MainScreenKeysTest, ExactModifiersKeypadAndRepeat) {
  MainScreenHarness h;
  QTest::qWait(5);
  auto view = [&] { return h.screen->viewStack()->currentIndex(); };

  h.key(Qt::Key_O);  // the canvas's own key; the window does nothing with it
  EXPECT_EQ(h.fakes.dialogs->openDialogs, 0);
  h.key(Qt::Key_O, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(h.fakes.dialogs->openDialogs, 0);
  h.key(Qt::Key_O, Qt::ControlModifier);
  QTest::qWait(5);
  EXPECT_EQ(h.fakes.dialogs->openDialogs, 1);  // clean project: no question first
  EXPECT_TRUE(h.questions()->asked.isEmpty());

  h.key(Qt::Key_2, Qt::ControlModifier | Qt::AltModifier);
  EXPECT_EQ(view(), 0);
  // Digits of the keypad carry KeypadModifier, which does not count when modifiers are compared,
  // whereas the added Alt above makes the shortcut miss.
  h.key(Qt::Key_2, Qt::ControlModifier | Qt::KeypadModifier);
  EXPECT_EQ(view(), 1);
  h.key(Qt::Key_3, Qt::ControlModifier, /*autoRepeat=*/true);
  EXPECT_EQ(view(), 2);

  h.key(Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
  h.key(Qt::Key_S, Qt::ControlModifier);
  QTest::qWait(5);
  // Save as, then save of a new project (which asks for a file too).
  EXPECT_EQ(h.fakes.dialogs->suggestedNames, (QStringList{"project.tovan", "project.tovan"}));

  h.makeDirty();
  h.questions()->answer(QStringLiteral("discard"));
  h.key(Qt::Key_N, Qt::ControlModifier);
  QTest::qWait(5);
  EXPECT_FALSE(h.project().state().isDirty);
  EXPECT_TRUE(h.workspace().state().isEmpty());
}

// --- title ------------------------------------------------------------------------------------

TEST(MainScreenTitleTest, TitleRule) {
  // The file name is what follows the last separator of either kind: the path that mixes both
  // gives c.tovan. Its letter case is kept. Without a path, a clean project shows the bare program
  // name and a changed one New Project.
  struct Case {
    std::optional<QString> path;
    bool dirty;
    QString want;
  } cases[] = {
      {std::nullopt, false, "Halvex"},
      {std::nullopt, true, "Halvex - New Project ● "},
      {QStringLiteral("C:\\shows\\a.tovan"), false, "Halvex - a.tovan "},
      {QStringLiteral("C:\\shows\\a.tovan"), true, "Halvex - a.tovan ● "},
      {QStringLiteral("/home/op/shows/b.TOVAN"), false, "Halvex - b.TOVAN "},
      {QStringLiteral("/home/op/mixed\\c.tovan"), true, "Halvex - c.tovan ● "},
  };
  for (const auto& c : cases) EXPECT_EQ(windowTitleFor(ProjectState{c.path, c.dirty, {}}), c.want) << c.want.toStdString();
}

TEST(MainScreenTitleTest, FollowsTheProjectThroughTheWindowService) {
  MainScreenHarness h;
  EXPECT_FALSE(h.window().calls.join(',').contains(QStringLiteral("setTitle")));  // not at start
  h.makeDirty();
  EXPECT_EQ(h.window().title, QStringLiteral("Halvex - New Project ● "));
  h.fakes.dialogs->saveAnswers.push_back(h.folder.root() + QStringLiteral("/a.tovan"));
  ASSERT_TRUE(QCoro::waitFor(h.project().saveProject()));
  EXPECT_EQ(h.window().title, QStringLiteral("Halvex - a.tovan "));
  h.project().newProject();
  EXPECT_EQ(h.window().title, QStringLiteral("Halvex"));
}

// --- layout -----------------------------------------------------------------------------------

TEST(MainScreenLayoutTest, MenuToolbarBodyAndTheThreeViews) {
  MainScreenHarness h;
  // Views 1 and 2 are built only after the first frame, so the checks below cannot rely on their
  // widgets before both are there.
  ASSERT_TRUE(
      QTest::qWaitFor([&] { return h.screen->body()->isViewBuilt(1) && h.screen->body()->isViewBuilt(2); }, 2000));
  auto* column = qobject_cast<QVBoxLayout*>(h.screen->layout());
  ASSERT_NE(column, nullptr);
  ASSERT_EQ(column->count(), 3);
  EXPECT_EQ(column->itemAt(0)->widget(), h.screen->menuBar());
  EXPECT_EQ(column->itemAt(1)->widget(), h.screen->toolbar());
  EXPECT_EQ(column->itemAt(2)->widget(), h.screen->body());
  QStackedWidget* views = h.screen->viewStack();
  ASSERT_EQ(views->count(), 3);
  EXPECT_TRUE(views->widget(0)->isAncestorOf(h.screen->canvas()));
  EXPECT_TRUE(views->widget(0)->isAncestorOf(h.screen->controlBar()));
  EXPECT_EQ(views->widget(1), h.screen->monitoringTable());
  EXPECT_EQ(views->widget(2), h.screen->computerView());
  // The status bar stands over the canvas, the control bar on the right.
  EXPECT_EQ(h.screen->statusBar()->geometry().bottom() + 1, h.screen->canvas()->geometry().top());
  EXPECT_GT(h.screen->controlBar()->geometry().left(), h.screen->canvas()->geometry().left());
  // The holders the screen names exist with it; the computer list although view 2 is hidden.
  EXPECT_NE(h.container.peek(projectStateProvider), nullptr);
  EXPECT_NE(h.container.peek(workspaceProvider), nullptr);
  EXPECT_NE(h.container.peek(scheduledTasksProvider), nullptr);
  EXPECT_NE(h.container.peek(computerListProvider), nullptr);
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(views->widget(i)->property("focusScope").toString(), QString::fromLatin1(WorkspaceBody::scopeNames[i]));
}

// --- start-up -----------------------------------------------------------------------------------

TEST(MainScreenStartTest, TheHiddenViewsComeAfterTheFirstFrameTheirHoldersAtOnce) {
  // With false the host stays hidden until show() below, so the state before the first frame can
  // be looked at.
  MainScreenHarness h(false);
  WorkspaceBody* body = h.screen->body();
  EXPECT_TRUE(body->isViewBuilt(0));
  EXPECT_FALSE(body->isViewBuilt(1));
  EXPECT_FALSE(body->isViewBuilt(2));
  // What the hidden views show runs from the start: the computer list probes already.
  EXPECT_NE(h.container.peek(computerListProvider), nullptr);
  EXPECT_NE(h.container.peek(computerRefreshingProvider), nullptr);
  EXPECT_NE(h.container.peek(customCommandsProvider), nullptr);
  EXPECT_NE(h.fakes.prober, nullptr);

  h.host->show();
  ASSERT_TRUE(QTest::qWaitFor([&] { return body->isViewBuilt(1) && body->isViewBuilt(2); }, 2000));
  QStackedWidget* views = h.screen->viewStack();
  ASSERT_EQ(views->count(), 3);
  EXPECT_EQ(views->currentIndex(), 0);
  EXPECT_TRUE(views->widget(0)->isVisible());
  EXPECT_FALSE(h.screen->monitoringTable()->isVisible());
  EXPECT_FALSE(h.screen->computerView()->isVisible());
}

TEST(MainScreenStartTest, AKeyBeforeTheFirstFrameFindsEveryViewBuiltAndTheViewTakesTheFocus) {
  MainScreenHarness h(false);
  h.host->show();
  QApplication::setActiveWindow(h.host);
  // The event loop has not run since show(), so the hidden views are still missing when the key
  // arrives. The switch has to build them itself, and it builds both, not just the one asked for.
  ASSERT_FALSE(h.screen->body()->isViewBuilt(2));
  h.key(Qt::Key_3, Qt::ControlModifier);  // to the root, which has the focus until the first turn
  EXPECT_TRUE(h.screen->body()->isViewBuilt(1));
  EXPECT_TRUE(h.screen->body()->isViewBuilt(2));
  EXPECT_EQ(h.screen->viewStack()->currentIndex(), 2);
  EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == h.screen->computerView(); }, 1000));
  h.key(Qt::Key_2, Qt::ControlModifier);
  EXPECT_TRUE(
      QTest::qWaitFor([&] { return QApplication::focusWidget() == h.screen->monitoringTable()->view(); }, 1000));
}

TEST(MainScreenStartTest, TheViewSavedAsCurrentIsBuiltAtStart) {
  for (const WorkspaceView saved : {WorkspaceView::monitoring, WorkspaceView::computerManager}) {
    const int index = int(saved);
    MainScreenHarness h(false, saved);
    EXPECT_TRUE(h.screen->body()->isViewBuilt(index)) << index;
    // The views besides the canvas are 1 and 2, so 3 - index names the other one: 1 gives 2, 2
    // gives 1.
    EXPECT_FALSE(h.screen->body()->isViewBuilt(3 - index)) << index;
    EXPECT_EQ(h.screen->viewStack()->currentIndex(), index);
    h.host->show();
    EXPECT_TRUE(QTest::qWaitFor([&] { return h.screen->body()->isViewBuilt(3 - index); }, 2000)) << index;
    EXPECT_EQ(h.screen->viewStack()->currentIndex(), index);
  }
}

TEST(MainScreenLayoutTest, TheLogPanelBelowTheViewsWithItsHeightLimit) {
  MainScreenHarness h;
  auto& settings = h.container.read(appSettingsProvider);
  EXPECT_EQ(h.screen->eventLogPanel(), nullptr);
  settings.setShowLogs(true);
  EventLogPanel* panel = h.screen->eventLogPanel();
  ASSERT_NE(panel, nullptr);
  QTest::qWait(5);
  EXPECT_GE(panel->geometry().top(), h.screen->viewStack()->geometry().bottom());
  for (const int windowHeight : {900, 420, 330, 250}) {
    // The limit depends on the height of the body, so that is read after the resize has been laid
    // out. The open panel has to follow as the window shrinks instead of keeping the limit it was
    // opened with.
    h.host->resize(1000, windowHeight);
    QTest::qWait(5);
    const int body = h.screen->body()->height();
    EXPECT_EQ(panel->maxHeight(), logPanelMaxHeight(body)) << windowHeight;
    EXPECT_LE(panel->height(), logPanelMaxHeight(body)) << windowHeight;
  }
  // The filter must differ from the default: if the panel were only hidden, osc would still be set
  // after reopening.
  panel->setFilter(LogFilter::osc);
  // The panel is gone after this, so the pointer in panel must not be used again and the getter is
  // asked anew.
  settings.setShowLogs(false);
  EXPECT_EQ(h.screen->eventLogPanel(), nullptr);
  settings.setShowLogs(true);
  ASSERT_NE(h.screen->eventLogPanel(), nullptr);
  EXPECT_EQ(h.screen->eventLogPanel()->filter(), LogFilter::all);  // a fresh panel
}

}  // namespace
}  // namespace halvex
