#pragma once

#include "core/platform/password_protection.h"
#include "features/computer_manager/domain/computer_group.h"
#include "features/computer_manager/domain/computer_node.h"
#include "features/workspace/domain/projector_group.h"
#include "features/workspace/domain/projector_node.h"
#include "features/workspace/domain/scheduled_task.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace halvex {

// Everything a ".tovan" project file holds.
struct ProjectFileContents {
  QList<ProjectorGroup> groups;
  QList<ProjectorNode> nodes;
  QList<ScheduledTask> tasks;
  // Read: none when the file has no such key (or null there), so the open keeps the current
  // computers. Written as [] when none.
  std::optional<QList<ComputerNode>> computers;
  std::optional<QList<ComputerGroup>> computerGroups;
  bool operator==(const ProjectFileContents&) const = default;
};

struct ProjectFileReadResult {
  std::optional<ProjectFileContents> contents;  // none on failure
  QString error;                                // the failure's description
};

inline constexpr int projectFileVersion = 3;
// A file of 500 projectors is about 100 KB; anything near this is no project of ours, and
// reading it whole would only fill the memory before saying so.
inline constexpr qint64 maxProjectFileBytes = 64 * 1024 * 1024;

// The file's bytes: compact UTF-8 JSON, keys in their fixed order, passwords protected. None
// (with the reason in `error`) when a password cannot be protected, a value cannot be encoded
// or there are more projectors than a file may hold (it could never be opened again).
std::optional<QByteArray> encodeProjectFile(const ProjectFileContents& contents, PasswordProtection& protection,
                                            QString* error = nullptr);

// Reads and checks the whole file; nothing is half-read. A protected password that cannot be
// unprotected reads as "" and is kept as stored in the projector's keptProtectedPassword.
ProjectFileReadResult decodeProjectFile(const QByteArray& bytes, PasswordProtection& protection);
// Its two readers. The one-pass reader takes a file in the form we write it (known keys once
// each, values of the expected types) without building the document, and gives none for any
// other file; the document reader takes every file and says what is wrong. Where the first
// gives contents, the second gives the same.
std::optional<ProjectFileContents> decodeProjectFileInOnePass(const QByteArray& bytes, PasswordProtection& protection);
ProjectFileReadResult decodeProjectFileDocument(const QByteArray& bytes, PasswordProtection& protection);

// Reads the file at `path` (a regular file of at most maxProjectFileBytes, refused before it is
// read otherwise) and decodes it. Touches nothing but the file and `protection`, so it may run
// on a worker thread.
ProjectFileReadResult readProjectFile(const QString& path, PasswordProtection& protection);

// A moment of the file: local time to the millisecond, and the microseconds beyond it.
struct ProjectDateTime {
  QDateTime at;
  int microseconds = 0;  // 0 to 999
  // The text names a local time that the clock skips (a daylight-saving gap); `at` is the first
  // minute after the gap.
  bool skipped = false;
  bool operator==(const ProjectDateTime&) const = default;
};

// Date-times of the file: local time, "yyyy-MM-ddTHH:mm:ss.zzz", and three more digits for
// the microseconds when they are not zero.
QString formatProjectDateTime(const QDateTime& t, int microseconds = 0);
// ISO-8601, with or without the fraction, "T" or a space; none when it does not parse. Digits
// beyond the microsecond are dropped. A local time in a daylight-saving gap is a valid text.
std::optional<ProjectDateTime> parseProjectDateTime(const QString& text);

}  // namespace halvex
