#include "features/computer_manager/domain/computer_json.h"

#include "core/platform/json_document.h"
#include "core/platform/json_records.h"

namespace halvex {

using nlohmann::ordered_json;

namespace {

std::string utf8(const QString& s) { return s.toStdString(); }
template <class Json>
QString fromUtf8(const Json& v) {
  // get_ref throws for a value that is not a string, so both callers check is_string first.
  return QString::fromStdString(v.template get_ref<const std::string&>());
}

// A required string: present, not null, a string.
template <class Json>
std::optional<QString> requiredString(const Json& entry, const char* key, QString& error) {
  const auto it = entry.find(key);
  if (it == entry.end() || it->is_null()) {
    error = QStringLiteral("missing \"%1\"").arg(QLatin1String(key));
    return std::nullopt;
  }
  if (!it->is_string()) {
    error = QStringLiteral("\"%1\" is not a string").arg(QLatin1String(key));
    return std::nullopt;
  }
  return fromUtf8(*it);
}

// An optional string: missing or null gives none, another type fails.
template <class Json>
bool optionalString(const Json& entry, const char* key, std::optional<QString>& out, QString& error) {
  const auto it = entry.find(key);
  // out is left as it was, so the caller's empty optional means "none" without being an error.
  if (it == entry.end() || it->is_null()) return true;
  if (!it->is_string()) {
    error = QStringLiteral("\"%1\" is not a string").arg(QLatin1String(key));
    return false;
  }
  out = fromUtf8(*it);
  return true;
}

// Stops at the first bad entry and drops those already read. If the third computer lacks its name,
// i is 2 and the error reads: computers[2]: missing "name".
template <class T, class Json, class ReadOne>
JsonListRead<T> readArray(const Json& array, const char* what, ReadOne readOne) {
  if (!array.is_array()) return {std::nullopt, QStringLiteral("\"%1\" is not an array").arg(QLatin1String(what))};
  QList<T> list;
  list.reserve(static_cast<qsizetype>(array.size()));
  for (std::size_t i = 0; i < array.size(); ++i) {
    QString error;
    std::optional<T> item;
    // readOne relies on this check. find on a value that is not an object returns end(), so a bare
    // number would otherwise be reported as missing "id".
    if (!array[i].is_object())
      error = QStringLiteral("not an object");
    else
      item = readOne(array[i], error);
    if (!item) return {std::nullopt, QStringLiteral("%1[%2]: %3").arg(QLatin1String(what)).arg(i).arg(error)};
    list.push_back(std::move(*item));
  }
  // An empty array gives a set but empty list, which callers can tell apart from a failure.
  return {std::move(list), {}};
}

}  // namespace

ordered_json computersToJson(const QList<ComputerNode>& computers) {
  ordered_json array = ordered_json::array();
  for (const auto& c : computers) {
    // ordered_json keeps insertion order, so the order of these assignments is the key order in
    // the output.
    ordered_json entry = ordered_json::object();
    entry["id"] = utf8(c.id);
    entry["name"] = utf8(c.name);
    entry["ipAddress"] = utf8(c.ipAddress);
    entry["macAddress"] = utf8(c.macAddress);
    entry["notes"] = utf8(c.notes);
    // The key is written even without a group. optionalString reads the null back as no group, so
    // the value survives a round trip.
    entry["groupId"] = c.groupId ? ordered_json(utf8(*c.groupId)) : ordered_json(nullptr);
    array.push_back(std::move(entry));
  }
  return array;
}

template <class Json>
JsonListRead<ComputerNode> computersFromJson(const Json& array) {
  return readArray<ComputerNode>(array, "computers", [](const auto& e, QString& error) -> std::optional<ComputerNode> {
    ComputerNode n;
    const auto id = requiredString(e, "id", error);
    if (!id) return std::nullopt;
    const auto name = requiredString(e, "name", error);
    if (!name) return std::nullopt;
    const auto ip = requiredString(e, "ipAddress", error);
    if (!ip) return std::nullopt;
    const auto mac = requiredString(e, "macAddress", error);
    if (!mac) return std::nullopt;
    std::optional<QString> notes;
    if (!optionalString(e, "notes", notes, error)) return std::nullopt;
    if (!optionalString(e, "groupId", n.groupId, error)) return std::nullopt;
    n.id = *id;
    n.name = *name;
    n.ipAddress = *ip;
    n.macAddress = *mac;
    n.notes = notes.value_or(QString());
    return n;
  });
}

ordered_json computerGroupsToJson(const QList<ComputerGroup>& groups) {
  ordered_json array = ordered_json::array();
  for (const auto& g : groups) {
    ordered_json entry = ordered_json::object();
    entry["id"] = utf8(g.id);
    entry["name"] = utf8(g.name);
    // Widened to an unsigned 64-bit value so that the number stays positive. The default colour
    // 0xFF2196F3 is written as 4280391411, which does not fit a signed 32-bit integer.
    entry["color"] = static_cast<std::uint64_t>(g.color);
    array.push_back(std::move(entry));
  }
  return array;
}

template <class Json>
JsonListRead<ComputerGroup> computerGroupsFromJson(const Json& array) {
  return readArray<ComputerGroup>(array, "computerGroups",
                                  [](const auto& e, QString& error) -> std::optional<ComputerGroup> {
                                    ComputerGroup g;
                                    const auto id = requiredString(e, "id", error);
                                    if (!id) return std::nullopt;
                                    const auto name = requiredString(e, "name", error);
                                    if (!name) return std::nullopt;
                                    g.id = *id;
                                    g.name = *name;
                                    const auto it = e.find("color");
                                    if (it != e.end() && !it->is_null()) {
                                      if (!it->is_number_integer()) {
                                        error = QStringLiteral("\"color\" is not an integer");
                                        return std::nullopt;
                                      }
                                      // An ARGB value is 32 bits; anything else would be silently cut to another
                                      // colour.
                                      const auto color = jsonUnsigned32(*it);
                                      if (!color) {
                                        error = QStringLiteral("\"color\" is not a 32-bit ARGB value");
                                        return std::nullopt;
                                      }
                                      g.color = *color;
                                    }
                                    return g;
                                  });
}

template JsonListRead<ComputerNode> computersFromJson(const nlohmann::json&);
template JsonListRead<ComputerNode> computersFromJson(const nlohmann::ordered_json&);
template JsonListRead<ComputerGroup> computerGroupsFromJson(const nlohmann::json&);
template JsonListRead<ComputerGroup> computerGroupsFromJson(const nlohmann::ordered_json&);
template JsonListRead<ComputerNode> computersFromJson(const JsonRecordList&);
template JsonListRead<ComputerGroup> computerGroupsFromJson(const JsonRecordList&);

}  // namespace halvex
