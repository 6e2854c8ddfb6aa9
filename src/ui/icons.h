#pragma once

#include <QColor>
#include <QIcon>
#include <QPixmap>
#include <QString>

namespace halvex {

// Our own SVG icons (":/icons/<name>.svg"), drawn in one colour and tinted to the one asked for.
// Each file is parsed once and each size, tint and pixel ratio rendered once (then cached);
// icons carry pixmaps for the pixel ratio in use only.
// Names: plus, group, clock, refresh, power, eye, eye_off, warning, lock, lock_open, copy,
// clear, close, search, grid, table, computer, edit, delete, check, chevron_down, chevron_up,
// chevron_right, drag_handle, play, info, error, success, wifi, lan, settings.
QPixmap tintedPixmap(const QString& name, const QColor& color, int logicalSize, qreal devicePixelRatio = 1.0);
QIcon tintedIcon(const QString& name, const QColor& color, int logicalSize = 18);
// An untinted picture (the test-pattern thumbnails, the tutorial's drawings).
QPixmap svgPicture(const QString& resourcePath, QSize logicalSize, qreal devicePixelRatio = 1.0);
QIcon pictureIcon(const QString& resourcePath, int logicalSize);
bool hasIcon(const QString& name);
// The highest pixel ratio of the screens (1 without a GUI application).
qreal iconDevicePixelRatio();
// How many SVG renders this process has made (each size, tint source and ratio once).
int svgRenderCount();

}  // namespace halvex
