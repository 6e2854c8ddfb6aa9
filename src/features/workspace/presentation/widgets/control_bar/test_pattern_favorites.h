#pragma once

#include <QByteArray>
#include <QString>

#include <array>
#include <optional>

namespace halvex {

// Four favourite test patterns, slot 0 at the left; an empty slot holds none.
using FavoriteSlots = std::array<std::optional<QString>, 4>;

// "test_pattern_favorites.json": a compact array of four codes or nulls.
QByteArray encodeFavorites(const FavoriteSlots& favorites);
// Anything but an array gives four empty slots; of an array the first four elements are
// taken, each only when it is a code of the test-pattern table.
FavoriteSlots decodeFavorites(const QByteArray& bytes);

// The file in the per-user folder; reading creates nothing.
QString favoritesFilePath();
FavoriteSlots readFavoritesFile();
// Creates the folder when missing and replaces the file whole; false on failure.
bool writeFavoritesFile(const FavoriteSlots& favorites);

// What one slot shows and allows, from the slots, the list's current choice and whether the
// control bar is enabled.
struct _PatternSlot {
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

_PatternSlot patternSlot(const FavoriteSlots& favorites, int index, const QString& selectedTestPattern, bool enabled);

}  // namespace halvex
