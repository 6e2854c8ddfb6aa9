/*
 * Runs a table of key and modifier pairs through screenIntentFor and compares each result with the
 * expected intent, or with nullopt where the main screen has to ignore the key.
 */
#include "features/workspace/presentation/screens/screen_intent.h"

#include <gtest/gtest.h>

namespace halvex {
namespace {

TEST(MainScreenKeysTest, KeyTable) {
  using I = ScreenIntent;
  const Qt::KeyboardModifiers ctrl = Qt::ControlModifier, shift = Qt::ShiftModifier, kp = Qt::KeypadModifier;
  struct Case {
    int key;
    Qt::KeyboardModifiers modifiers;
    // nullopt is the expected result for a near miss: Ctrl+Shift+Q, Meta+N and a plain 1 yield
    // nothing, while Ctrl+2 with the keypad flag still counts as Ctrl+2.
    std::optional<I> want;
  } cases[] = {
      {Qt::Key_N, ctrl, I::newProject},       {Qt::Key_O, ctrl, I::openProject},
      {Qt::Key_S, ctrl, I::saveProject},      {Qt::Key_S, ctrl | shift, I::saveAsProject},
      {Qt::Key_Q, ctrl, I::exit},             {Qt::Key_F5, {}, I::refresh},
      {Qt::Key_1, ctrl, I::showControls},     {Qt::Key_2, ctrl | kp, I::showMonitoring},
      {Qt::Key_3, ctrl, I::showComputerManager}, {Qt::Key_O, {}, std::nullopt},
      {Qt::Key_F5, ctrl, std::nullopt},       {Qt::Key_Q, ctrl | shift, std::nullopt},
      {Qt::Key_Z, ctrl, std::nullopt},        {Qt::Key_Y, ctrl, std::nullopt},
      {Qt::Key_N, Qt::MetaModifier, std::nullopt}, {Qt::Key_1, {}, std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(screenIntentFor(c.key, c.modifiers), c.want) << c.key << " " << int(c.modifiers);
}

}  // namespace
}  // namespace halvex
