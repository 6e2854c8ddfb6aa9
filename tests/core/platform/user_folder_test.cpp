#include "core/platform/user_folder.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <optional>

#include "support/private_user_folders.h"

namespace halvex {
namespace {

// Sets or clears one environment variable for the life of the object.
class EnvVar {
 public:
  EnvVar(const char* name, std::optional<QString> value)
      : _name(name), _had(qEnvironmentVariableIsSet(name)), _old(qgetenv(name)) {
    // No value removes the variable, while an empty string is written as a value, so the cases can
    // tell unset from empty.
    if (value)
      qputenv(name, value->toUtf8());
    else
      qunsetenv(name);
  }
  ~EnvVar() {
    if (_had)
      qputenv(_name, _old);
    else
      qunsetenv(_name);
  }

 private:
  // The pointer is kept, not the text, so the name must outlive the object; string literals do.
  const char* _name;
  // Needed beside _old, because qgetenv gives an empty array both for an unset and for an empty
  // variable.
  bool _had;
  QByteArray _old;
};

TEST(UserFolderTest, AppDataElseAnAbsoluteXdgConfigHomeElseHomeConfig) {
  QTemporaryDir dir;
  const QString root = dir.path();
  const QString appData = root + QStringLiteral("/appdata");
  const QString xdg = root + QStringLiteral("/xdg");
  const QString home = root + QStringLiteral("/home");
  struct Case {
    const char* name;
    std::optional<QString> appData, xdg;
    QString want;
  } cases[] = {
      {"APPDATA wins", appData, xdg, appData + QStringLiteral("/Telvane")},
      {"XDG without APPDATA", std::nullopt, xdg, xdg + QStringLiteral("/Telvane")},
      {"empty APPDATA counts as unset", QString(), xdg, xdg + QStringLiteral("/Telvane")},
      {"neither", std::nullopt, std::nullopt, home + QStringLiteral("/.config/Telvane")},
      {"empty XDG", std::nullopt, QString(), home + QStringLiteral("/.config/Telvane")},
      {"relative XDG is ignored", std::nullopt, QStringLiteral("relative/config"),
       home + QStringLiteral("/.config/Telvane")},
  };
  for (const auto& c : cases) {
    EnvVar a("APPDATA", c.appData), x("XDG_CONFIG_HOME", c.xdg), h("HOME", home);
    EXPECT_EQ(userFolderLocation(), c.want) << c.name;
    EXPECT_FALSE(QFileInfo::exists(c.want)) << c.name << ": only located, not created";
    EXPECT_EQ(userFilePath(QStringLiteral("app_settings.json")), c.want + QStringLiteral("/app_settings.json"))
        << c.name;
    EXPECT_TRUE(QFileInfo(c.want).isDir()) << c.name << ": created with its parents";
    // Several cases expect the same folder, and the "not created" check of the next one would fail
    // if it were left behind.
    QDir(c.want).removeRecursively();
  }
}

// The test runner's own folders: nothing a test writes by default reaches the real user's.
TEST(UserFolderTest, TestsRunWithFoldersOfTheirOwn) {
  const QString root = test::PrivateUserFolders::root();
  ASSERT_FALSE(root.isEmpty());
  EXPECT_FALSE(qEnvironmentVariableIsSet("APPDATA"));
  const auto inside = [&](const QString& path) { return path.startsWith(root + u'/'); };
  EXPECT_TRUE(inside(userFolderLocation())) << userFolderLocation().toStdString();
  for (const auto location :
       {QStandardPaths::GenericConfigLocation, QStandardPaths::AppConfigLocation, QStandardPaths::GenericDataLocation,
        QStandardPaths::AppDataLocation, QStandardPaths::GenericCacheLocation, QStandardPaths::CacheLocation})
    EXPECT_TRUE(inside(QStandardPaths::writableLocation(location)))
        << QStandardPaths::writableLocation(location).toStdString();
  // Where Qt keeps its own settings, the file dialogs' among them.
  const QSettings qtSettings(QSettings::UserScope, QStringLiteral("QtProject"));
  EXPECT_TRUE(inside(qtSettings.fileName())) << qtSettings.fileName().toStdString();
}

}  // namespace
}  // namespace halvex
