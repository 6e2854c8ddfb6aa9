#include "features/computer_manager/presentation/widgets/toolbar/computer_toolbar.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "core/platform/remote_shutdown.h"
#include "features/computer_manager/presentation/computer_view_harness.h"
#include "ui/controls/linear_progress.h"

namespace halvex {
namespace {

using test::computer;
using C = ComputerConnectionStatus;

class ComputerToolbarTest : public ::testing::Test {
 protected:
  void SetUp() override {
    bar = std::make_unique<ComputerToolbar>(h.container);
    bar->resize(1100, 48);
    bar->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(bar.get()));
  }
  void addThree() {
    h.addComputers({computer("1", "A", "127.0.0.2", C::online, 3), computer("2", "B", "127.0.0.3", C::booting),
                    computer("3", "C", "127.0.0.4", C::offline)});
  }
  // The three actions share one condition, so a test can ask once: a button that differs from the
  // wake button fails here.
  bool enabled() const {
    const bool wake = bar->wakeButton()->isEnabled();
    EXPECT_EQ(bar->shutdownButton()->isEnabled(), wake);
    EXPECT_EQ(bar->deleteButton()->isEnabled(), wake);
    return wake;
  }

  test::ComputerViewHarness h;
  std::unique_ptr<ComputerToolbar> bar;
};

TEST_F(ComputerToolbarTest, EmptyListShowsZerosAndDisabledActions) {
  EXPECT_FALSE(bar->selectAllBox()->isChecked());
  EXPECT_EQ(bar->shownCounts(), (QList<int>{0, 0, 0}));
  EXPECT_FALSE(enabled());
  EXPECT_FALSE(bar->selectedLabel()->isVisible());
  EXPECT_FALSE(bar->refreshBar()->isVisible());
  QTest::mouseClick(bar->selectAllBox(), Qt::LeftButton);
  EXPECT_FALSE(bar->selectAllBox()->isChecked()) << "nothing to select";
}

TEST_F(ComputerToolbarTest, BootingCountsAsOffline) {
  addThree();
  EXPECT_EQ(bar->shownCounts(), (QList<int>{3, 1, 2}));
  h.list().applyStatus(h.list().state()[1], C::online, 1);
  EXPECT_EQ(bar->shownCounts(), (QList<int>{3, 2, 1}));
}

TEST_F(ComputerToolbarTest, SelectAllBoxFollowsTheSelectionAndNeverShowsMixed) {
  addThree();
  // With true, selectNode toggles one row and leaves the others alone: below, the second call for
  // 3 takes it out again.
  h.list().selectNode("1", true);
  h.list().selectNode("2", true);
  EXPECT_FALSE(bar->selectAllBox()->isChecked());
  EXPECT_EQ(bar->selectAllBox()->checkState(), Qt::Unchecked);
  EXPECT_TRUE(bar->selectedLabel()->isVisible());
  EXPECT_EQ(bar->selectedLabel()->text(), "已选择 2 台");
  EXPECT_TRUE(enabled());

  h.list().selectNode("3", true);
  EXPECT_TRUE(bar->selectAllBox()->isChecked());
  h.list().selectNode("3", true);
  EXPECT_FALSE(bar->selectAllBox()->isChecked());
  // With 2 of 3 selected the box is unchecked, so a click selects all three; the next click, from
  // checked, clears them.
  QTest::mouseClick(bar->selectAllBox(), Qt::LeftButton);
  EXPECT_EQ(h.selectedIds(), (QStringList{"1", "2", "3"}));
  EXPECT_TRUE(bar->selectAllBox()->isChecked());
  QTest::mouseClick(bar->selectAllBox(), Qt::LeftButton);
  EXPECT_TRUE(h.selectedIds().isEmpty());
  EXPECT_FALSE(bar->selectAllBox()->isChecked());
  EXPECT_FALSE(bar->selectedLabel()->isVisible());
  EXPECT_FALSE(enabled());
}

TEST_F(ComputerToolbarTest, ProgressBarShowsWhileARefreshRuns) {
  addThree();
  // Set before refreshAll() so that the probes stay unanswered and the refresh is still running
  // when the bar is looked at.
  h.prober->hold = true;
  auto refresh = h.list().refreshAll();
  EXPECT_TRUE(bar->refreshBar()->isVisible());
  EXPECT_TRUE(bar->refreshBar()->isIndeterminate());
  EXPECT_EQ(bar->refreshBar()->size(), QSize(140, 6));
  h.prober->release();
  QCoro::waitFor(std::move(refresh));
  EXPECT_FALSE(bar->refreshBar()->isVisible());
}

struct ActionCase {
  const char* name;
  QPushButton* (ComputerToolbar::*button)() const;
  const char* title;
  const char* text;
};

TEST_F(ComputerToolbarTest, EachActionAsksAndStartsOnlyOnConfirm) {
  const ActionCase cases[] = {
      {"wake", &ComputerToolbar::wakeButton, "确认开机", "确定要远程唤醒选中的 2 台电脑吗？"},
      {"shutdown", &ComputerToolbar::shutdownButton, "确认关机", "确定要远程关闭选中的 2 台电脑吗？"},
      {"delete", &ComputerToolbar::deleteButton, "确认删除", "确定要删除选中的 2 台电脑吗？"},
  };
  addThree();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Selecting toggles, and the round before left 1 and 3 selected; without this reset the two
    // calls would deselect them and the button would be disabled.
    h.list().deselectAll();
    h.list().selectNode("1", true);
    h.list().selectNode("3", true);
    const auto before = h.list().state();
    const auto callsBefore = h.runner->calls().size();

    h.questions->dismiss();
    QTest::mouseClick((bar.get()->*c.button)(), Qt::LeftButton);
    h.settle();
    ASSERT_FALSE(h.questions->asked.isEmpty());
    const Question q = h.questions->asked.last();
    EXPECT_EQ(q.title, c.title);
    EXPECT_EQ(q.text, c.text);
    ASSERT_EQ(q.buttons.size(), 2);
    EXPECT_EQ(q.buttons[0].caption, "取消");
    EXPECT_EQ(q.buttons[1].caption, "确认");
    EXPECT_EQ(h.list().state(), before) << "closed without an answer: nothing";
    h.questions->answer("cancel");
    QTest::mouseClick((bar.get()->*c.button)(), Qt::LeftButton);
    h.settle();
    EXPECT_EQ(h.list().state(), before) << "cancelled: nothing";
    EXPECT_EQ(h.runner->calls().size(), callsBefore);
  }
  EXPECT_FALSE(h.wolReceiver.hasPendingDatagrams()) << "no packet without a confirmation";

