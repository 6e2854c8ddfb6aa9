#pragma once

#include <QList>
#include <optional>

#include "features/workspace/presentation/providers/workspace_change.h"

namespace halvex {

// Undo and redo of the workspace: bounded stacks of snapshots (projectors without their
// transient flags, and groups). It only keeps them; the holder decides what a restore keeps.
class WorkspaceHistory {
 public:
  static constexpr int maxSnapshots = 50;

  bool canUndo() const { return !_undo.isEmpty(); }
  bool canRedo() const { return !_redo.isEmpty(); }
  // Before a change: `current` becomes the newest undo step and redo is emptied.
  void save(const WorkspaceState& current);
  // The snapshot to restore, with `current` kept for the way back; empty when none.
  std::optional<WorkspaceState> undo(const WorkspaceState& current);
  std::optional<WorkspaceState> redo(const WorkspaceState& current);
  void clear();

 private:
  static WorkspaceState snapshotOf(const WorkspaceState& state);

  QList<WorkspaceState> _undo;  // oldest first
  QList<WorkspaceState> _redo;  // oldest first
};

}  // namespace halvex
