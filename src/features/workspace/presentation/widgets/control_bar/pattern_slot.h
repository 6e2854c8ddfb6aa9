#pragma once

#include <QString>
#include <optional>

#include "features/workspace/presentation/providers/test_pattern_favorites_provider.h"

namespace halvex {

// What one slot shows and allows, from the slots, the list's current choice and whether the
// control bar is enabled.
struct PatternSlot {
  std::optional<QString> code;
  std::optional<QString> iconAsset;
  std::optional<QString> caption;
  std::optional<QString> addLabel;
  bool canTap = false;     // onTap: sends the code
  bool canAdd = false;     // onAdd: stores the current choice here
  bool canRemove = false;  // onRemove: empties the slot

  // The hover text ("" for none).
  QString tooltip() const;
  // Empty slots only take a click while they may store; filled ones always (Ctrl+click).
  bool clickable() const { return code ? true : canAdd; }
};

PatternSlot patternSlot(const FavoriteSlots& favorites, int index, const QString& selectedTestPattern, bool enabled);

}  // namespace halvex