  // Wake: the offline computer gets the packet, the online one is skipped.
  h.questions->answer("confirm");
  // Computers 1 and 3 are still selected from the last round, one online and one offline, so both
  // the packet and the skip show up. The waits below let the event loop run while the datagram
  // arrives.
  QTest::mouseClick(bar->wakeButton(), Qt::LeftButton);
  EXPECT_TRUE(QTest::qWaitFor([&] { return h.wolReceiver.hasPendingDatagrams(); }, 2000));
  EXPECT_TRUE(QTest::qWaitFor([&] { return h.logMessages().contains("发送唤醒命令"); }, 2000));
  EXPECT_TRUE(h.logMessages().contains("设备已在线，跳过唤醒"));

  // Shut down: the online computer gets the command through the process runner.
  h.questions->answer("confirm");
  QTest::mouseClick(bar->shutdownButton(), Qt::LeftButton);
  EXPECT_TRUE(QTest::qWaitFor([&] { return h.logMessages().contains("发送关机命令"); }, 2000));
  const auto calls = h.runner->calls();
  // One call for two selected computers: the offline one gets no command. Stopping here also keeps
  // calls[0] from being read out of an empty list.
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_TRUE(calls[0].arguments.join(' ').contains("127.0.0.2")) << calls[0].arguments.join(' ').toStdString();

  // Delete: the two selected go.
  h.questions->answer("confirm");
  QTest::mouseClick(bar->deleteButton(), Qt::LeftButton);
  h.settle();
  ASSERT_EQ(h.list().state().size(), 1);
  EXPECT_EQ(h.list().state()[0].id, "2");
  EXPECT_EQ(h.logMessages().last(), "删除电脑：2 台");
}

TEST_F(ComputerToolbarTest, QuestionsAreTheConfirmationKinds) {
  addThree();
  h.list().selectAll();
  for (QPushButton* b : {bar->wakeButton(), bar->shutdownButton(), bar->deleteButton()}) {
    h.questions->dismiss();
    QTest::mouseClick(b, Qt::LeftButton);
  }
  h.settle();
  // Questions are recorded in the order of the clicks, so index 0 is wake, 1 shut down and 2
  // delete. Dismissing each one leaves the list and the selection as they were, which keeps the
  // later buttons enabled and the number in the text at 3.
  ASSERT_EQ(h.questions->asked.size(), 3);
  EXPECT_EQ(h.questions->asked[0].buttons[1].style, ButtonStyle::filled);
  EXPECT_EQ(h.questions->asked[1].buttons[1].style, ButtonStyle::destructive);
  EXPECT_EQ(h.questions->asked[2].buttons[1].style, ButtonStyle::destructive);
  EXPECT_TRUE(h.questions->asked[0].text.contains(" 3 台"));
}

}  // namespace
}  // namespace halvex
