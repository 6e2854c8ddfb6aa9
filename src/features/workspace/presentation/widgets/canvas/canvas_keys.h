#pragma once

#include <QString>
#include <Qt>
#include <optional>

#include "core/commands/projector_command.h"

namespace halvex {

enum class CanvasKeyAction { selectAll, deselectAll, deleteSelection, undo, redo, sendCommand };

struct CanvasKeyIntent {
  CanvasKeyAction action = CanvasKeyAction::sendCommand;
  std::optional<ProjectorCommand> command;  // for sendCommand
  bool firesOnRepeat = false;               // the single keys repeat; the key sets act once per press
  bool operator==(const CanvasKeyIntent&) const = default;
};

// The canvas's key table: Ctrl or Meta with A, D, Z, Y; Delete; the arrows plain, with Shift
// and with Ctrl (lens shift at normal, fast and slow speed); I and O (shutter). Modifiers must
// match exactly (the keypad flag aside); anything else is not the canvas's.
std::optional<CanvasKeyIntent> canvasKeyIntent(int key, Qt::KeyboardModifiers modifiers);

}  // namespace halvex
