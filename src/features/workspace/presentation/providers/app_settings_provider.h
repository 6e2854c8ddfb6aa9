#pragma once

#include "core/state/provider_container.h"
#include "features/workspace/domain/app_settings.h"

namespace halvex {

// The user's settings, read from "app_settings.json" of the per-user folder when the holder is
// built. Every setter publishes the new settings and then writes the whole file; a write error
// is ignored (the published state keeps the new value).
class AppSettingsNotifier : public StateHolder {
  Q_OBJECT
 public:
  explicit AppSettingsNotifier(ProviderContainer& c);

  const AppSettings& state() const { return _state; }

  void setPollingInterval(int seconds);
  void setThemeMode(ThemeMode mode);
  void setOscActive(bool active);
  void setOscNetworkDevice(const QString& address);
  void setOscReceivePort(int port);
  void setOscSendIp(const QString& address);
  void setOscSendPort(int port);
  void setShowLogs(bool show);
  void setWorkspaceView(WorkspaceView view);

  static QString filePath();

 private:
  static AppSettings _load();
  static void _save(const AppSettings& settings);
  void update(const AppSettingsChanges& changes);
  void setState(AppSettings s);

  AppSettings _state;
};

inline const Provider<AppSettingsNotifier> appSettingsProvider{"appSettings", false};

}  // namespace halvex
