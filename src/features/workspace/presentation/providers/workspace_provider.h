#pragma once

#include <QCoro/QCoroTask>
#include <QHash>
#include <QList>
#include <QMetaMethod>
#include <QPointF>
#include <QRectF>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

#include "core/commands/projector_command.h"
#include "core/platform/clock.h"
#include "core/services/panasonic_protocol_service.h"
#include "core/state/provider_container.h"
#include "features/workspace/domain/card_position.h"
#include "features/workspace/domain/log_event.h"
#include "features/workspace/domain/projector_entry.h"
#include "features/workspace/domain/projector_group.h"
#include "features/workspace/domain/projector_node.h"
#include "features/workspace/presentation/providers/workspace_change.h"
#include "features/workspace/presentation/providers/workspace_fan_out.h"
#include "features/workspace/presentation/providers/workspace_history.h"
#include "features/workspace/presentation/providers/workspace_poller.h"

namespace halvex {

struct WorkspaceSettings {
  ProtocolTimeouts timeouts;
  std::chrono::milliseconds pollInterval{60'000};
  std::chrono::milliseconds shutterRereadAfterPowerOn{8'000};
  std::chrono::milliseconds shutterRereadAfterPowerOff{5'000};
  // Wall clock for the microseconds in new projector ids.
  std::shared_ptr<Clock> clock = systemClock();
};

// The workspace: projectors and groups (one state value), undo/redo (WorkspaceHistory),
// selection and moves; it owns the poll loop (WorkspacePoller) and the command fan-out
// (WorkspaceFanOut), which write through updateRecord and logEvent. Every write goes through one
// path that replaces the state and announces it: stateChanged(), and changed() with the ids
// it touched. Every write that follows an await looks its projector up again by id and
// changes only the fields that write owns.
class WorkspaceNotifier : public StateHolder {
  Q_OBJECT
 public:
  static constexpr int maxUndoSnapshots = WorkspaceHistory::maxSnapshots;
  static constexpr int maxProjectors = maxProjectNodes;
  static constexpr double cardWidth = 120;
  static constexpr double cardHeight = 100;
  static constexpr double maxX = maxCardX;
  static constexpr double maxY = maxCardY;
  static constexpr double gridPitch = 20;

  // Whether a write also emits statusChanged().
  enum class Announce { state, stateAndStatus };

  explicit WorkspaceNotifier(ProviderContainer& container, WorkspaceSettings settings = {});
  ~WorkspaceNotifier() override;

  const QList<ProjectorNode>& state() const { return _state.nodes; }
  const WorkspaceState& workspaceState() const { return _state; }
  // The record with `id` in the current state, found by its index; null when there is none.
  const ProjectorNode* nodeById(const QString& id) const;
  qsizetype indexOf(const QString& id) const { return _indexById.value(id, -1); }
  bool anySelected() const { return _selectedCount > 0; }
  const WorkspaceSettings& settings() const { return _settings; }

  // --- projectors ---
  // Entries beyond maxProjectors in the workspace are left out (the caller tells the
  // operator). Always true.
  bool addProjectors(const QList<ProjectorEntry>& entries);
  void updateNode(const QString& id, const QString& ipAddress, const QString& login, const QString& password);
  void deleteNode(const QString& id);
  void deleteSelected();
  // A project opened or a new one: replaces the list and empties undo and redo.
  void setNodes(const QList<ProjectorNode>& nodes);
  // Groups and projectors of a project together, in one announced change; empties undo and redo.
  void replace(const QList<ProjectorGroup>& groups, const QList<ProjectorNode>& nodes);
  // Writes `changes` into the current record with `id` and announces it; false when it is gone.
  // The poll loop and the fan-out write what they learn through it.
  bool updateRecord(const QString& id, const ProjectorNodeChanges& changes,
                    Announce announce = Announce::stateAndStatus);
  // Into the event log, as the poll loop and the fan-out report what they saw.
  void logEvent(const LogEvent& event);

  // --- groups ---
  QList<ProjectorGroup> groups() const { return _state.groups; }
  void setGroups(const QList<ProjectorGroup>& groups);
  void addGroup(const ProjectorGroup& group);
  void updateGroup(const ProjectorGroup& group);
  void deleteGroup(const QString& id);
  void assignNodesToGroup(const QStringList& ids, const std::optional<QString>& groupId);

  // --- undo / redo ---
  bool canUndo() const { return _history.canUndo(); }
  bool canRedo() const { return _history.canRedo(); }
  void undo();
  void redo();

  // Whether anything listens to statusChanged() (the OSC holder while its server runs).
  bool hasStatusWatchers() const {
    return isSignalConnected(QMetaMethod::fromSignal(&WorkspaceNotifier::statusChanged));
  }

  // --- selection and moves ---
  void selectNodeOnDown(const QString& id, bool multiSelect);
  void selectNodeOnTap(const QString& id, bool multiSelect);
  void selectNodesInGroup(const QString& groupId);
  void selectAll();
  void deselectAll();
  void startMarqueeSelection(bool additive);
  void selectNodesInRect(const QRectF& rect, bool additive);
  void endMarqueeSelection();
  void saveBeforeMove();
  void setNodePositionsFromDrag(const QString& id, QPointF offset, const QHash<QString, QPointF>& startPositions);
  void endMove();
  void snapNodeToGrid(const QString& id);
  bool isMoving() const { return _isMoving; }

  // --- poll loop (WorkspacePoller) ---
  // The poll loop and the command fan-out, each a type of its own.
  WorkspacePoller& poller() { return *_poller; }
  const WorkspacePoller& poller() const { return *_poller; }
  WorkspaceFanOut& fanOut() { return *_fanOut; }

 Q_SIGNALS:
  // Beside stateChanged(), emitted just before it: the ids this write touched.
  void changed(const halvex::WorkspaceChange& change);
  // After each poll pass and each write of projector status or of the list of projectors (not
  // selection, moves or groups), after stateChanged().
  void statusChanged();

 protected:
  void onDispose() override;

 private:
  // The one write: replaces the state, keeps the id index and the selection count, announces.
  void setState(WorkspaceState next, WorkspaceChange change, Announce announce = Announce::state);
  void setState(QList<ProjectorNode> nodes, Announce announce = Announce::state);
  bool _updateById(const QString& id, const ProjectorNodeChanges& changes, Announce announce);
  const ProjectorNode* _find(const QString& id) const { return nodeById(id); }
  void _reindex();
  void _notifyStateChanged();

  void _saveSnapshot();
  void _restoreSnapshot(const WorkspaceState& snapshot);
  QList<ProjectorNode> _mergeWithTelemetry(const QList<ProjectorNode>& snapshotNodes) const;
  void _setSelection(const std::function<bool(const ProjectorNode&)>& selected);

  WorkspaceSettings _settings;
  // Shared so an exchange still running when the holder goes keeps its service.
  std::shared_ptr<PanasonicProtocolService> _service;
  WorkspaceState _state;
  QHash<QString, qsizetype> _indexById;
  qsizetype _selectedCount = 0;
  WorkspaceHistory _history;
  bool _isMoving = false;
  QSet<QString> _marqueeBaseSelection;

  std::unique_ptr<WorkspacePoller> _poller;
  std::unique_ptr<WorkspaceFanOut> _fanOut;
};

inline const Provider<WorkspaceNotifier> workspaceProvider{"workspace", false};

}  // namespace halvex
