#pragma once

#include "core/platform/password_protection.h"
#include "features/workspace/domain/projector_group.h"
#include "features/workspace/domain/projector_node.h"
#include "features/workspace/domain/scheduled_task.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

#include <nlohmann/json.hpp>

#include <functional>
#include <optional>

namespace halvex {

// Everything a ".tovan" project file holds. The computer lists stay in the computer list's own
// JSON form: it encodes and decodes its entries itself.
struct ProjectFileContents {
  QList<ProjectorGroup> groups;
  QList<ProjectorNode> nodes;
  QList<ScheduledTask> tasks;
  // Read: none when the file has no such key (or null there); written as [] when none.
  std::optional<nlohmann::ordered_json> computers;
  std::optional<nlohmann::ordered_json> computerGroups;
};

// Check the computer entries of a file without applying them: the error text, or none. Empty
// functions accept any array.
struct ComputerEntryCheckers {
  std::function<std::optional<QString>(const nlohmann::ordered_json& computers)> computers;
  std::function<std::optional<QString>(const nlohmann::ordered_json& computerGroups)> computerGroups;
};

struct ProjectFileReadResult {
  std::optional<ProjectFileContents> contents;  // none on failure
  QString error;                                // the failure's description
};

inline constexpr int maxProjectNodes = 500;
inline constexpr int projectFileVersion = 3;

// The file's bytes: compact UTF-8 JSON, keys in their fixed order, passwords protected. None
// (with the reason in `error`) when a password cannot be protected or a value cannot be encoded.
std::optional<QByteArray> encodeProjectFile(const ProjectFileContents& contents, PasswordProtection& protection,
                                            QString* error = nullptr);

// Reads and checks the whole file; nothing is half-read. A protected password that cannot be
// unprotected reads as "".
ProjectFileReadResult decodeProjectFile(const QByteArray& bytes, PasswordProtection& protection,
                                        const ComputerEntryCheckers& checkers = {});

// Date-times of the file: local time, "yyyy-MM-ddTHH:mm:ss.zzz".
QString formatProjectDateTime(const QDateTime& t);
// ISO-8601, with or without the fraction, "T" or a space; none when it does not parse.
std::optional<QDateTime> parseProjectDateTime(const QString& text);

}  // namespace halvex
