#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QTemporaryDir>
#include <memory>

namespace halvex::test {

// Gives a test program configuration, data, cache and state folders of its own for its whole
// run, removed when it ends: Qt's own files (the file dialogs' QtProject.conf), the per-user
// "Telvane" folder and whatever a child program writes never reach the real user's folders.
// Made in main before the application object, as QSettings keeps the first path it sees.
// A test program started by another one (a child some tests run) keeps its parent's folders
// and environment: it may be killed, and would leave folders of its own behind.
class PrivateUserFolders {
 public:
  PrivateUserFolders() {
    const QString inherited = qEnvironmentVariable(kRootVariable);
    if (!inherited.isEmpty() && QFileInfo(inherited).isDir()) {
      root() = inherited;
      return;
    }
    _dir = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/halvex-test-XXXXXX"));
    root() = _dir->path();
    for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"}) {
      const QString path = QDir(root()).filePath(QString::fromLatin1(name).toLower());
      QDir().mkpath(path);
      qputenv(name, QFile::encodeName(path));
    }
    // The per-user folder prefers APPDATA; tests that want one set it (TempUserFolder).
    qunsetenv("APPDATA");
    qputenv(kRootVariable, QFile::encodeName(root()));
  }
  PrivateUserFolders(const PrivateUserFolders&) = delete;
  PrivateUserFolders& operator=(const PrivateUserFolders&) = delete;

  // The folder holding them all while a test program runs; empty outside one.
  static QString& root() {
    static QString path;
    return path;
  }

 private:
  static constexpr const char* kRootVariable = "HALVEX_TEST_USER_FOLDERS";
  std::unique_ptr<QTemporaryDir> _dir;  // none in a child, which uses its parent's
};

}  // namespace halvex::test
