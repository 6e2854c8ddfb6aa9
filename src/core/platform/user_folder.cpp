#include "core/platform/user_folder.h"

#include <QDir>

namespace halvex {

QString userFolderPath() {
  QString base = qEnvironmentVariable("APPDATA");
  if (base.isEmpty()) base = qEnvironmentVariable("XDG_CONFIG_HOME");
  if (base.isEmpty()) base = QDir::homePath() + QStringLiteral("/.config");
  const QString path = QDir(base).filePath(QStringLiteral("Telvane"));
  QDir().mkpath(path);
  return path;
}

QString userFilePath(const QString& fileName) { return QDir(userFolderPath()).filePath(fileName); }

}  // namespace halvex
