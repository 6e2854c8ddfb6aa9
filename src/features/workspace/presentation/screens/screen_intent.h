#pragma once

#include <Qt>

#include <optional>

namespace halvex {

// What a key of the window's own table does.
enum class ScreenIntent {
  newProject,
  openProject,
  saveProject,
  saveAsProject,
  exit,
  refresh,
  showControls,
  showMonitoring,
  showComputerManager,
};

// The window's key table: one key with exactly these modifiers (the keypad flag aside).
std::optional<ScreenIntent> screenIntentFor(int key, Qt::KeyboardModifiers modifiers);

}  // namespace halvex
