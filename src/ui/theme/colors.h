#pragma once

#include <QColor>

namespace halvex {

// How much of a colour a disabled control keeps (Material's disabled content).
inline constexpr double disabledAlpha = 0.38;

// `c` with its alpha replaced (0 transparent .. 1 opaque).
inline QColor withAlpha(QColor c, double alpha) {
  c.setAlphaF(static_cast<float>(alpha));
  return c;
}

}  // namespace halvex
