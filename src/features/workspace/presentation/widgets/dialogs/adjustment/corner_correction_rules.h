#pragma once

#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <optional>
#include <utility>
#include <vector>

namespace halvex {

// The four-corner mode's values and the geometry of its canvas (480 x 300 units, y down),
// without any widget. Corner values are offsets in protocol steps; six steps make a unit.

struct CornerState {
  int ulY = 0, urY = 0, llY = 0, lrY = 0;                    // GMFI1..GMFI4
  int ulX = 0, urX = 0, llX = 0, lrX = 0;                    // GMFI6..GMFI9
  int linearityV = 0;                                        // GMFI5
  int linearityH = 0;                                        // GMFIA
  int pinTop = 0, pinBottom = 0, pinLeft = 0, pinRight = 0;  // GMFIB..GMFIE
  int linearityMode = 0;                                     // GMFIF: 0 automatic, 1 manual
  bool operator==(const CornerState&) const = default;
};

enum class Corner { ul, ur, ll, lr };
inline constexpr Corner kCorners[] = {Corner::ul, Corner::ur, Corner::ll, Corner::lr};

using CommandPairs = std::vector<std::pair<QString, int>>;

struct CornerDefinition {
  QPointF base;
  QRectF handleRect;  // where the corner's handle may go
  int CornerState::*x;
  int CornerState::*y;
  QString xCode, yCode;
  int xMin, xMax, yMin, yMax;  // the rectangle in steps
};
const CornerDefinition& cornerDefinition(Corner corner);

inline constexpr double kCanvasWidth = 480;
inline constexpr double kCanvasHeight = 300;
inline constexpr double kStepsPerUnit = 6;
inline const QRectF kReferenceRect{QPointF(80, 50), QPointF(400, 250)};

// The fifteen codes of the load, in query order.
const QStringList& cornerCodes();
int CornerState::*cornerField(const QString& code);
CornerState cornerFromReplies(const std::vector<std::optional<QString>>& replies);

QPointF positionOf(const CornerState& state, Corner corner);
// The corner set from a canvas point: clamped into its rectangle, then into its range.
void applyCornerPosition(CornerState& state, Corner corner, QPointF p);
// Horizontal, then vertical.
CommandPairs commandsFor(const CornerState& state, Corner corner);
// The eight corner fields at 0, in the order of the reset.
CommandPairs resetCommands();
// One step of an arrow key in canvas units; (0, 0) for any other key.
QPointF keyDelta(int key);
bool isArrowKey(int key);
// The display scale for the space offered: never above 1.
double canvasScale(QSizeF space);

// The linearity and pincushion rows.
struct CornerSliderDefinition {
  QString caption;
  QString code;
  int CornerState::*field;
  int min, max;
};
const std::vector<CornerSliderDefinition>& cornerSliders();

}  // namespace halvex
