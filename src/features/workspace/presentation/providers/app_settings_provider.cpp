/*
 * Keeps the current settings in memory and mirrors them to one JSON file. Construction loads that
 * file, and each public setter goes through update(), which merges a single change into the
 * current settings, notifies listeners and then saves the complete result.
 */
#include "features/workspace/presentation/providers/app_settings_provider.h"

#include "core/platform/file_io.h"
#include "core/platform/json_document.h"
#include "core/platform/user_folder.h"

namespace halvex {

AppSettingsNotifier::AppSettingsNotifier(ProviderContainer& c) : StateHolder(c), _state(_load()) {}

QString AppSettingsNotifier::filePath() { return userFilePath(QStringLiteral("app_settings.json")); }

AppSettings AppSettingsNotifier::_load() {
  const auto bytes = readUserFile(filePath());
  if (!bytes) return {};
  // Text that fromJson rejects gives the default settings as a whole, just as when no bytes could
  // be read.
  return AppSettings::fromJson(*bytes).value_or(AppSettings{});
}

void AppSettingsNotifier::_save(const AppSettings& settings) {
  writeFileAtomically(filePath(), settings.toJson());
}

void AppSettingsNotifier::setState(AppSettings s) {
  _state = std::move(s);
  Q_EMIT stateChanged();
}

void AppSettingsNotifier::update(const AppSettingsChanges& changes) {
  setState(_state.copyWith(changes));
  // Saves _state as it stands after the signal: if a directly connected listener called another
  // setter meanwhile, this write carries that newer value too.
  _save(_state);
}

void AppSettingsNotifier::setPollingInterval(int seconds) { update({.pollingIntervalSeconds = seconds}); }
void AppSettingsNotifier::setThemeMode(ThemeMode mode) { update({.themeMode = mode}); }
void AppSettingsNotifier::setOscActive(bool active) { update({.oscActive = active}); }
void AppSettingsNotifier::setOscNetworkDevice(const QString& address) { update({.oscNetworkDevice = address}); }
void AppSettingsNotifier::setOscReceivePort(int port) { update({.oscReceivePort = port}); }
void AppSettingsNotifier::setOscSendIp(const QString& address) { update({.oscSendIp = address}); }
void AppSettingsNotifier::setOscSendPort(int port) { update({.oscSendPort = port}); }
void AppSettingsNotifier::setShowLogs(bool show) { update({.showLogs = show}); }
void AppSettingsNotifier::setWorkspaceView(WorkspaceView view) { update({.workspaceView = view}); }

}  // namespace halvex
