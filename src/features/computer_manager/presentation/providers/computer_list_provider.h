#pragma once

#include <QList>
#include <QTimer>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>

#include "core/platform/clock.h"
#include "core/platform/process_runner.h"
#include "core/platform/remote_shutdown.h"
#include "core/services/computer_probe_types.h"
#include "core/services/wol_service.h"
#include "core/state/list_change.h"
#include "core/state/provider_container.h"
#include "features/computer_manager/domain/computer_group.h"
#include "features/computer_manager/domain/computer_node.h"
#include "features/workspace/domain/log_event.h"

namespace halvex {

struct ComputerListSettings {
  int batchIntervalMs = 60'000;  // the background probe; not the projector polling interval
  int batchSize = 5;
  int wakePollIntervalMs = 10'000;
  int wakePollLimitMs = 120'000;
  int shutdownPollIntervalMs = 5'000;
  int shutdownPollLimitMs = 60'000;
  computer_probe::ProbeRequest probeParameters;  // ports, time-outs; id and address are filled in
  WolSettings wol;
  std::shared_ptr<ProcessRunner> processRunner = systemProcessRunner();
  std::shared_ptr<Clock> clock = systemClock();
  // Default: the background worker (ComputerProbeIsolate).
  std::function<std::unique_ptr<computer_probe::ComputerProber>()> makeProber;
};

// Whether a refresh of all computers is running (the toolbar's progress bar).
class ComputerRefreshingNotifier : public StateHolder {
  Q_OBJECT
 public:
  explicit ComputerRefreshingNotifier(ProviderContainer& c) : StateHolder(c) {}
  bool state() const { return _state; }
  void setRefreshing(bool value) {
    _state = value;
    Q_EMIT stateChanged();
  }

 private:
  bool _state = false;
};

inline const Provider<ComputerRefreshingNotifier> computerRefreshingProvider{"computerRefreshing", true};

struct ComputerEdit {
  std::optional<QString> ipAddress;
  std::optional<QString> macAddress;
  std::optional<QString> name;
  std::optional<QString> notes;
};

// The computers of the installation: the list, its background probe, refresh, wake and remote
// shutdown with their follow-up checks, and the project-file arrays. Each write announces the
// ids it touched (changed()) just before stateChanged().
class ComputerListNotifier : public StateHolder {
  Q_OBJECT
 public:
  explicit ComputerListNotifier(ProviderContainer& container, ComputerListSettings settings = {});
  ~ComputerListNotifier() override;

  const QList<ComputerNode>& state() const { return _state; }
  const QList<ComputerGroup>& groups() const { return _groups; }

  void addComputer(const ComputerNode& node);
  void addComputers(const QList<ComputerNode>& nodes);
  void updateComputer(const QString& id, const ComputerEdit& edit);
  void deleteSelected();
  void selectAll();
  void deselectAll();
  void selectNode(const QString& id, bool toggle);
  // Adds these computers to the selection in one write (a Shift range); the rest keep theirs.
  void selectNodes(const QSet<QString>& ids);

  // Empty when done, else the probe error that ended it.
  QCoro::Task<QString> refreshAll();
  QCoro::Task<> wakeSelected();
  QCoro::Task<> shutdownSelected();

  nlohmann::ordered_json toJson() const;
  nlohmann::ordered_json groupsToJson() const;
  // Empty on success; on an error nothing changes.
  QString loadFromJson(const nlohmann::ordered_json& array);
  QString loadGroupsFromJson(const nlohmann::ordered_json& array);

  // Steps, public for tests.
  QCoro::Task<QString> _probeNodeInIsolate(ComputerNode node);
  void applyStatus(const ComputerNode& node, ComputerConnectionStatus status, qint64 latencyMs);
  QCoro::Task<QString> scheduledBatchProbe();
  QCoro::Task<RemoteShutdownResult> _shutdownComputer(QString ip);
  QCoro::Task<> _pollUntil(QList<ComputerNode> records, std::function<bool(const ComputerNode&)> predicate,
                           int intervalMs, int limitMs, QString timeoutText);
  void _logEvent(const LogEvent& event);

 Q_SIGNALS:
  void changed(const halvex::ListChange& change);

 protected:
  void onDispose() override;

 private:
  void setState(QList<ComputerNode> s);
  std::optional<ComputerNode> find(const QString& id) const;
  void replace(const ComputerNode& node);
  void probeWithoutWaiting(const QList<ComputerNode>& nodes);
  // A wait that ends early when the holder goes.
  QCoro::Task<> _delay(int ms);

  ComputerListSettings _settings;
  WolService _wol;
  std::unique_ptr<computer_probe::ComputerProber> _probeIsolate;
  qint64 _probeSeq = 0;
  QTimer _batchTimer;
  QList<ComputerGroup> _groups;
  QList<ComputerNode> _state;
  std::map<quint64, std::function<void()>> _delays;
  quint64 _nextDelay = 0;
};

inline const Provider<ComputerListNotifier> computerListProvider{"computerList", false};

}  // namespace halvex
