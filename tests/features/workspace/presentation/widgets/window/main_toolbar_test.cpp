/*
 * Drives the toolbar of the main workspace screen with mouse clicks and checks what they cause
 * elsewhere. Choosing a view segment changes the app settings, the page in the view stack and the
 * group of buttons shown, and the choice lasts to the next start. The computer buttons exist for
 * one view, so their tests select that segment first and then find a button by its caption.
 * Probing, questions and running processes go to fakes in the harness, which record what was asked
 * of them.
 */
#include "features/workspace/presentation/widgets/window/main_toolbar.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLineEdit>
#include <QStackedWidget>

#include "features/computer_manager/presentation/widgets/dialogs/add_computer_dialog.h"
#include "features/computer_manager/presentation/widgets/toolbar/computer_adding.h"
#include "features/workspace/presentation/providers/app_settings_provider.h"
#include "features/workspace/presentation/widgets/window/status_bar.h"
#include "support/gui_main_screen_harness.h"
#include "ui/dialogs/dialog_frame.h"
#include "ui/dialogs/notices.h"

namespace halvex {
namespace {

using test::MainScreenHarness;

// The loop ends on the controls view, so each click asks for a view other than the one before it,
// and the button checks below run while the computer buttons are hidden.
TEST(MainToolbarTest, ButtonsOfTheCurrentViewAndOneSegmentSelected) {
  MainScreenHarness h;
  MainToolbar* bar = h.screen->toolbar();
  EXPECT_EQ(bar->height(), MainToolbar::barHeight);
  struct Case {
    WorkspaceView view;
    bool projectorButtons;
  } cases[] = {
      {WorkspaceView::monitoring, true}, {WorkspaceView::computerManager, false}, {WorkspaceView::controls, true}};
  for (const auto& c : cases) {
    QTest::mouseClick(bar->viewSegment(c.view), Qt::LeftButton);
    EXPECT_EQ(h.container.read(appSettingsProvider).state().workspaceView, c.view);
    // The pages are stacked in the order of the enum, so its number is also the page index;
    // reordering either one alone would show the wrong page.
    EXPECT_EQ(h.screen->viewStack()->currentIndex(), int(c.view));
    EXPECT_EQ(bar->projectorButtons()->isVisible(), c.projectorButtons);
    EXPECT_EQ(bar->computerButtons()->isVisible(), !c.projectorButtons);
    // Counted over all three segments, so that an old segment left checked beside the new one is
    // noticed.
    int checked = 0;
    for (WorkspaceView v : {WorkspaceView::controls, WorkspaceView::monitoring, WorkspaceView::computerManager})
      checked += bar->viewSegment(v)->isChecked() ? 1 : 0;
    EXPECT_EQ(checked, 1);
    EXPECT_TRUE(bar->viewSegment(c.view)->isChecked());
  }
  const QStringList captions{"添加投影机", "管理分组", "定时任务", "扫描局域网", "添加电脑", "刷新状态", "关闭本电脑"};
  for (const QString& caption : captions) {
    // Looking up by caption also finds buttons of the hidden group, and those are enabled as well:
    // the view hides them but does not disable them.
    QAbstractButton* b = bar->button(caption);
    ASSERT_NE(b, nullptr) << caption.toStdString();
    EXPECT_EQ(b->focusPolicy(), Qt::NoFocus);
    EXPECT_TRUE(b->isEnabled());
  }
  EXPECT_EQ(bar->viewSegment(WorkspaceView::controls)->text(), QStringLiteral("控制面板"));
  EXPECT_EQ(bar->viewSegment(WorkspaceView::monitoring)->text(), QStringLiteral("监控视图"));
  EXPECT_EQ(bar->viewSegment(WorkspaceView::computerManager)->text(), QStringLiteral("电脑管理"));
}

TEST(MainToolbarTest, TheChosenViewIsTheOneShownAtTheNextStart) {
  // Both starts use this one folder. The first screen and its container are gone at the end of the
  // inner block, so the second start can know the view only from what was stored.
  test::TempUserFolder folder;
  {
    ProviderContainer container;
    test::ScreenFakes fakes;
    fakes.install(container);
    MainWorkspaceScreen screen(container, fakes.window);
    QTest::mouseClick(screen.toolbar()->viewSegment(WorkspaceView::computerManager), Qt::LeftButton);
  }
  ProviderContainer container;
  test::ScreenFakes fakes;
  fakes.install(container);
  MainWorkspaceScreen screen(container, fakes.window);
  EXPECT_EQ(screen.viewStack()->currentIndex(), 2);
  EXPECT_TRUE(screen.toolbar()->viewSegment(WorkspaceView::computerManager)->isChecked());
  // This second screen is never shown, so isVisible() would be false for everything in it.
  // isVisibleTo() asks whether the group would be visible if the screen were.
  EXPECT_TRUE(screen.toolbar()->computerButtons()->isVisibleTo(&screen));
}

// Two computers are listed but only the first gets a prepared answer; both must still be asked.
TEST(MainToolbarTest, RefreshProbesEveryComputer) {
  MainScreenHarness h;
  auto& computers = h.container.read(computerListProvider);
  computers.addComputer(newComputer("A", "127.0.0.31", "", "", 1));
  computers.addComputer(newComputer("B", "127.0.0.32", "", "", 2));
  ASSERT_NE(h.fakes.prober, nullptr);
  h.fakes.prober->answers[QStringLiteral("127.0.0.31")] = {test::FakeComputerProber::Status::online, 3};
  // Emptied after the computers were added, so that only requests made from the clicks on count.
  h.fakes.prober->requests.clear();
  QTest::mouseClick(h.screen->toolbar()->viewSegment(WorkspaceView::computerManager), Qt::LeftButton);
  QTest::mouseClick(h.screen->toolbar()->button(QStringLiteral("刷新状态")), Qt::LeftButton);
  // The requests and then the answers arrive through the event loop, so each is awaited for up to
  // a second. The first wait shows that the probes were sent, the second that an answer reached
  // the list.
  ASSERT_TRUE(QTest::qWaitFor([&] { return h.fakes.prober->requests.size() >= 2; }, 1000));
  EXPECT_TRUE(QTest::qWaitFor(
      [&] { return computers.state().front().connectionStatus == ComputerConnectionStatus::online; }, 1000));
}

// "添加电脑" is the computer manager's dialog, which the window opens for the toolbar: it
// knows the addresses in the list, and what it describes is added as a new record.
TEST(MainToolbarTest, AddComputerOpensTheComputerManagersDialogThroughTheWindow) {
  MainScreenHarness h;
  auto& computers = h.container.read(computerListProvider);
  computers.addComputer(newComputer("A", "127.0.0.31", "", "", 1));
  QTest::mouseClick(h.screen->toolbar()->viewSegment(WorkspaceView::computerManager), Qt::LeftButton);
  QTest::mouseClick(h.screen->toolbar()->button(QStringLiteral("添加电脑")), Qt::LeftButton);
  ASSERT_EQ(DialogFrame::openFrames().size(), 1);
  // Gives null if the open frame is some other dialog, which the next assertion catches before the
  // fields are used.
  auto* dialog = qobject_cast<AddComputerDialog*>(DialogFrame::openFrames().last());
  ASSERT_NE(dialog, nullptr);
  dialog->nameField()->setText(QStringLiteral("B"));
  // The address of the computer already listed. Submitting has to show the message, keep the
  // dialog open and add nothing.
  dialog->ipField()->setText(QStringLiteral("127.0.0.31"));
  dialog->macField()->setText(QStringLiteral("00:11:22:33:44:55"));
  QTest::mouseClick(dialog->submitButton(), Qt::LeftButton);
  EXPECT_TRUE(dialog->shownMessages().contains(QStringLiteral("该IP已存在")));
  EXPECT_EQ(computers.state().size(), 1);
  // Only the address is changed; the name and the MAC typed before are still in the dialog, so the
  // second submit goes through.
  dialog->ipField()->setText(QStringLiteral("127.0.0.32"));
  QTest::mouseClick(dialog->submitButton(), Qt::LeftButton);
  EXPECT_TRUE(DialogFrame::openFrames().isEmpty());
  ASSERT_EQ(computers.state().size(), 2);
  // New records go to the end of the list. This one starts unselected and offline, as nothing has
  // probed it yet.
  const ComputerNode& added = computers.state().back();
  EXPECT_EQ(added.name, QStringLiteral("B"));
  EXPECT_EQ(added.ipAddress, QStringLiteral("127.0.0.32"));
  EXPECT_FALSE(added.isSelected);
  EXPECT_EQ(added.connectionStatus, ComputerConnectionStatus::offline);
}

// "关闭本电脑": unsaved changes are asked about first (the forced shutdown would lose them),
// then the shutdown question; only "确认关闭" runs the command. No test shuts anything down:
// the process runner is a fake.
TEST(MainToolbarTest, ShuttingDownThisComputer) {
  struct Case {
    const char* name;
    bool dirty;
    // Replies in the order the questions come. An empty list means that no button is chosen, which
    // has to count as a cancel.
    QStringList answers;
    bool runs;
    int questions;
  } cases[] = {
      {"clean, cancel", false, {"cancel"}, false, 1},
      {"clean, closed beside", false, {}, false, 1},
      {"clean, confirm", false, {"confirm"}, true, 1},
      {"changes, cancel first", true, {"cancel"}, false, 1},
      {"changes, discard, confirm", true, {"discard", "confirm"}, true, 2},
      {"changes, discard, cancel", true, {"discard", "cancel"}, false, 2},
  };
  for (const auto& c : cases) {
    MainScreenHarness h;
    if (c.dirty) h.makeDirty();
    for (const QString& a : c.answers) h.questions()->answer(a);
    // The fake command fails with exit code 1 in every case that runs it, which the last check of
    // the loop relies on.
    h.fakes.processes->setHandler([](const test::ProcessCall&) { return test::FakeProcessRunner::exited(1); });
    QTest::mouseClick(h.screen->toolbar()->viewSegment(WorkspaceView::computerManager), Qt::LeftButton);
    QTest::mouseClick(h.screen->toolbar()->button(QStringLiteral("关闭本电脑")), Qt::LeftButton);
    // Lets the event loop run, since the questions and the command may finish after the click has
    // returned.
    QTest::qWait(5);
    EXPECT_EQ(h.questions()->asked.size(), c.questions) << c.name;
    // False only when there are changes and the single answer cancels the first question, so the
    // shutdown question never comes. With "discard" and a second answer it does come, and without
    // changes it is the first and only one.
    const bool shutdownAsked = !(c.dirty && c.answers.size() == 1);
    // The shutdown question, if asked, is the last one, and the one about unsaved changes is the
    // first. Each case asks at least one.
    const Question& last = h.questions()->asked.back();
    if (shutdownAsked) {
      EXPECT_EQ(last.title, QStringLiteral("确认关闭本机")) << c.name;
      EXPECT_EQ(last.text, QStringLiteral("确定要关闭本台电脑吗？此操作无法撤销！"));
      EXPECT_TRUE(last.warning);
      EXPECT_TRUE(last.dismissible);
      ASSERT_EQ(last.buttons.size(), 2);
      EXPECT_EQ(last.buttons[0].caption, QStringLiteral("取消"));
      EXPECT_EQ(last.buttons[1].caption, QStringLiteral("确认关闭"));
      EXPECT_EQ(last.buttons[1].style, ButtonStyle::destructive);
    }
    if (c.dirty) {
      EXPECT_EQ(h.questions()->asked.front().title, QStringLiteral("未保存的更改")) << c.name;
    }
    const auto calls = h.fakes.processes->calls();
    if (c.runs) {
      // One command and no more; in the cases that are cancelled the runner must not have been
      // called at all.
      ASSERT_EQ(calls.size(), 1u) << c.name;
      EXPECT_EQ(calls[0].program, QStringLiteral("systemctl"));
      EXPECT_EQ(calls[0].arguments, QStringList{QStringLiteral("poweroff")});
    } else {
      EXPECT_TRUE(calls.empty()) << c.name;
    }
    // A failing command is not reported.
    EXPECT_TRUE(NoticeHost::of(h.screen.get())->texts().isEmpty()) << c.name;
  }
}

}  // namespace
}  // namespace halvex
