#pragma once

#include <QList>
#include <QMetaType>

#include "core/state/list_change.h"
#include "features/workspace/domain/projector_group.h"
#include "features/workspace/domain/projector_node.h"

namespace halvex {

// The workspace's state as one value: projectors and groups are replaced together, so a view
// never sees the projectors of one project with the groups of another.
struct WorkspaceState {
  QList<ProjectorNode> nodes;
  QList<ProjectorGroup> groups;
};

// What one write of the workspace changed: the projectors by id, and whether the groups did.
struct WorkspaceChange : ListChange {
  bool groupsChanged = false;
  // Only what projectors report changed (status, telemetry): nothing the operator set and
  // nothing a project file keeps.
  bool reportsOnly = false;

  WorkspaceChange() = default;
  WorkspaceChange(ListChange projectors) : ListChange(std::move(projectors)) {}  // NOLINT: a widening
  bool isEmpty() const { return !hasRecordChanges() && !groupsChanged; }

  static WorkspaceChange between(const QList<ProjectorNode>& before, const QList<ProjectorNode>& after) {
    return ListChange::between(before, after);
  }
};

}  // namespace halvex

Q_DECLARE_METATYPE(halvex::WorkspaceChange)
