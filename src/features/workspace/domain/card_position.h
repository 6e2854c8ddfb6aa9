#pragma once

#include <algorithm>
#include <cmath>

namespace halvex {

// Where a card's top-left corner may stand on the canvas, in canvas units: the canvas is
// 3000 x 3000 and a card covers 120 x 100, so every card stays whole on it.
inline constexpr double maxCardX = 2880;
inline constexpr double maxCardY = 2900;

// A coordinate inside its range stays exactly as it is; one outside comes to the nearest edge,
// and one that is no number to 0, so that no far-off value reaches the canvas's arithmetic.
inline double clampCardCoordinate(double v, double max) { return std::isnan(v) ? 0.0 : std::clamp(v, 0.0, max); }
inline double clampCardX(double v) { return clampCardCoordinate(v, maxCardX); }
inline double clampCardY(double v) { return clampCardCoordinate(v, maxCardY); }

}  // namespace halvex
