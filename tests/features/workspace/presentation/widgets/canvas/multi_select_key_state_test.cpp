#include "features/workspace/presentation/widgets/canvas/multi_select_key_state.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>

namespace halvex {
namespace {

// A key event as the platform delivers it, with its scan code (left and right keys differ).
void key(QWidget* to, QEvent::Type type, int k, quint32 scanCode, Qt::KeyboardModifiers mods, bool repeat = false) {
  QKeyEvent e(type, k, mods, scanCode, 0, 0, QString(), repeat);
  QApplication::sendEvent(to, &e);
}

class MultiSelectKeyStateTest : public ::testing::Test {
 protected:
  QWidget elsewhere;  // any widget: the state follows every key event of the application
  MultiSelectKeyState state;
};

TEST_F(MultiSelectKeyStateTest, ControlOrMetaHeldAnywhere) {
  QSignalSpy changes(&state, &MultiSelectKeyState::changed);
  EXPECT_FALSE(state.isHeld());
  key(&elsewhere, QEvent::KeyPress, Qt::Key_Control, 37, Qt::ControlModifier);
  EXPECT_TRUE(state.isHeld());
  // Auto-repeat of the held key changes nothing and reports nothing.
  key(&elsewhere, QEvent::KeyRelease, Qt::Key_Control, 37, Qt::ControlModifier, true);
  key(&elsewhere, QEvent::KeyPress, Qt::Key_Control, 37, Qt::ControlModifier, true);
  key(&elsewhere, QEvent::KeyPress, Qt::Key_A, 38, Qt::ControlModifier);
  EXPECT_TRUE(state.isHeld());
  key(&elsewhere, QEvent::KeyRelease, Qt::Key_Control, 37, Qt::NoModifier);
  EXPECT_FALSE(state.isHeld());
  key(&elsewhere, QEvent::KeyPress, Qt::Key_Meta, 133, Qt::MetaModifier);
  EXPECT_TRUE(state.isHeld());
  key(&elsewhere, QEvent::KeyRelease, Qt::Key_Meta, 133, Qt::NoModifier);
  EXPECT_FALSE(state.isHeld());
  EXPECT_EQ(changes.size(), 4);  // only real changes
}

TEST_F(MultiSelectKeyStateTest, ReleasingOneOfTwoControlKeysKeepsItHeld) {
  key(&elsewhere, QEvent::KeyPress, Qt::Key_Control, 37, Qt::ControlModifier);   // left
  key(&elsewhere, QEvent::KeyPress, Qt::Key_Control, 105, Qt::ControlModifier);  // right
  key(&elsewhere, QEvent::KeyRelease, Qt::Key_Control, 37, Qt::ControlModifier);
  EXPECT_TRUE(state.isHeld());
  key(&elsewhere, QEvent::KeyRelease, Qt::Key_Control, 105, Qt::NoModifier);
  EXPECT_FALSE(state.isHeld());
}

TEST_F(MultiSelectKeyStateTest, AKeyWithoutTheModifierOrTheApplicationComingBackClearsIt) {
  key(&elsewhere, QEvent::KeyPress, Qt::Key_Control, 37, Qt::ControlModifier);
  key(&elsewhere, QEvent::KeyPress, Qt::Key_B, 56, Qt::NoModifier);  // its release went elsewhere
  EXPECT_FALSE(state.isHeld());

  key(&elsewhere, QEvent::KeyPress, Qt::Key_Control, 37, Qt::ControlModifier);
  Q_EMIT qGuiApp->applicationStateChanged(Qt::ApplicationInactive);
  EXPECT_TRUE(state.isHeld());
  Q_EMIT qGuiApp->applicationStateChanged(Qt::ApplicationActive);
  EXPECT_FALSE(state.isHeld());
}

}  // namespace
}  // namespace halvex
