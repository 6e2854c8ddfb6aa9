#pragma once

#include <QList>
#include <nlohmann/json.hpp>
#include <optional>

#include "features/computer_manager/domain/computer_group.h"
#include "features/computer_manager/domain/computer_node.h"

namespace halvex {

// A whole array read from the project file, or why it could not be read.
template <class T>
struct JsonListRead {
  std::optional<QList<T>> value;
  QString error;  // set when value is empty
};

// The "computers" entries: id, name, ipAddress, macAddress, notes, groupId (null without a group).
// Selection, statuses, latency and last-online time are not saved.
nlohmann::ordered_json computersToJson(const QList<ComputerNode>& computers);
// One entry that is not an object or lacks a required string fails the whole array. Reads
// either JSON type (a project is read as plain JSON, the list's own entries are ordered) or
// the records of a project read in one pass (JsonRecordList), so nothing is converted on the way.
template <class Json>
JsonListRead<ComputerNode> computersFromJson(const Json& array);

// The "computerGroups" entries: id, name, color (the ARGB value as a JSON integer).
nlohmann::ordered_json computerGroupsToJson(const QList<ComputerGroup>& groups);
template <class Json>
JsonListRead<ComputerGroup> computerGroupsFromJson(const Json& array);

}  // namespace halvex
