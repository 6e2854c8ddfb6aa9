#include "features/workspace/presentation/providers/recent_projects.h"

#include "core/platform/file_io.h"
#include "core/platform/json_document.h"

#include <QFileInfo>
#include <QSet>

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
  for (const auto& entry : *json)
    if (!entry.is_string()) return {};
  // We write at most ten paths; a file written otherwise may repeat one many times over or
  // list thousands. The first ten distinct paths that exist are kept, and each distinct path
  // costs a look at the disk, so only the first hundred are looked at.
  constexpr qsizetype maxLookedAt = 10 * maxRecentProjects;
  QStringList existing;
  QSet<QString> seen;
  for (const auto& entry : *json) {
    QString p = QString::fromStdString(entry.get_ref<const std::string&>());
    if (seen.contains(p)) continue;
    if (seen.size() == maxLookedAt) break;
    seen.insert(p);
    if (!QFileInfo(p).isFile()) continue;
    existing.append(std::move(p));
    if (existing.size() == maxRecentProjects) break;
  }
  return existing;
}

bool saveRecentProjects(const QString& recentFilePath, const QStringList& list) {
  nlohmann::ordered_json json = nlohmann::ordered_json::array();
  for (const QString& p : list) json.push_back(p.toStdString());
  const std::string out = json.dump();
  return writeFileAtomically(recentFilePath, QByteArray(out.data(), static_cast<qsizetype>(out.size())));
}

}  // namespace halvex
