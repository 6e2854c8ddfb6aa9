#pragma once

#include <QDir>
#include <QTemporaryDir>

namespace halvex::test {

// Points APPDATA at a fresh temporary folder for the life of the object, so per-user files
// ("Telvane/...") never touch the real user's folder.
class TempUserFolder {
 public:
  TempUserFolder() : _previous(qgetenv("APPDATA")), _hadPrevious(qEnvironmentVariableIsSet("APPDATA")) {
    qputenv("APPDATA", _dir.path().toUtf8());
  }
  ~TempUserFolder() {
    if (_hadPrevious)
      qputenv("APPDATA", _previous);
    else
      qunsetenv("APPDATA");
  }
  TempUserFolder(const TempUserFolder&) = delete;
  TempUserFolder& operator=(const TempUserFolder&) = delete;

  QString root() const { return _dir.path(); }
  // The Telvane folder itself.
  QString folder() const { return QDir(_dir.path()).filePath(QStringLiteral("Telvane")); }
  QString file(const QString& name) const { return QDir(folder()).filePath(name); }

 private:
  QTemporaryDir _dir;
  QByteArray _previous;
  bool _hadPrevious;
};

}  // namespace halvex::test
