#pragma once

#include <QCoro/QCoroTask>
#include <QList>
#include <QObject>
#include <QString>
#include <chrono>
#include <memory>
#include <optional>

#include "core/services/panasonic_protocol_service.h"
#include "features/workspace/domain/projector_node.h"

class QTimer;

namespace halvex {

class WorkspaceNotifier;

// The workspace's poll loop: a chain of passes over all projectors, the check of offline ones,
// and the delayed shutter re-reads after a power command. Writes what it learns through the
// workspace's one-record write and log path. Owned by the workspace; after each await it
// checks that it and the workspace are still there and looks the record up again by id.
class WorkspacePoller : public QObject {
  Q_OBJECT
 public:
  WorkspacePoller(WorkspaceNotifier& workspace, std::shared_ptr<PanasonicProtocolService> service);
  ~WorkspacePoller() override;

  // A new chain (superseding the old one); the first pass comes one interval later.
  // A non-positive interval is ignored.
  void startPolling(std::chrono::milliseconds interval);
  // Whole seconds, as the preferences give them.
  void startPolling(int seconds) { startPolling(std::chrono::seconds(seconds)); }
  // One pass over all projectors, strictly one after another.
  QCoro::Task<> pollAllProjectors();
  // Probe and queries of one projector; `prior` overrides its status as the one before.
  QCoro::Task<> pollSingleProjector(ProjectorNode projector, std::optional<ConnectionStatus> prior = std::nullopt);
  // An offline projector: when it answers, marks it connected and polls it.
  QCoro::Task<> checkAndSetNodeStatus(QString id, QString ipAddress, int port);
  // Reads the shutter of `id` again after `delay`.
  void armShutterReread(const QString& id, std::chrono::milliseconds delay);
  // The workspace was released: no further pass and no pending re-read.
  void stop();

  std::chrono::milliseconds pollingInterval() const { return _pollingInterval; }
  quint64 pollGeneration() const { return _pollGeneration; }
  qsizetype pendingTimerCount() const { return _pendingTimers.size(); }

 Q_SIGNALS:
  // A pass of the chain has ended (not while the application closes).
  void passFinished();

 private:
  void _scheduleNextPoll(quint64 generation);
  QCoro::Task<> _runTimerPass(quint64 generation);
  QCoro::Task<> _pollSpecificTelemetry(ProjectorNode projector);

  WorkspaceNotifier& _workspace;
  // Shared so an exchange still running when the workspace goes keeps its service.
  std::shared_ptr<PanasonicProtocolService> _service;
  QTimer* _pollTimer = nullptr;
  quint64 _pollTimerGeneration = 0;
  std::chrono::milliseconds _pollingInterval;
  quint64 _pollGeneration = 0;
  QList<QTimer*> _pendingTimers;
};

}  // namespace halvex
