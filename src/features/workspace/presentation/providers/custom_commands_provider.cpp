/*
 * Keeps an ordered list of named commands, finds a command by its slug and stores the list as a
 * JSON array in the user's folder. The changing methods edit a copy of the list, publish it with
 * setState and then write the published list with _save. add and update first trim their texts and
 * refuse control characters and taken slugs, so a refused call neither signals nor touches the
 * file.
 */
#include "features/workspace/presentation/providers/custom_commands_provider.h"

#include <nlohmann/json.hpp>

#include "core/platform/file_io.h"
#include "core/platform/json_document.h"
#include "core/platform/user_folder.h"

namespace halvex {

namespace {

// Written in its fixed key order; read through the plain type, whose objects look keys up fast.
using OrderedJson = nlohmann::ordered_json;

bool acceptableTexts(const QString& name, const QString& command) {
  return !containsControlCharacter(name) && !containsControlCharacter(command);
}

}  // namespace

CustomCommandsNotifier::CustomCommandsNotifier(ProviderContainer& c, CustomCommandsSettings settings)
    : StateHolder(c), _settings(std::move(settings)), _state(_load()) {}

bool CustomCommandsNotifier::add(const QString& name, const QString& command) {
  const CustomCommand entry{newId(), name.trimmed(), command.trimmed()};
  // Tests the trimmed texts: a line break pasted at the end is already gone, while one in the
  // middle is refused.
  if (!acceptableTexts(entry.name, entry.command)) return false;
  if (_slugExists(entry.oscSlug())) return false;
  QList<CustomCommand> next = _state;
  next.append(entry);
  setState(next);
  _save(_state);
  return true;
}

bool CustomCommandsNotifier::update(const QString& id, const QString& name, const QString& command) {
  const CustomCommand entry{id, name.trimmed(), command.trimmed()};
  if (!acceptableTexts(entry.name, entry.command)) return false;
  // The entry's own id is left out of the search, so it can keep its slug while just its command
  // changes.
  if (_slugExists(entry.oscSlug(), id)) return false;
  QList<CustomCommand> next = _state;
  // An id found nowhere leaves the copy unchanged; the list is still published and written.
  for (auto& c : next)
    if (c.id == id) c = entry;
  setState(next);
  _save(_state);
  return true;
}

void CustomCommandsNotifier::remove(const QString& id) {
  QList<CustomCommand> next;
  for (const auto& c : _state)
    if (c.id != id) next.append(c);
  setState(next);
  _save(_state);
}

void CustomCommandsNotifier::reorder(int oldIndex, int newIndex) {
  // An index outside the list would be a caller's slip; leave the list as it is.
  if (oldIndex < 0 || oldIndex >= _state.size() || newIndex < 0 || newIndex > _state.size()) return;
  QList<CustomCommand> next = _state;
  const CustomCommand moved = next.takeAt(oldIndex);
  // Taking the entry out shifts those behind it down by one, hence the -1 when moving towards the
  // end. Moving A in [A, B, C, D] from 0 to 3 leaves [B, C, D] and inserts at 2, giving [B, C, A,
  // D].
  next.insert(oldIndex < newIndex ? newIndex - 1 : newIndex, moved);
  setState(next);
  _save(_state);
}

std::optional<QString> CustomCommandsNotifier::resolveBySlug(const QString& slug) const {
  for (const auto& c : _state)
    if (c.oscSlug() == slug) return c.command;
  return std::nullopt;
}

bool CustomCommandsNotifier::_slugExists(const QString& slug, const std::optional<QString>& excludeId) const {
  for (const auto& c : _state)
    if (c.oscSlug() == slug && (!excludeId || c.id != *excludeId)) return true;
  return false;
}

// Counts up from the clock's value to the first free id: with 1000 and 1001 in the list, a clock
// at 1000 gives 1002.
QString CustomCommandsNotifier::newId() const {
  // Two adds within one microsecond would otherwise share an id, and then update and remove
  // would hit both entries.
  qint64 micros = _settings.clock->currentMicrosSinceEpoch();
  auto taken = [this](const QString& id) {
    for (const auto& c : _state)
      if (c.id == id) return true;
    return false;
  };
  while (taken(QString::number(micros))) ++micros;
  return QString::number(micros);
}

QString CustomCommandsNotifier::_filePath() const { return userFilePath(QStringLiteral("custom_commands.json")); }

QList<CustomCommand> CustomCommandsNotifier::_load() const {
  const std::optional<nlohmann::json> root = readUserJsonFile(_filePath());
  if (!root || !root->is_array()) return {};
  QList<CustomCommand> list;
  for (const auto& e : *root) {
    // A malformed entry discards the whole list, unlike one with a control character, which is
    // skipped alone.
    if (!e.is_object()) return {};
    const auto id = e.find("id");
    const auto name = e.find("name");
    const auto command = e.find("command");
    if (id == e.end() || name == e.end() || command == e.end() || !id->is_string() || !name->is_string() ||
        !command->is_string())
      return {};
    CustomCommand c{QString::fromStdString(id->get<std::string>()), QString::fromStdString(name->get<std::string>()),
                    QString::fromStdString(command->get<std::string>())};
    // A hand-edited entry with a control character would inject protocol lines: leave it out.
    if (!acceptableTexts(c.name, c.command)) continue;
    list.append(std::move(c));
  }
  return list;
}

void CustomCommandsNotifier::_save(const QList<CustomCommand>& list) const {
  OrderedJson root = OrderedJson::array();
  for (const auto& c : list)
    root.push_back(
        OrderedJson{{"id", c.id.toStdString()}, {"name", c.name.toStdString()}, {"command", c.command.toStdString()}});
  // Compact output with non-ASCII text left as it is. The replace handler substitutes invalid
  // UTF-8, where the default handler would throw and the save would not happen.
  const std::string text = root.dump(-1, ' ', false, OrderedJson::error_handler_t::replace);
  writeFileAtomically(_filePath(), QByteArray::fromStdString(text));
}

void CustomCommandsNotifier::setState(QList<CustomCommand> s) {
  _state = std::move(s);
  Q_EMIT stateChanged();
}

}  // namespace halvex
