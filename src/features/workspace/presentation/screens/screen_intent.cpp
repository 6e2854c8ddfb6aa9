/*
 * Finds the intent of a key press by scanning a small fixed table for a row that matches, and
 * gives nullopt when no row does.
 */
#include "features/workspace/presentation/screens/screen_intent.h"

namespace halvex {

std::optional<ScreenIntent> screenIntentFor(int key, Qt::KeyboardModifiers modifiers) {
  // Keypad digits carry their own flag, so without this mask Ctrl with keypad 1 would miss
  // showControls.
  const Qt::KeyboardModifiers m = modifiers & ~Qt::KeypadModifier;
  const Qt::KeyboardModifiers ctrl = Qt::ControlModifier;
  struct Entry {
    int key;
    Qt::KeyboardModifiers modifiers;
    ScreenIntent intent;
  };
  const Entry table[] = {
      {Qt::Key_N, ctrl, ScreenIntent::newProject},
      {Qt::Key_O, ctrl, ScreenIntent::openProject},
      {Qt::Key_S, ctrl, ScreenIntent::saveProject},
      {Qt::Key_S, ctrl | Qt::ShiftModifier, ScreenIntent::saveAsProject},
      {Qt::Key_Q, ctrl, ScreenIntent::exit},
      {Qt::Key_F5, Qt::NoModifier, ScreenIntent::refresh},
      {Qt::Key_1, ctrl, ScreenIntent::showControls},
      {Qt::Key_2, ctrl, ScreenIntent::showMonitoring},
      {Qt::Key_3, ctrl, ScreenIntent::showComputerManager},
  };
  // Modifiers are compared whole: Ctrl+Shift+S gives saveAsProject, while Ctrl+Shift+N gives
  // nothing.
  for (const Entry& e : table)
    if (e.key == key && e.modifiers == m) return e.intent;
  return std::nullopt;
}

}  // namespace halvex
