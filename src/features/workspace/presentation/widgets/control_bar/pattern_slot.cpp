/*
 * Works out the state of one favourite slot as plain data, apart from any widget. A filled slot
 * returns early, so a slot can offer removal or storing, but not both.
 */
#include "features/workspace/presentation/widgets/control_bar/pattern_slot.h"

#include <algorithm>

#include "features/workspace/presentation/widgets/control_bar/control_bar_tables.h"

namespace halvex {

QString PatternSlot::tooltip() const {
  if (code) return caption.value_or(*code) + QStringLiteral("\nCtrl+点击移除");
  if (addLabel) return QStringLiteral("保存 \"%1\"").arg(*addLabel);
  return {};
}

PatternSlot patternSlot(const FavoriteSlots& favorites, int index, const QString& selectedTestPattern, bool enabled) {
  PatternSlot slot;
  // The index must be 0 to 3; at() throws for others, as a negative one becomes a huge unsigned
  // number.
  slot.code = favorites.at(static_cast<std::size_t>(index));
  if (slot.code) {
    if (const TestPattern* p = findTestPattern(*slot.code)) {
      slot.iconAsset = testPatternPicturePath(p->picture);
      slot.caption = p->caption;
    }
    slot.canTap = enabled;
    // Unlike canTap, this does not depend on enabled.
    slot.canRemove = true;
    return slot;
  }
  slot.canAdd =
      std::none_of(favorites.begin(), favorites.end(), [&](const auto& c) { return c == selectedTestPattern; });
  if (slot.canAdd) {
    const TestPattern* p = findTestPattern(selectedTestPattern);
    slot.addLabel = p ? p->caption : selectedTestPattern;
  }
  return slot;
}

}  // namespace halvex
