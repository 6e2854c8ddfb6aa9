#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace halvex {

// Replaces the file whole: the bytes go to a temporary file beside it, are flushed to the disk
// (fsync) and only then take the file's name (rename). A crash, a full disk or a failed step
// leaves the previous file as it was, never a half-written or empty one. Missing folders are
// created; an existing file keeps its permissions. Returns false on any failure, with the
// reason in `error` when given (callers that ignore write errors may drop it).
bool writeFileAtomically(const QString& path, const QByteArray& bytes, QString* error = nullptr);

enum class CreateFileResult { created, alreadyExists, failed };

// Writes a new file, private to the owner (mode 0600), only when no file has that name yet:
// written and flushed under a temporary name, then linked into place, so a reader never sees
// it half-written and two processes creating it at once agree on one content.
CreateFileResult createFileExclusively(const QString& path, const QByteArray& bytes, QString* error = nullptr);

// The whole file, or none when it is missing or unreadable. For files of the system (/proc);
// files that come from users go through readRegularFile.
std::optional<QByteArray> readWholeFile(const QString& path);

enum class ReadFileFailure { none, missing, notRegular, tooLarge, unreadable };

struct RegularFileRead {
  std::optional<QByteArray> bytes;  // none on failure
  ReadFileFailure failure = ReadFileFailure::none;
};

// A regular file of at most `maxBytes`, or why not. Anything else (a FIFO, a device, a
// folder, also through a symbolic link) is refused without reading or waiting on it, and a
// file larger than the limit is refused before it is read, also when it grows meanwhile.
RegularFileRead readRegularFile(const QString& path, qint64 maxBytes);

}  // namespace halvex
