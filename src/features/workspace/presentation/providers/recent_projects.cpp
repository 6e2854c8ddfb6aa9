/*
 * Keeps the recent project list as plain functions over a path list: two pure edits, and a load
 * and save of a JSON array. Loading reads the file, checks the entries and then drops paths that
 * no longer name a file, keeping the order.
 */
#include "features/workspace/presentation/providers/recent_projects.h"

#include "core/platform/file_io.h"
#include "core/platform/json_document.h"

#include <QFileInfo>

#include <nlohmann/json.hpp>

namespace halvex {

// Paths compare as exact strings: adding A to [B, A, C] gives [A, B, C], while the same file
// spelled differently gets a second entry.
QStringList addToRecent(const QString& path, const QStringList& list) {
  QStringList next{path};
  for (const QString& p : list)
    if (p != path && next.size() < maxRecentProjects) next.append(p);
  return next;
}

QStringList removeFromRecent(const QString& path, const QStringList& list) {
  QStringList next;
  for (const QString& p : list)
    if (p != path) next.append(p);
  return next;
}

QStringList loadRecentProjects(const QString& recentFilePath) {
  const std::optional<nlohmann::json> json = readUserJsonFile(recentFilePath);
  if (!json || !json->is_array()) return {};
  QStringList paths;
  for (const auto& entry : *json) {
    // One entry that is not a string discards the whole list, not just that entry.
    if (!entry.is_string()) return {};
    paths.append(QString::fromStdString(entry.get<std::string>()));
  }
  QStringList existing;
  for (const QString& p : paths)
    if (QFileInfo(p).isFile()) existing.append(p);
  return existing;
}

bool saveRecentProjects(const QString& recentFilePath, const QStringList& list) {
  nlohmann::ordered_json json = nlohmann::ordered_json::array();
  for (const QString& p : list) json.push_back(p.toStdString());
  const std::string out = json.dump();
  return writeFileAtomically(recentFilePath, QByteArray(out.data(), static_cast<qsizetype>(out.size())));
}

}  // namespace halvex
