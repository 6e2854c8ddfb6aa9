#include "features/workspace/domain/app_settings.h"

#include "core/platform/json_document.h"

#include <nlohmann/json.hpp>

#include <array>
#include <limits>
#include <string>

namespace halvex {

namespace {

// Written in its fixed key order; read into plain JSON, whose objects look keys up fast (a
// file of many keys must not take seconds to read).
using OrderedJson = nlohmann::ordered_json;
using Json = nlohmann::json;

constexpr std::array<std::pair<ThemeMode, const char*>, 3> themeModeNames{{
    {ThemeMode::system, "system"},
    {ThemeMode::light, "light"},
    {ThemeMode::dark, "dark"},
}};

constexpr std::array<std::pair<WorkspaceView, const char*>, 3> workspaceViewNames{{
    {WorkspaceView::controls, "controls"},
    {WorkspaceView::monitoring, "monitoring"},
    {WorkspaceView::computerManager, "computerManager"},
}};

template <class E, size_t N>
const char* nameOf(const std::array<std::pair<E, const char*>, N>& table, E value) {
  for (const auto& [v, name] : table)
    if (v == value) return name;
  return table.front().second;
}

template <class E, size_t N>
std::optional<E> memberNamed(const std::array<std::pair<E, const char*>, N>& table, const std::string& name) {
  for (const auto& [v, n] : table)
    if (name == n) return v;
  return std::nullopt;
}

QString toQString(const std::string& s) { return QString::fromUtf8(s.data(), qsizetype(s.size())); }

// One key's reading: absent and null both give the default; any other JSON type is a fault of
// the whole file.
struct Reader {
  const Json& root;
  bool failed = false;

  const Json* present(const char* key) const {
    auto it = root.find(key);
    if (it == root.end() || it->is_null()) return nullptr;
    return &*it;
  }

  int integer(const char* key, int fallback) {
    const Json* v = present(key);
    if (!v) return fallback;
    // A value beyond int cannot be a port or an interval we could use; treat it as a wrong type.
    if (v->is_number_unsigned()) {
      const auto u = v->get<std::uint64_t>();
      if (u <= std::uint64_t(std::numeric_limits<int>::max())) return int(u);
    } else if (v->is_number_integer()) {
      const auto i = v->get<std::int64_t>();
      if (i >= std::numeric_limits<int>::min() && i <= std::numeric_limits<int>::max()) return int(i);
    }
    failed = true;
    return fallback;
  }

  bool boolean(const char* key, bool fallback) {
    const Json* v = present(key);
    if (!v) return fallback;
    if (v->is_boolean()) return v->get<bool>();
    failed = true;
    return fallback;
  }

  QString text(const char* key, const QString& fallback) {
    const Json* v = present(key);
    if (!v) return fallback;
    if (v->is_string()) return toQString(v->get<std::string>());
    failed = true;
    return fallback;
  }
};

}  // namespace

QString themeModeName(ThemeMode mode) { return QString::fromLatin1(nameOf(themeModeNames, mode)); }
QString workspaceViewName(WorkspaceView view) { return QString::fromLatin1(nameOf(workspaceViewNames, view)); }

AppSettings AppSettings::copyWith(const AppSettingsChanges& c) const {
  AppSettings s = *this;
  if (c.pollingIntervalSeconds) s.pollingIntervalSeconds = *c.pollingIntervalSeconds;
  if (c.themeMode) s.themeMode = *c.themeMode;
  if (c.oscActive) s.oscActive = *c.oscActive;
  if (c.oscNetworkDevice) s.oscNetworkDevice = *c.oscNetworkDevice;
  if (c.oscReceivePort) s.oscReceivePort = *c.oscReceivePort;
  if (c.oscSendIp) s.oscSendIp = *c.oscSendIp;
  if (c.oscSendPort) s.oscSendPort = *c.oscSendPort;
  if (c.showLogs) s.showLogs = *c.showLogs;
  if (c.workspaceView) s.workspaceView = *c.workspaceView;
  return s;
}

QByteArray AppSettings::toJson() const {
  OrderedJson j = OrderedJson::object();
  j["pollingIntervalSeconds"] = pollingIntervalSeconds;
  j["themeMode"] = nameOf(themeModeNames, themeMode);
  j["oscActive"] = oscActive;
  j["oscNetworkDevice"] = oscNetworkDevice.toStdString();
  j["oscReceivePort"] = oscReceivePort;
  j["oscSendIp"] = oscSendIp.toStdString();
  j["oscSendPort"] = oscSendPort;
  j["showLogs"] = showLogs;
  j["workspaceView"] = nameOf(workspaceViewNames, workspaceView);
  // Replace rather than throw on text that is not valid UTF-8 (a lone surrogate, say).
  const std::string out = j.dump(-1, ' ', false, OrderedJson::error_handler_t::replace);
  return QByteArray(out.data(), qsizetype(out.size()));
}

std::optional<AppSettings> AppSettings::fromJson(const QByteArray& bytes) {
  const JsonDocument document = parseJsonDocument(bytes);
  if (!document.value || !document.value->is_object()) return std::nullopt;
  const Json& root = *document.value;

  Reader r{root};
  AppSettings s;

  if (const Json* v = r.present("workspaceView")) {
    if (!v->is_string()) return std::nullopt;
    s.workspaceView = memberNamed(workspaceViewNames, v->get<std::string>()).value_or(WorkspaceView::controls);
  } else {
    s.workspaceView = r.boolean("isMonitoringView", false) ? WorkspaceView::monitoring : WorkspaceView::controls;
  }

  s.pollingIntervalSeconds = r.integer("pollingIntervalSeconds", 60);

  // The theme alone is lenient: any value that names no member, whatever its type, is dark.
  auto theme = root.find("themeMode");
  s.themeMode = ThemeMode::dark;
  if (theme != root.end() && theme->is_string())
    s.themeMode = memberNamed(themeModeNames, theme->get<std::string>()).value_or(ThemeMode::dark);

  s.oscActive = r.boolean("oscActive", false);
  s.oscNetworkDevice = r.text("oscNetworkDevice", QString());
  s.oscReceivePort = r.integer("oscReceivePort", 8000);
  s.oscSendIp = r.text("oscSendIp", QStringLiteral("127.0.0.1"));
  s.oscSendPort = r.integer("oscSendPort", 9000);
  s.showLogs = r.boolean("showLogs", false);

  if (r.failed) return std::nullopt;
  return s;
}

}  // namespace halvex
