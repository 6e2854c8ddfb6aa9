#pragma once

#include "core/commands/projector_command.h"

#include <QString>
#include <span>

namespace halvex {

// The families of the OSC path table, in the order the reference page shows them.
enum class OscPathSection {
  power,
  shutter,
  osd,
  input,
  lensShift,
  focus,
  zoom,
  testPatterns,
  pictureMode,
  backColor,
  startupLogo,
  projectionMethod,
  quadPixelDrive,
};

// One command path of the OSC address space ("power/on" -> power on), with the family and the
// description the reference page shows for it. The server and the page both read this one table.
struct OscPathEntry {
  const char* path;
  ProjectorCommand command;
  OscPathSection section;
  const char* description;  // UTF-8
};

// All 103 entries, in the server's table order.
std::span<const OscPathEntry> oscPathTable();

// The table's command for a path (exact, case-sensitive), or nullptr.
const OscPathEntry* findOscPath(const QString& path);

// Every section in page order, with its page caption ("Lens Shift") and anchor id ("lens-shift").
struct OscPathSectionInfo {
  OscPathSection section;
  const char* caption;
  const char* anchor;
};
std::span<const OscPathSectionInfo> oscPathSections();

}  // namespace halvex
