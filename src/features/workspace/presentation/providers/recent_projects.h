#pragma once

#include <QString>
#include <QStringList>

namespace halvex {

inline constexpr int maxRecentProjects = 10;

// The path first, then the other entries without it, at most ten.
QStringList addToRecent(const QString& path, const QStringList& list);
QStringList removeFromRecent(const QString& path, const QStringList& list);

// The list of the recent file ("recent.json": a JSON array of paths, newest first): the first
// ten distinct paths whose file exists now; empty for a missing or damaged file. Never
// rewrites it.
QStringList loadRecentProjects(const QString& recentFilePath);
// Writes the list whole; failures are ignored (false).
bool saveRecentProjects(const QString& recentFilePath, const QStringList& list);

}  // namespace halvex
