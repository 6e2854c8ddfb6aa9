#pragma once

#include <QCoro/QCoroTask>
#include <functional>
#include <memory>

#include "core/services/osc_service.h"
#include "core/state/provider_container.h"
#include "features/workspace/presentation/providers/osc_links.h"

namespace halvex {

struct OscNotifierSettings {
  OscServiceSettings service;
  // How the holder reaches the workspace and the settings; empty = the application's holders.
  std::function<std::unique_ptr<OscWorkspaceLink>(ProviderContainer&)> workspace;
  std::function<std::unique_ptr<OscSettingsLink>(ProviderContainer&)> settings;
};

// Owns the OSC server. State: whether it runs (socket bound). Only the preferences' save
// starts and stops it, comparing its switch with this state (the stored oscActive flag
// outlives a restart while the server does not, so it cannot tell whether a start is due).
class OscNotifier : public StateHolder {
  Q_OBJECT
 public:
  explicit OscNotifier(ProviderContainer& c, OscNotifierSettings settings = {});
  ~OscNotifier() override;

  bool state() const { return _state; }

  // Rebinds with the settings read now. The stored oscActive becomes whether it is bound.
  QCoro::Task<> start();
  QCoro::Task<> stop();

  OscService& service() { return _service; }

 protected:
  void onDispose() override;

 private:
  void _wireCallbacks();
  void setState(bool running);

  std::unique_ptr<OscWorkspaceLink> _workspace;
  std::unique_ptr<OscSettingsLink> _settings;
  OscService _service;
  bool _state = false;
};

inline const Provider<OscNotifier> oscProvider{"osc", true};

}  // namespace halvex
