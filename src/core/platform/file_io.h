#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace halvex {

// Replaces the file whole through QSaveFile: a crash or a full disk leaves the previous file
// intact. Returns false on any failure (callers that ignore write errors may drop it).
bool writeFileAtomically(const QString& path, const QByteArray& bytes);

// The whole file, or none when it is missing or unreadable.
std::optional<QByteArray> readWholeFile(const QString& path);

}  // namespace halvex
