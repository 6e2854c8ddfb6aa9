#include "features/workspace/presentation/widgets/canvas/canvas_keys.h"

namespace halvex {

namespace {

// "VXX:LNSI3" is the vertical and "VXX:LNSI2" the horizontal lens shift; the value is "+00",
// the speed digit (0 slow, 1 normal, 2 fast), "0" and the direction (0 up or right, 1 down or
// left).
std::optional<QString> lensCommand(int key, int speed) {
  char axis = 0, direction = 0;
  switch (key) {
    case Qt::Key_Up:
      axis = '3', direction = '0';
      break;
    case Qt::Key_Down:
      axis = '3', direction = '1';
      break;
    case Qt::Key_Left:
      axis = '2', direction = '1';
      break;
    case Qt::Key_Right:
      axis = '2', direction = '0';
      break;
    default:
      return std::nullopt;
  }
  return QStringLiteral("VXX:LNSI") + QLatin1Char(axis) + QStringLiteral("=+00") + QString::number(speed) +
         QLatin1Char('0') + QLatin1Char(direction);
}

}  // namespace

std::optional<CanvasKeyIntent> canvasKeyIntent(int key, Qt::KeyboardModifiers modifiers) {
  const Qt::KeyboardModifiers m = modifiers & ~Qt::KeypadModifier;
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
        break;
    }
  }
  if (m == Qt::NoModifier) {
    switch (key) {
      case Qt::Key_Delete:
        return CanvasKeyIntent{CanvasKeyAction::deleteSelection, {}, false};
      case Qt::Key_I:
        return CanvasKeyIntent{CanvasKeyAction::sendCommand, QStringLiteral("OSH:1"), true};
      case Qt::Key_O:
        return CanvasKeyIntent{CanvasKeyAction::sendCommand, QStringLiteral("OSH:0"), true};
      default:
        break;
    }
  }
  // Meta+arrows belong to nobody here: only Ctrl selects the slow speed.
  const int speed = m == Qt::NoModifier ? 1 : m == Qt::ShiftModifier ? 2 : m == Qt::ControlModifier ? 0 : -1;
  if (speed < 0) return std::nullopt;
  if (auto lens = lensCommand(key, speed)) return CanvasKeyIntent{CanvasKeyAction::sendCommand, *lens, true};
  return std::nullopt;
}

}  // namespace halvex
