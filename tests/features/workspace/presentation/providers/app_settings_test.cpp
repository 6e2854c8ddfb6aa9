/*
 * Runs the application settings through their whole cycle: a JSON file in a temporary user folder
 * is loaded into the holder's state, a setter changes that state, announces it and rewrites the
 * file. Every test sets up its folder before it asks the container for the settings, because the
 * file is read when the holder is created. Loading is all or nothing for wrong types and broken
 * JSON, but lenient for nulls, unknown keys and unknown member names. Tests compare either the
 * state, the exact bytes on disk, or both, and a second holder stands in for a restart.
 */
#include "features/workspace/presentation/providers/app_settings_provider.h"

#include "core/platform/file_io.h"
#include "support/temp_user_folder.h"

#include <sys/stat.h>

#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <functional>

namespace halvex {
namespace {

// Compares field by field: the record deliberately has no value equality.
void expectSettings(const AppSettings& got, const AppSettings& want, const char* file) {
  // The last argument labels a failure with the row it came from. A setting added to the record
  // needs a line here as well, or a wrong value in it would go unnoticed by every test that uses
  // this helper.
  EXPECT_EQ(got.pollingIntervalSeconds, want.pollingIntervalSeconds) << file;
  EXPECT_EQ(got.themeMode, want.themeMode) << file;
  EXPECT_EQ(got.oscActive, want.oscActive) << file;
  EXPECT_EQ(got.oscNetworkDevice, want.oscNetworkDevice) << file;
  EXPECT_EQ(got.oscReceivePort, want.oscReceivePort) << file;
  EXPECT_EQ(got.oscSendIp, want.oscSendIp) << file;
  EXPECT_EQ(got.oscSendPort, want.oscSendPort) << file;
  EXPECT_EQ(got.showLogs, want.showLogs) << file;
  EXPECT_EQ(got.workspaceView, want.workspaceView) << file;
}

AppSettings defaults() { return {}; }
// Expected values are written as the defaults plus what differs, so a row also claims that every
// setting it does not name stayed at its default.
AppSettings with(const AppSettingsChanges& c) { return AppSettings{}.copyWith(c); }

// All nine values differ from their defaults (30 against 60 seconds, port 8100 against 8000, and
// so on), so a key that is not read cannot pass by luck. The two raw strings join into one JSON
// object.
const char* const kFullFile =
    R"({"pollingIntervalSeconds":30,"themeMode":"light","oscActive":true,"oscNetworkDevice":"192.168.1.5",)"
    R"("oscReceivePort":8100,"oscSendIp":"10.0.0.2","oscSendPort":9100,"showLogs":true,"workspaceView":"computerManager"})";

// Many rows pair a bad value with a good one. The good one shows how far the damage goes: with
// "themeMode": 1 the port 7000 still loads, but with "oscActive": 1 the valid "light" is dropped
// too and the theme stays dark.
TEST(AppSettingsTest, LoadsFileContents) {
  struct Case {
    const char* file;  // nullptr: no file at all
    AppSettings want;
  } cases[] = {
      {nullptr, defaults()},
      {"{}", defaults()},
      {kFullFile, with({.pollingIntervalSeconds = 30, .themeMode = ThemeMode::light, .oscActive = true,
                        .oscNetworkDevice = QStringLiteral("192.168.1.5"), .oscReceivePort = 8100,
                        .oscSendIp = QStringLiteral("10.0.0.2"), .oscSendPort = 9100, .showLogs = true,
                        .workspaceView = WorkspaceView::computerManager})},
      // The legacy key, read only when "workspaceView" is absent or null.
      {R"({"isMonitoringView": true})", with({.workspaceView = WorkspaceView::monitoring})},
      {R"({"isMonitoringView": false})", defaults()},
      {R"({"isMonitoringView": null})", defaults()},
      {R"({"workspaceView": null, "isMonitoringView": true})", with({.workspaceView = WorkspaceView::monitoring})},
      {R"({"workspaceView": "computerManager", "isMonitoringView": true})",
       with({.workspaceView = WorkspaceView::computerManager})},
      {R"({"workspaceView": "controls", "isMonitoringView": true})", defaults()},
      // Unknown member names.
      {R"({"workspaceView": "grid"})", defaults()},
      {R"({"themeMode": "bright", "showLogs": true})", with({.showLogs = true})},
      {R"({"themeMode": "system"})", with({.themeMode = ThemeMode::system})},
      {R"({"themeMode": "Light"})", defaults()},
      // The theme takes any JSON type: what names no member is dark, the rest still loads.
      {R"({"themeMode": 1, "oscSendPort": 7000})", with({.oscSendPort = 7000})},
      {R"({"themeMode": null})", defaults()},
      // Nulls give the default.
      {R"({"oscSendIp": null})", defaults()},
      {R"({"pollingIntervalSeconds": null, "oscReceivePort": null, "oscActive": null, "showLogs": null})",
       defaults()},
      // Values are stored as they stand.
      {R"({"pollingIntervalSeconds": 0, "oscReceivePort": -5})",
       with({.pollingIntervalSeconds = 0, .oscReceivePort = -5})},
      {R"({"oscNetworkDevice": "网卡"})", with({.oscNetworkDevice = QStringLiteral("网卡")})},
      // One value of a wrong type spoils the whole file.
      {R"({"pollingIntervalSeconds": 30.0, "themeMode": "light"})", defaults()},
      {R"({"pollingIntervalSeconds": "30", "themeMode": "light"})", defaults()},
      {R"({"oscReceivePort": 8000.5, "showLogs": true})", defaults()},
      {R"({"oscReceivePort": 99999999999, "showLogs": true})", defaults()},
      {R"({"showLogs": "true", "themeMode": "light"})", defaults()},
      {R"({"oscActive": 1, "themeMode": "light"})", defaults()},
      {R"({"oscSendIp": 127, "themeMode": "light"})", defaults()},
      {R"({"workspaceView": 1, "themeMode": "light"})", defaults()},
      {R"({"isMonitoringView": "yes", "themeMode": "light"})", defaults()},
      // Broken files.
      {R"({"themeMode": "light")", defaults()},
      {R"(["themeMode", "light"])", defaults()},
      {R"("light")", defaults()},
      {"", defaults()},
      {"\xff\xfe{}", defaults()},
      // Unknown keys are ignored.
      {R"({"future": [1, 2], "themeMode": "light"})", with({.themeMode = ThemeMode::light})},
  };
  for (const auto& c : cases) {
    // Each row gets its own folder and container, so neither a file nor a loaded holder carries
    // over. The folder is declared first and therefore outlives the container that reads from it.
    test::TempUserFolder folder;
    // A null pointer and an empty string are different cases: the first leaves the folder without
    // the file, the second creates a file of zero bytes.
    if (c.file) {
      ASSERT_TRUE(writeFileAtomically(folder.file("app_settings.json"), QByteArray(c.file)));
    }
    ProviderContainer container;
    expectSettings(container.read(appSettingsProvider).state(), c.want, c.file ? c.file : "(no file)");
  }

  // Nesting deeper than any of our files holds spoils the file, without exhausting the stack.
  const std::string deepArrays =
      R"({"themeMode":"light","future":)" + std::string(130000, '[') + std::string(130000, ']') + "}";
  // Both deep texts are valid JSON, so depth alone is the ground for rejecting them. Here 5000
  // objects are opened inside the outer one, which takes 5001 closing braces. The leading "light"
  // would show up in the state if the file were accepted even in part.
  std::string deepObjects = R"({"themeMode":"light","future":)";
  for (int i = 0; i < 5000; ++i) deepObjects += R"({"a":)";
  deepObjects += "1" + std::string(5001, '}');
  for (const std::string& file : {deepArrays, deepObjects}) {
    test::TempUserFolder folder;
    ASSERT_TRUE(writeFileAtomically(folder.file("app_settings.json"), QByteArray::fromStdString(file)));
    ProviderContainer container;
    expectSettings(container.read(appSettingsProvider).state(), defaults(), "deeply nested");
  }
}

// A file that cannot be opened comes back as empty bytes, so the comparison in the calling test
// fails instead of the helper.
QByteArray fileBytes(const test::TempUserFolder& folder) {
  QFile f(folder.file("app_settings.json"));
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Each row starts without a file, calls one setter and spells out the full text expected on disk:
// compact JSON, keys in a fixed order, and the defaults for the eight settings that were not
// touched. Changing a default, a key or the order therefore changes every row.
TEST(AppSettingsTest, EverySetterPublishesAndWritesTheWholeFile) {
  using Set = std::function<void(AppSettingsNotifier&)>;
  struct Case {
    const char* name;
    Set set;
    const char* file;
  } cases[] = {
      {"showLogs", [](auto& n) { n.setShowLogs(true); },
       R"({"pollingIntervalSeconds":60,"themeMode":"dark","oscActive":false,"oscNetworkDevice":"","oscReceivePort":8000,"oscSendIp":"127.0.0.1","oscSendPort":9000,"showLogs":true,"workspaceView":"controls"})"},
      {"polling", [](auto& n) { n.setPollingInterval(15); },
       R"({"pollingIntervalSeconds":15,"themeMode":"dark","oscActive":false,"oscNetworkDevice":"","oscReceivePort":8000,"oscSendIp":"127.0.0.1","oscSendPort":9000,"showLogs":false,"workspaceView":"controls"})"},
      {"theme", [](auto& n) { n.setThemeMode(ThemeMode::system); },
       R"({"pollingIntervalSeconds":60,"themeMode":"system","oscActive":false,"oscNetworkDevice":"","oscReceivePort":8000,"oscSendIp":"127.0.0.1","oscSendPort":9000,"showLogs":false,"workspaceView":"controls"})"},
      {"oscActive", [](auto& n) { n.setOscActive(true); },
       R"({"pollingIntervalSeconds":60,"themeMode":"dark","oscActive":true,"oscNetworkDevice":"","oscReceivePort":8000,"oscSendIp":"127.0.0.1","oscSendPort":9000,"showLogs":false,"workspaceView":"controls"})"},
      {"device", [](auto& n) { n.setOscNetworkDevice(QStringLiteral("10.1.2.3 \"网\"")); },
       "{\"pollingIntervalSeconds\":60,\"themeMode\":\"dark\",\"oscActive\":false,\"oscNetworkDevice\":\"10.1.2.3 "
       "\\\"\xe7\xbd\x91\\\"\",\"oscReceivePort\":8000,\"oscSendIp\":\"127.0.0.1\",\"oscSendPort\":9000,"
       "\"showLogs\":false,\"workspaceView\":\"controls\"}"},
      {"receivePort", [](auto& n) { n.setOscReceivePort(0); },
       R"({"pollingIntervalSeconds":60,"themeMode":"dark","oscActive":false,"oscNetworkDevice":"","oscReceivePort":0,"oscSendIp":"127.0.0.1","oscSendPort":9000,"showLogs":false,"workspaceView":"controls"})"},
      {"sendIp", [](auto& n) { n.setOscSendIp(QStringLiteral("127.0.0.9")); },
       R"({"pollingIntervalSeconds":60,"themeMode":"dark","oscActive":false,"oscNetworkDevice":"","oscReceivePort":8000,"oscSendIp":"127.0.0.9","oscSendPort":9000,"showLogs":false,"workspaceView":"controls"})"},
      {"sendPort", [](auto& n) { n.setOscSendPort(65535); },
       R"({"pollingIntervalSeconds":60,"themeMode":"dark","oscActive":false,"oscNetworkDevice":"","oscReceivePort":8000,"oscSendIp":"127.0.0.1","oscSendPort":65535,"showLogs":false,"workspaceView":"controls"})"},
      {"view", [](auto& n) { n.setWorkspaceView(WorkspaceView::computerManager); },
       R"({"pollingIntervalSeconds":60,"themeMode":"dark","oscActive":false,"oscNetworkDevice":"","oscReceivePort":8000,"oscSendIp":"127.0.0.1","oscSendPort":9000,"showLogs":false,"workspaceView":"computerManager"})"},
  };
  for (const auto& c : cases) {
    test::TempUserFolder folder;
    ProviderContainer container;
    QObject watcher;
    auto& n = container.watch(appSettingsProvider, &watcher);
    // The spy is attached after the holder exists, so loading the file cannot add to the count and
    // one setter call must give exactly one signal.
    QSignalSpy spy(&n, &StateHolder::stateChanged);
    c.set(n);
    EXPECT_EQ(spy.count(), 1) << c.name;
    // No event loop runs between the setter and this read, so the write has to be complete when
    // the setter returns. A delayed or batched write would fail here.
    EXPECT_EQ(fileBytes(folder), QByteArray(c.file)) << c.name;
    // What was written reads back the same.
    expectSettings(AppSettings::fromJson(fileBytes(folder)).value(), n.state(), c.name);
  }
}

// The old flag becomes a workspace view on loading and is gone from the file after the next write,
// whichever setting caused it.
TEST(AppSettingsTest, LegacyKeyIsReplacedByTheFirstWrite) {
  test::TempUserFolder folder;
  ASSERT_TRUE(writeFileAtomically(folder.file("app_settings.json"), R"({"isMonitoringView":true})"));
  ProviderContainer container;
  QObject watcher;
  auto& n = container.watch(appSettingsProvider, &watcher);
  // The setter has nothing to do with the view, so "monitoring" in the output can only have come
  // from the loaded flag.
  n.setShowLogs(true);
  const QByteArray bytes = fileBytes(folder);
  EXPECT_FALSE(bytes.contains("isMonitoringView"));
  // Matching the end of the text also fixes the view as the last key.
  EXPECT_TRUE(bytes.endsWith(R"("showLogs":true,"workspaceView":"monitoring"})")) << bytes.constData();
}

TEST(AppSettingsTest, SameValueStillPublishesAndChangesAccumulate) {
  test::TempUserFolder folder;
  ProviderContainer container;
  QObject watcher;
  auto& n = container.watch(appSettingsProvider, &watcher);
  QSignalSpy spy(&n, &StateHolder::stateChanged);
  // Dark is already the current theme. The call still counts, which is why three calls give three
  // signals although only two of them change a value.
  n.setThemeMode(ThemeMode::dark);
  n.setThemeMode(ThemeMode::light);
  n.setOscActive(true);
  EXPECT_EQ(spy.count(), 3);
  EXPECT_EQ(n.state().themeMode, ThemeMode::light);
  EXPECT_TRUE(n.state().oscActive);

  // A new holder reads what the old one wrote.
  container.invalidate(appSettingsProvider);
  // The earlier reference belongs to the invalidated holder, so the state is read through a newly
  // obtained one. The light theme and the active flag come from separate setters, so both
  // surviving shows that the last write kept the earlier change.
  auto& again = container.watch(appSettingsProvider, &watcher);
  EXPECT_EQ(again.state().themeMode, ThemeMode::light);
  EXPECT_TRUE(again.state().oscActive);
}

TEST(AppSettingsTest, WriteFailureKeepsTheNewValue) {
  test::TempUserFolder folder;
  // A folder where the file should be makes every write fail.
  ASSERT_TRUE(QDir().mkpath(folder.file("app_settings.json")));
  ProviderContainer container;
  QObject watcher;
  auto& n = container.watch(appSettingsProvider, &watcher);
  // The failed write must neither throw nor roll the state back: the 5 seconds hold for the
  // running session.
  n.setPollingInterval(5);
  EXPECT_EQ(n.state().pollingIntervalSeconds, 5);
}

TEST(AppSettingsTest, BrokenFileIsOverwrittenWhole) {
  test::TempUserFolder folder;
  ASSERT_TRUE(writeFileAtomically(folder.file("app_settings.json"), "{not json"));
  ProviderContainer container;
  QObject watcher;
  auto& n = container.watch(appSettingsProvider, &watcher);
  // The broken text loads as the defaults, so dark is the starting point and the change to light
  // below is a real one.
  EXPECT_EQ(n.state().themeMode, ThemeMode::dark);
  n.setThemeMode(ThemeMode::light);
  // It is enough that the file parses again: had the new settings been added to the old text,
  // "{not json" would still spoil it.
  EXPECT_TRUE(AppSettings::fromJson(fileBytes(folder)).has_value());
}

// A FIFO in the file's place would block the start for ever, a link to /dev/zero would read
// without end: both give the defaults at once, and neither is touched until a setting changes.
TEST(AppSettingsTest, NoRegularFileGivesTheDefaultsAndIsLeftAlone) {
  test::TempUserFolder folder;
  const QString file = folder.file("app_settings.json");
  // Neither making a FIFO nor making a link creates missing parent folders, so the folder has to
  // exist first.
  ASSERT_TRUE(QDir().mkpath(folder.folder()));
  const std::function<bool()> makers[] = {
      [&] { return ::mkfifo(QFile::encodeName(file).constData(), 0600) == 0; },
      [&] { return QFile::link(QStringLiteral("/dev/zero"), file); },
  };
  for (const auto& make : makers) {
    // Both makers fail if the name is taken, so the FIFO from the first pass must go before the
    // link is made. On the first pass there is nothing to remove, and the result is ignored.
    QFile::remove(file);
    ASSERT_TRUE(make());
    const QFileInfo before(file);
    ProviderContainer container;
    QObject watcher;
    // Opening a FIFO that has no writer blocks, so a loader that opened it in the ordinary way
    // would hang at this point rather than report a failure.
    expectSettings(container.watch(appSettingsProvider, &watcher).state(), defaults(), "no regular file");
    const QFileInfo after(file);
    EXPECT_EQ(after.isSymLink(), before.isSymLink());
    EXPECT_EQ(after.lastModified(), before.lastModified());
  }
}

TEST(AppSettingsTest, FileLivesInTheUserFolder) {
  test::TempUserFolder folder;
  // The path is asked for without a holder. The other tests rely on this match, as they place and
  // read the file by the same name.
  EXPECT_EQ(AppSettingsNotifier::filePath(), folder.file("app_settings.json"));
}

}  // namespace
}  // namespace halvex
