#include "features/workspace/presentation/providers/test_pattern_favorites_provider.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "core/commands/test_patterns.h"
#include "core/platform/file_io.h"
#include "core/platform/json_document.h"
#include "core/platform/user_folder.h"

namespace halvex {

namespace {

QString filePath() { return userFilePath(QStringLiteral("test_pattern_favorites.json")); }

bool validIndex(int index) { return index >= 0 && index < static_cast<int>(FavoriteSlots{}.size()); }

}  // namespace

TestPatternFavoritesNotifier::TestPatternFavoritesNotifier(ProviderContainer& c) : StateHolder(c), _state(_load()) {}

bool TestPatternFavoritesNotifier::add(int index, const QString& code) {
  if (!validIndex(index) || _state[static_cast<std::size_t>(index)]) return false;
  if (std::find(_state.begin(), _state.end(), code) != _state.end()) return false;
  FavoriteSlots next = _state;
  next[static_cast<std::size_t>(index)] = code;
  setState(std::move(next));
  _save();
  return true;
}

void TestPatternFavoritesNotifier::clear(int index) {
  if (!validIndex(index)) return;
  FavoriteSlots next = _state;
  next[static_cast<std::size_t>(index)].reset();
  setState(std::move(next));
  _save();
}

FavoriteSlots TestPatternFavoritesNotifier::_load() {
  FavoriteSlots favorites;
  const std::optional<nlohmann::json> root = readUserJsonFile(filePath());
  if (!root || !root->is_array()) return favorites;
  const std::size_t n = std::min(root->size(), favorites.size());
  for (std::size_t i = 0; i < n; ++i) {
    const nlohmann::json& e = (*root)[i];
    if (!e.is_string()) continue;
    const QString code = QString::fromStdString(e.get<std::string>());
    if (findTestPattern(code)) favorites[i] = code;
  }
  return favorites;
}

void TestPatternFavoritesNotifier::_save() const {
  nlohmann::json root = nlohmann::json::array();
  for (const auto& code : _state) {
    if (code)
      root.push_back(code->toStdString());
    else
      root.push_back(nullptr);
  }
  writeFileAtomically(filePath(), QByteArray::fromStdString(root.dump()));
}

void TestPatternFavoritesNotifier::setState(FavoriteSlots s) {
  _state = std::move(s);
  Q_EMIT stateChanged();
}

}  // namespace halvex
