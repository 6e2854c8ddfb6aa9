#pragma once

#include <QString>
#include <array>
#include <cstddef>

#include "core/commands/projector_command.h"

namespace halvex {

// The collapsible sections of the general tab.
enum class BarSection { shutter, onScreenMenu, input, lensShift, focus, zoom, testPattern };
inline constexpr int barSectionCount = 7;

// What the bar remembers while the application runs (the favourites live in their holder).
struct ControlBarState {
  // The wire texts of the chosen entries (a test-pattern text is also what the favourites keep).
  QString selectedLensType = commands::lensType(1).wireText();
  QString selectedTestPattern = commands::testPattern(1).wireText();
  bool isSending = false;
  QString selectedPictureMode = commands::pictureMode(commands::PictureMode::standard).wireText();
  QString selectedBackColor = commands::backColor(0).wireText();
  QString selectedStartupLogo = commands::startupLogo(2).wireText();
  QString selectedProjectionMethod = commands::projectionMethod(0).wireText();
  QString selectedFadeIn = commands::shutterFade(commands::ShutterFade::fadeIn, QStringLiteral("0.0")).wireText();
  QString selectedFadeOut = commands::shutterFade(commands::ShutterFade::fadeOut, QStringLiteral("0.0")).wireText();
  std::array<bool, barSectionCount> expanded{};  // every section starts collapsed

  bool isExpanded(BarSection s) const { return expanded[static_cast<std::size_t>(s)]; }
};

}  // namespace halvex
