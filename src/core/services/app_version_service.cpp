/*
 * Checks the version embedded at build time and keeps the answer for the process under a lock.
 */
#include "core/services/app_version_service.h"

#include <QMutex>
#include <QRegularExpression>

#ifndef HALVEX_VERSION
#define HALVEX_VERSION ""
#endif

namespace halvex {

std::optional<QString> AppVersionService::readVersion() {
  const QString v = QString::fromLatin1(HALVEX_VERSION).trimmed();
  static const QRegularExpression dotted(QStringLiteral("^\\d+(\\.\\d+)*$"));
  // 1.4.0 passes, while 1.4-rc1 gives none and so is shown as the fallback.
  if (!dotted.match(v).hasMatch()) return std::nullopt;
  return v;
}

QString AppVersionService::cachedVersion(std::optional<QString>& cache,
                                         const std::function<std::optional<QString>()>& read) {
  if (!cache) cache = read().value_or(QStringLiteral("0.0.0"));
  return *cache;
}

QString AppVersionService::currentVersion() {
  static QMutex mutex;
  static std::optional<QString> cache;
  // Held through the read and the copy, so threads that ask first together fill the cache once.
  QMutexLocker lock(&mutex);
  return cachedVersion(cache, &AppVersionService::readVersion);
}

}  // namespace halvex
