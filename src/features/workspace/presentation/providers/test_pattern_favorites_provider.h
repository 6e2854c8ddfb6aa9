#pragma once

#include <QString>
#include <array>
#include <optional>

#include "core/state/provider_container.h"

namespace halvex {

// Four favourite test patterns, slot 0 at the left; an empty slot holds none.
using FavoriteSlots = std::array<std::optional<QString>, 4>;

// The control bar's favourite test patterns, kept in "test_pattern_favorites.json" (a compact
// array of four codes or nulls) and written whole after every change. A file that is not an
// array gives four empty slots; of an array the first four elements are taken, each only when
// it is a code of the test-pattern table. The file is left as it is until a slot changes.
class TestPatternFavoritesNotifier : public StateHolder {
  Q_OBJECT
 public:
  explicit TestPatternFavoritesNotifier(ProviderContainer& c);

  const FavoriteSlots& state() const { return _state; }

  // Keeps `code` in an empty slot; false (and nothing changes) when the slot is outside the
  // four or filled, or another slot already keeps the code.
  bool add(int index, const QString& code);
  // Empties a slot (nothing for an index outside the four).
  void clear(int index);

 private:
  static FavoriteSlots _load();
  // Write errors are not the operator's business here: the slots keep their contents.
  void _save() const;
  void setState(FavoriteSlots s);

  FavoriteSlots _state;
};

inline const Provider<TestPatternFavoritesNotifier> testPatternFavoritesProvider{"testPatternFavorites", false};

}  // namespace halvex
