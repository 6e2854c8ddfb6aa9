#include "core/platform/user_folder.h"

#include <QDir>

namespace halvex {

QString userFolderLocation() {
  QString base = qEnvironmentVariable("APPDATA");
  if (base.isEmpty()) base = qEnvironmentVariable("XDG_CONFIG_HOME");
  if (base.isEmpty()) base = QDir::homePath() + QStringLiteral("/.config");
  return QDir(base).filePath(QStringLiteral("Telvane"));
}

QString userFolderPath() {
  const QString path = userFolderLocation();
  QDir().mkpath(path);
  return path;
}

QString userFilePath(const QString& fileName) { return QDir(userFolderPath()).filePath(fileName); }

}  // namespace halvex
