#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace halvex {

enum class ThemeMode { system, light, dark };

// The main window's view, in menu order.
enum class WorkspaceView { controls, monitoring, computerManager };

QString themeModeName(ThemeMode mode);
QString workspaceViewName(WorkspaceView view);

struct AppSettingsChanges {
  std::optional<int> pollingIntervalSeconds;
  std::optional<ThemeMode> themeMode;
  std::optional<bool> oscActive;
  std::optional<QString> oscNetworkDevice;
  std::optional<int> oscReceivePort;
  std::optional<QString> oscSendIp;
  std::optional<int> oscSendPort;
  std::optional<bool> showLogs;
  std::optional<WorkspaceView> workspaceView;
};

// The user's settings as stored in "app_settings.json". Deliberately without value equality:
// every setter publishes a new value, even an unchanged one.
struct AppSettings {
  int pollingIntervalSeconds = 60;
  ThemeMode themeMode = ThemeMode::dark;
  bool oscActive = false;
  QString oscNetworkDevice;  // local IPv4 address to bind; "" = any
  int oscReceivePort = 8000;
  QString oscSendIp = QStringLiteral("127.0.0.1");
  int oscSendPort = 9000;
  bool showLogs = false;
  WorkspaceView workspaceView = WorkspaceView::controls;

  AppSettings copyWith(const AppSettingsChanges& c) const;

  // Compact JSON, the nine keys in declaration order, enums by member name.
  QByteArray toJson() const;

  // The file's contents. Any fault (bad JSON, a root that is not an object, a value of the
  // wrong JSON type such as 60.0 for an integer) gives none: the caller then uses defaults.
  static std::optional<AppSettings> fromJson(const QByteArray& bytes);
};

}  // namespace halvex
