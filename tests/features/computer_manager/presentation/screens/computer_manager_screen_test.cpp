/*
 * Sends synthetic key presses, clicks and a double click to the computer screen and checks the
 * effect on the list, the log, the prober and the parent window. The fixture places the screen
 * inside a KeyRecorder, so a key the screen does not take travels up to that parent and is
 * recorded. Each test starts from three seeded computers held by the harness, whose container the
 * screen was built on. Results are read back from the harness, not from what the screen paints.
 */
#include "features/computer_manager/presentation/screens/computer_manager_screen.h"

#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "features/computer_manager/presentation/computer_view_harness.h"
#include "features/computer_manager/presentation/widgets/dialogs/add_computer_dialog.h"
#include "features/computer_manager/presentation/widgets/table/computer_table.h"

namespace halvex {
namespace {

using test::computer;
using C = ComputerConnectionStatus;

// Stands in for the main window: records the keys the view leaves to it (QTest presses the
// modifier keys on their own too; those are left out).
class KeyRecorder : public QWidget {
 public:
  QList<QKeyCombination> keys;

 protected:
  void keyPressEvent(QKeyEvent* e) override {
    const int k = e->key();
    if (k != Qt::Key_Control && k != Qt::Key_Shift && k != Qt::Key_Alt && k != Qt::Key_Meta)
      keys << e->keyCombination();
  }
};

class ComputerManagerScreenTest : public ::testing::Test {
 protected:
  // The window must be exposed before a test runs, since focus and key delivery depend on a window
  // that is really showing.
  void SetUp() override {
    window.resize(1000, 600);
    screen = new ComputerManagerScreen(h.container, &window);
    screen->setGeometry(window.rect());
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    h.addComputers({computer("1", "Alpha", "127.0.0.2", C::online, 3), computer("2", "Bravo", "127.0.0.3"),
                    computer("3", "Charlie", "127.0.0.4", C::booting)});
  }
  void press(Qt::Key key, Qt::KeyboardModifiers mods = {}) { QTest::keyClick(screen, key, mods); }

  // Members are destroyed in reverse order, so the window and its child screen go before the
  // harness that owns the container the screen uses.
  test::ComputerViewHarness h;
  KeyRecorder window;
  ComputerManagerScreen* screen = nullptr;
};

TEST_F(ComputerManagerScreenTest, TakesTheFocusWhenFirstShown) { EXPECT_TRUE(screen->hasFocus()); }

TEST_F(ComputerManagerScreenTest, CtrlASelectsAllAndDeleteDeletesAtOnce) {
  // Counted before the key press, so entries already logged do not disturb the comparison.
  const auto logged = h.logMessages().size();
  press(Qt::Key_Delete);
  EXPECT_EQ(h.list().state().size(), 3);
  EXPECT_EQ(h.logMessages().size(), logged) << "nothing selected: nothing logged";

  press(Qt::Key_A, Qt::ControlModifier);
  EXPECT_EQ(h.selectedIds(), (QStringList{"1", "2", "3"}));
  // With all three selected this takes 2 out again, leaving 1 and 3. That is why 2 survives and
  // the log speaks of two deletions.
  h.list().selectNode("2", true);
  // The Delete key of the numeric pad arrives with this modifier, and it has to work like the
  // plain one.
  press(Qt::Key_Delete, Qt::KeypadModifier);
  EXPECT_TRUE(h.questions->asked.isEmpty()) << "the key asks nothing";
  ASSERT_EQ(h.list().state().size(), 1);
  EXPECT_EQ(h.list().state()[0].id, "2");
  EXPECT_EQ(h.logMessages().last(), "删除电脑：2 台");
  EXPECT_TRUE(window.keys.isEmpty()) << "the view's keys stay with the view";
}

TEST_F(ComputerManagerScreenTest, F5RefreshesTheComputersAndStopsThere) {
  press(Qt::Key_F5);
  // The refresh runs asynchronously, so its requests and closing log entry are complete only after
  // this.
  h.settle();
  EXPECT_EQ(h.prober->requests.size(), 3u);
  EXPECT_EQ(h.logMessages().last(), "刷新状态完成：在线 1 台，启动中 1 台，离线 1 台");
  EXPECT_TRUE(window.keys.isEmpty()) << "the window's F5 (poll the projectors) never sees it";
}

TEST_F(ComputerManagerScreenTest, OtherKeysAndModifiersReachTheWindow) {
  // Each of these five presses differs from a handled shortcut in its key or its modifiers, so the
  // match must be exact: Ctrl+Shift+A is not Ctrl+A, and A alone selects nothing.
  press(Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier);
  press(Qt::Key_F5, Qt::ControlModifier);
  press(Qt::Key_Delete, Qt::ShiftModifier);
  press(Qt::Key_S, Qt::ControlModifier);
  press(Qt::Key_A);
  EXPECT_EQ(window.keys.size(), 5);
  EXPECT_TRUE(h.selectedIds().isEmpty());
  EXPECT_EQ(h.list().state().size(), 3);
  EXPECT_TRUE(h.prober->requests.empty());
}

TEST_F(ComputerManagerScreenTest, DoubleClickEditsTheComputer) {
  auto* table = screen->table();
  // Row 1 is Bravo, the second one seeded. Item views take mouse events on their viewport, and
  // visualRect gives viewport coordinates.
  QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, table->visualRect(table->model()->index(1, 2)).center());
  ASSERT_EQ(DialogFrame::openFrames().size(), 1);
  auto* dialog = qobject_cast<AddComputerDialog*>(DialogFrame::openFrames().last());
  ASSERT_TRUE(dialog);
  EXPECT_EQ(dialog->titleText(), "编辑电脑");
  EXPECT_EQ(dialog->submitButton()->text(), "保存");
  EXPECT_EQ(dialog->nameField()->text(), "Bravo");
  EXPECT_EQ(dialog->ipField()->text(), "127.0.0.3");
  EXPECT_EQ(dialog->macField()->text(), "00:11:22:33:44:55");
  dialog->nameField()->setText(" Bravo 2 ");
  dialog->ipField()->setText("127.0.0.2");  // another computer's address: accepted when editing
  dialog->macField()->setText("aa-bb-cc-dd-ee-0f");
  QTest::mouseClick(dialog->submitButton(), Qt::LeftButton);
  EXPECT_TRUE(DialogFrame::openFrames().isEmpty());
  // The edited computer keeps both its id and its place in the list.
  const ComputerNode& edited = h.list().state()[1];
  EXPECT_EQ(edited.id, "2");
  EXPECT_EQ(edited.name, "Bravo 2");
  EXPECT_EQ(edited.ipAddress, "127.0.0.2");
  EXPECT_EQ(edited.macAddress, "AA:BB:CC:DD:EE:0F");
  EXPECT_EQ(h.logMessages().last(), "更新电脑：Bravo 2");
  EXPECT_TRUE(h.prober->requests.empty()) << "a changed address waits for the next pass";
}

}  // namespace
}  // namespace halvex
