/*
 * Computes zoom steps, labels, content sizes and scroll offsets for the canvas without keeping any
 * state; callers pass in the zoom as whole tenths.
 */
#include "features/workspace/presentation/widgets/canvas/canvas_zoom.h"

#include <algorithm>
#include <cmath>

namespace halvex {

int clampZoomTenths(int tenths) { return std::clamp(tenths, minZoomTenths, maxZoomTenths); }

QString zoomLabel(int tenths) { return QString::number(tenths * 10) + QLatin1Char('%'); }

int wheelZoomStep(int angleDeltaY) { return angleDeltaY > 0 ? 1 : angleDeltaY < 0 ? -1 : 0; }

QSize canvasContentSize(QSize viewport, int tenths) {
  const int side = static_cast<int>(std::lround(canvasUnits * zoomFactor(tenths)));
  return {std::max(viewport.width(), side), std::max(viewport.height(), side)};
}

QPointF scrollOffsetAfterZoom(QPointF scroll, QPointF focal, int fromTenths, int toTenths) {
  const double r = static_cast<double>(toTenths) / fromTenths;
  // With scroll 100, focal 300 and a zoom from 10 to 20, r is 2 and the result 600 - 200 = 400.
  return {r * focal.x() - (focal.x() - scroll.x()), r * focal.y() - (focal.y() - scroll.y())};
}

}  // namespace halvex
