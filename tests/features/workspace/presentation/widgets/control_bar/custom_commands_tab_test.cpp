#include "features/workspace/presentation/widgets/control_bar/custom_commands_tab.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QLineEdit>
#include <QPushButton>

#include "core/platform/file_io.h"
#include "features/workspace/presentation/widgets/control_bar/control_bar_harness.h"
#include "features/workspace/presentation/widgets/control_bar/custom_command_tile.h"
#include "features/workspace/presentation/widgets/control_bar/drag_handle.h"
#include "features/workspace/presentation/widgets/dialogs/custom_commands/custom_command_dialog.h"
#include "ui/controls/elided_label.h"

namespace halvex {
namespace {

using test::BarHarness;
using test::nodeFor;
using test::spinUntil;

// The JSON is captured by value because the returned function runs after this one has returned.
// ASSERT_TRUE leaves only the lambda, so a failed write is recorded but the test itself goes on.
std::function<void(BarHarness&)> withCommands(QByteArray json) {
  return [json](BarHarness& h) {
    QDir().mkpath(h.folder.folder());
    ASSERT_TRUE(writeFileAtomically(h.folder.file(QStringLiteral("custom_commands.json")), json));
  };
}

// Ids, names and commands all differ, so a check can tell which entry was moved, run or edited.
const QByteArray threeCommands =
    R"([{"id":"1","name":"Alpha","command":"AAA"},{"id":"2","name":"Bravo","command":"BBB"},)"
    R"({"id":"3","name":"Charlie","command":"CCC"}])";

CustomCommandsTab* tabOf(BarHarness& h) {
  h.showTab(2);
  return h.bar->findChild<CustomCommandsTab*>();
}

QStringList names(CustomCommandsTab* tab) {
  QStringList out;
  for (auto* tile : tab->tiles()) out << tile->customCommand().name;
  return out;
}

QStringList storedNames(BarHarness& h) {
  QStringList out;
  for (const auto& c : h.ws.container.read(customCommandsProvider).state()) out << c.name;
  return out;
}

// Presses the handle of row `from`, moves in steps to `to` (in the window) and lets go.
void dragHandle(BarHarness& h, CustomCommandTile* from, QPoint to) {
  QWindow* window = h.window->windowHandle();
  const QPoint start = from->handle()->mapTo(h.window.get(), from->handle()->rect().center());
  QTest::mousePress(window, Qt::LeftButton, {}, start);
  for (int i = 1; i <= 4; ++i) QTest::mouseMove(window, start + (to - start) * i / 4);
  QTest::mouseRelease(window, Qt::LeftButton, {}, to);
}

TEST(CustomCommandsTabTest, EmptyTextUntilCommandsComeThenOneRowEachInOrder) {
  BarHarness h;
  CustomCommandsTab* tab = tabOf(h);
  ASSERT_NE(tab, nullptr);
  EXPECT_TRUE(tab->emptyText()->isVisible());
  EXPECT_EQ(tab->emptyText()->text(), QStringLiteral("暂无自定义命令"));
  EXPECT_TRUE(tab->addButton()->isVisible());
  EXPECT_EQ(tab->addButton()->text(), QStringLiteral("添加命令"));
  auto& store = h.ws.container.read(customCommandsProvider);
  ASSERT_TRUE(store.add(QStringLiteral("Lamp Eco"), QStringLiteral("VXX:LPMI0=+00001")));
  ASSERT_TRUE(store.add(QStringLiteral("Freeze"), QStringLiteral("OFZ:1")));
  EXPECT_FALSE(tab->emptyText()->isVisible());
  EXPECT_EQ(names(tab), (QStringList{"Lamp Eco", "Freeze"}));
  EXPECT_EQ(tab->tiles()[0]->commandLabel()->text(), QStringLiteral("VXX:LPMI0=+00001"));
}

TEST(CustomCommandsTabTest, OnlyTheHandleDragsAndTheDropPositionCountsTheListBeforeRemoval) {
  BarHarness h(withCommands(threeCommands));
  CustomCommandsTab* tab = tabOf(h);
  ASSERT_EQ(tab->tiles().size(), 3);
  // Pressing the name and moving is no drag.
  CustomCommandTile* first = tab->tiles()[0];
  QWindow* window = h.window->windowHandle();
  const QPoint onName = first->nameLabel()->mapTo(h.window.get(), first->nameLabel()->rect().center());
  QTest::mousePress(window, Qt::LeftButton, {}, onName);
  QTest::mouseMove(window, onName + QPoint(0, 150));
  QTest::mouseRelease(window, Qt::LeftButton, {}, onName + QPoint(0, 150));
  EXPECT_EQ(names(tab), (QStringList{"Alpha", "Bravo", "Charlie"}));

  // The first below the third: old 0, drop position 3, so it ends last (reorder(0, 2)
  // would leave it second).
  CustomCommandTile* third = tab->tiles()[2];
  dragHandle(h, first, third->mapTo(h.window.get(), QPoint(40, third->height() - 4)));
  spinUntil([] { return false; }, 10);
  EXPECT_EQ(names(tab), (QStringList{"Bravo", "Charlie", "Alpha"}));
  EXPECT_EQ(storedNames(h), names(tab));
  const auto saved = readWholeFile(h.folder.file(QStringLiteral("custom_commands.json")));
  ASSERT_TRUE(saved);
  EXPECT_LT(saved->indexOf("Charlie"), saved->indexOf("Alpha"));

  // The last above the first: old 2, drop position 0.
  dragHandle(h, tab->tiles()[2], tab->tiles()[0]->mapTo(h.window.get(), QPoint(40, 3)));
  spinUntil([] { return false; }, 10);
  EXPECT_EQ(names(tab), (QStringList{"Alpha", "Bravo", "Charlie"}));
  EXPECT_EQ(tab->shownDropIndex(), -1);
}

TEST(CustomCommandsTabTest, DeleteAsksFirstAndRemovesExactlyThatCommand) {
  // Two entries of one name, as a hand-edited file may hold.
  BarHarness h(withCommands(R"([{"id":"1","name":"Dup","command":"AAA"},{"id":"2","name":"Dup","command":"BBB"}])"));
  CustomCommandsTab* tab = tabOf(h);
  ASSERT_EQ(tab->tiles().size(), 2);
  h.questions->answer(QStringLiteral("cancel"));
  QTest::mouseClick(tab->tiles()[1]->deleteButton(), Qt::LeftButton);
  ASSERT_TRUE(spinUntil([&] { return h.questions->asked.size() == 1; }));
  const Question& q = h.questions->asked[0];
  EXPECT_EQ(q.title, QStringLiteral("删除命令"));
  EXPECT_EQ(q.text, QStringLiteral("确定要删除 \"Dup\" 吗？"));
  ASSERT_EQ(q.buttons.size(), 2);
  EXPECT_EQ(q.buttons[0].caption, QStringLiteral("取消"));
  EXPECT_EQ(q.buttons[1].caption, QStringLiteral("删除"));
  spinUntil([] { return false; }, 10);
  EXPECT_EQ(tab->tiles().size(), 2);

  h.questions->answer(QStringLiteral("confirm"));
  QTest::mouseClick(tab->tiles()[1]->deleteButton(), Qt::LeftButton);
  ASSERT_TRUE(spinUntil([&] { return tab->tiles().size() == 1; }));
  EXPECT_EQ(tab->tiles()[0]->customCommand().id, QStringLiteral("1"));

  h.questions->dismiss();  // closed beside the question: nothing
  QTest::mouseClick(tab->tiles()[0]->deleteButton(), Qt::LeftButton);
  spinUntil([] { return false; }, 10);
  ASSERT_EQ(tab->tiles().size(), 1);
  h.questions->answer(QStringLiteral("confirm"));
  QTest::mouseClick(tab->tiles()[0]->deleteButton(), Qt::LeftButton);
  ASSERT_TRUE(spinUntil([&] { return tab->tiles().isEmpty(); }));
  EXPECT_TRUE(tab->emptyText()->isVisible());
}

TEST(CustomCommandsTabTest, RunSendsToTheSelectionUnthrottledAndOnlyWhileEnabled) {
  auto fake = test::unprotectedFake(53);
  BarHarness h(withCommands(threeCommands));
  h.setNodes({nodeFor(*fake, "p")});
  CustomCommandsTab* tab = tabOf(h);
  CustomCommandTile* bravo = tab->tiles()[1];
  // Without selection only "运行" is disabled.
  EXPECT_FALSE(bravo->runButton()->isEnabled());
  EXPECT_TRUE(bravo->editButton()->isEnabled());
  EXPECT_TRUE(bravo->deleteButton()->isEnabled());
  EXPECT_TRUE(tab->addButton()->isEnabled());
  h.ws.ws->selectAll();
  ASSERT_TRUE(bravo->runButton()->isEnabled());
  QTest::mouseClick(bravo->runButton(), Qt::LeftButton);
  ASSERT_TRUE(spinUntil([&] { return fake->exchangeCount(QStringLiteral("BBB")) == 1; }));
  // A double click sends twice: nothing throttles custom commands.
  QTest::mouseClick(bravo->runButton(), Qt::LeftButton);
  QTest::mouseClick(bravo->runButton(), Qt::LeftButton);
  ASSERT_TRUE(spinUntil([&] { return fake->exchangeCount(QStringLiteral("BBB")) == 3; }));
  // A poll or a selection change does not rebuild the rows.
  h.ws.ws->deselectAll();
  EXPECT_EQ(tab->tiles()[1], bravo);
  EXPECT_FALSE(bravo->runButton()->isEnabled());
}

TEST(CustomCommandsTabTest, AddAndEditOpenTheEditor) {
  BarHarness h(withCommands(threeCommands));
  CustomCommandsTab* tab = tabOf(h);
  QTest::mouseClick(tab->addButton(), Qt::LeftButton);
  ASSERT_EQ(DialogFrame::openFrames().size(), 1);
  auto* add = qobject_cast<CustomCommandDialog*>(DialogFrame::openFrames().last());
  ASSERT_NE(add, nullptr);
  EXPECT_EQ(add->titleText(), QStringLiteral("添加命令"));
  EXPECT_TRUE(add->nameField()->text().isEmpty());
  add->reject();
  spinUntil([] { return false; }, 10);

  QTest::mouseClick(tab->tiles()[2]->editButton(), Qt::LeftButton);
  ASSERT_EQ(DialogFrame::openFrames().size(), 1);
  auto* edit = qobject_cast<CustomCommandDialog*>(DialogFrame::openFrames().last());
  ASSERT_NE(edit, nullptr);
  EXPECT_EQ(edit->titleText(), QStringLiteral("编辑命令"));
  EXPECT_EQ(edit->nameField()->text(), QStringLiteral("Charlie"));
  edit->commandField()->setText(QStringLiteral("CCC2"));
  QTest::mouseClick(edit->confirmButton(), Qt::LeftButton);
  ASSERT_TRUE(spinUntil([] { return DialogFrame::openFrames().isEmpty(); }));
  EXPECT_EQ(tab->tiles()[2]->commandLabel()->text(), QStringLiteral("CCC2"));
}

}  // namespace
}  // namespace halvex
