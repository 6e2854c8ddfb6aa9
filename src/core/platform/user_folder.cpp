#include "core/platform/user_folder.h"

#include <QDir>

namespace halvex {

QString userFolderLocation() {
  QString base = qEnvironmentVariable("APPDATA");
  if (base.isEmpty()) {
    // A relative XDG_CONFIG_HOME is invalid and ignored, as the base-directory rules say:
    // it would put the settings wherever the program happened to be started.
    base = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (QDir::isRelativePath(base)) base = QDir::homePath() + QStringLiteral("/.config");
  }
  return QDir(base).filePath(QStringLiteral("Telvane"));
}

QString userFolderPath() {
  const QString path = userFolderLocation();
  QDir().mkpath(path);
  return path;
}

QString userFilePath(const QString& fileName) { return QDir(userFolderPath()).filePath(fileName); }

}  // namespace halvex
