/*
 * Turns a key press into a canvas intent by trying three sets in turn: the Ctrl or Meta letters,
 * the plain single keys, then the arrows, whose modifier picks the lens speed. A key that one set
 * does not hold falls through to the next, and nullopt comes out when none takes it.
 */
#include "features/workspace/presentation/widgets/canvas/canvas_keys.h"

namespace halvex {

using namespace commands;

namespace {

// The arrows shift the lens: up and right are the positive directions.
std::optional<ProjectorCommand> lensCommand(int key, LensSpeed speed) {
  switch (key) {
    case Qt::Key_Up:
      return lensStep(LensAxis::shiftVertical, LensDirection::positive, speed);
    case Qt::Key_Down:
      return lensStep(LensAxis::shiftVertical, LensDirection::negative, speed);
    case Qt::Key_Left:
      return lensStep(LensAxis::shiftHorizontal, LensDirection::negative, speed);
    case Qt::Key_Right:
      return lensStep(LensAxis::shiftHorizontal, LensDirection::positive, speed);
    default:
      return std::nullopt;
  }
}

}  // namespace

std::optional<CanvasKeyIntent> canvasKeyIntent(int key, Qt::KeyboardModifiers modifiers) {
  const Qt::KeyboardModifiers m = modifiers & ~Qt::KeypadModifier;
  // Equality rather than a bit test, so Ctrl+Shift+Z is no undo, nor is Z with Ctrl and Meta
  // together.
  const bool command = m == Qt::ControlModifier || m == Qt::MetaModifier;
  if (command) {
    switch (key) {
      case Qt::Key_A:
        return CanvasKeyIntent{CanvasKeyAction::selectAll, {}, false};
      case Qt::Key_D:
        return CanvasKeyIntent{CanvasKeyAction::deselectAll, {}, false};
      case Qt::Key_Z:
        return CanvasKeyIntent{CanvasKeyAction::undo, {}, false};
      case Qt::Key_Y:
        return CanvasKeyIntent{CanvasKeyAction::redo, {}, false};
      default:
        // Must not return here: Ctrl with an arrow still has to reach the slow lens speed below.
        break;
    }
  }
  if (m == Qt::NoModifier) {
    switch (key) {
      case Qt::Key_Delete:
        return CanvasKeyIntent{CanvasKeyAction::deleteSelection, {}, false};
      case Qt::Key_I:
        return CanvasKeyIntent{CanvasKeyAction::sendCommand, shutterClose(), true};
      case Qt::Key_O:
        return CanvasKeyIntent{CanvasKeyAction::sendCommand, shutterOpen(), true};
      default:
        break;
    }
  }
  // Meta+arrows belong to nobody here: only Ctrl selects the slow speed.
  std::optional<LensSpeed> speed;
  if (m == Qt::NoModifier) speed = LensSpeed::normal;
  if (m == Qt::ShiftModifier) speed = LensSpeed::fast;
  if (m == Qt::ControlModifier) speed = LensSpeed::slow;
  // Ctrl+Shift+Up matches none of the three and ends here.
  if (!speed) return std::nullopt;
  // Ctrl+Left becomes a slow negative horizontal step; a plain B has a speed but no lens command,
  // so it drops out.
  if (auto lens = lensCommand(key, *speed)) return CanvasKeyIntent{CanvasKeyAction::sendCommand, *lens, true};
  return std::nullopt;
}

}  // namespace halvex
