/*
 * Stores the favourite slots as a JSON file and works out what each slot shows and allows. Reading
 * goes from file to bytes to decodeFavorites, writing from encodeFavorites to an atomic replace. A
 * slot's position in the array is its identity, so both directions keep empty places.
 */
#include "features/workspace/presentation/widgets/control_bar/test_pattern_favorites.h"

#include "core/platform/file_io.h"
#include "core/platform/json_document.h"
#include "core/platform/user_folder.h"
#include "features/workspace/presentation/widgets/control_bar/control_bar_tables.h"

#include <QDir>

#include <algorithm>
#include <nlohmann/json.hpp>

namespace halvex {

namespace {
using Json = nlohmann::ordered_json;
}

QByteArray encodeFavorites(const FavoriteSlots& favorites) {
  Json root = Json::array();
  for (const auto& code : favorites) {
    if (code)
      root.push_back(code->toStdString());
    else
      root.push_back(nullptr);
  }
  return QByteArray::fromStdString(root.dump());
}

FavoriteSlots decodeFavorites(const QByteArray& bytes) {
  FavoriteSlots favorites;
  // With exceptions turned off, broken JSON gives a discarded value, which is not an array and so
  // ends in empty slots.
  const Json root = Json::parse(bytes.constData(), bytes.constData() + bytes.size(), nullptr, false);
  if (!root.is_array()) return favorites;
  const std::size_t n = std::min<std::size_t>(root.size(), favorites.size());
  for (std::size_t i = 0; i < n; ++i) {
    const Json& e = root[i];
    if (!e.is_string()) continue;
    const QString code = QString::fromStdString(e.get<std::string>());
    // A rejected element leaves its own slot empty and the others in place: a known code, a number
    // and another known code fill slots 0 and 2.
    if (findTestPattern(code)) favorites[i] = code;
  }
  return favorites;
}

QString favoritesFilePath() {
  return QDir(userFolderLocation()).filePath(QStringLiteral("test_pattern_favorites.json"));
}

FavoriteSlots readFavoritesFile() {
  const auto bytes = readUserFile(favoritesFilePath());
  // No bytes from the read simply means no favourites; the caller is not told why.
  if (!bytes) return {};
  return decodeFavorites(*bytes);
}

bool writeFavoritesFile(const FavoriteSlots& favorites) {
  return writeFileAtomically(favoritesFilePath(), encodeFavorites(favorites));
}

QString _PatternSlot::tooltip() const {
  if (code) return caption.value_or(*code) + QStringLiteral("\nCtrl+点击移除");
  if (addLabel) return QStringLiteral("保存 \"%1\"").arg(*addLabel);
  return {};
}

_PatternSlot patternSlot(const FavoriteSlots& favorites, int index, const QString& selectedTestPattern, bool enabled) {
  _PatternSlot slot;
  slot.code = favorites.at(static_cast<std::size_t>(index));
  if (slot.code) {
    if (const TestPattern* p = findTestPattern(*slot.code)) {
      slot.iconAsset = testPatternPicturePath(p->picture);
      slot.caption = p->caption;
    }
    slot.canTap = enabled;
    slot.canRemove = true;
    return slot;
  }
  // An empty slot compares unequal to every string, so only a stored code equal to the current
  // choice prevents adding it twice.
  slot.canAdd = std::none_of(favorites.begin(), favorites.end(), [&](const auto& c) { return c == selectedTestPattern; });
  if (slot.canAdd) {
    const TestPattern* p = findTestPattern(selectedTestPattern);
    slot.addLabel = p ? p->caption : selectedTestPattern;
  }
  return slot;
}

}  // namespace halvex
