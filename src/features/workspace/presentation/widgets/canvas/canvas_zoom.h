#pragma once

#include <QPointF>
#include <QSize>
#include <QString>

namespace halvex {

// The canvas zoom is kept in whole tenths (5 = 50 %, 20 = 200 %), so steps never drift.
constexpr int minZoomTenths = 5;
constexpr int maxZoomTenths = 20;
constexpr double canvasUnits = 3000;  // the canvas is this many units wide and high
constexpr double gridUnits = 20;

inline double zoomFactor(int tenths) { return tenths / 10.0; }
int clampZoomTenths(int tenths);
// "100%" for 10.
QString zoomLabel(int tenths);
// The zoom step of one wheel event with Ctrl held: a turn away from the user (positive) zooms
// in, towards the user zooms out, none does nothing.
int wheelZoomStep(int angleDeltaY);
// Content pixels: the canvas at the zoom, but never smaller than the viewport.
QSize canvasContentSize(QSize viewport, int tenths);
// The scroll offset after a zoom from `fromTenths` to `toTenths` that keeps the content point
// `focal` (content pixels before the zoom) at the same place on screen. Unclamped.
QPointF scrollOffsetAfterZoom(QPointF scroll, QPointF focal, int fromTenths, int toTenths);

}  // namespace halvex
